/*
 * Binds a garage bus record to its scene-data names. The text names do not all follow their
 * figures: Enginetxt belongs to Brake and Controltxt to Grip, so check the pairing before changing
 * either.
 */
#include "menus/BusClass.h"

void BusClass::Describe(platform::RecordBuilder<BusClass>& r) {
    r.Name("BusClass")
        .Field("Bus", &BusClass::Bus)
        .Field("BusPrice", &BusClass::BusPrice)
        .Field("Locked", &BusClass::Locked)
        .Field("Speed", &BusClass::Speed)
        .Field("Speedtxt", &BusClass::Speedtxt)
        .Field("Brake", &BusClass::Brake)
        .Field("Enginetxt", &BusClass::Enginetxt)
        .Field("Grip", &BusClass::Grip)
        .Field("Controltxt", &BusClass::Controltxt)
        .Field("Accelration", &BusClass::Accelration)
        .Field("Accelrationtxt", &BusClass::Accelrationtxt);
}
