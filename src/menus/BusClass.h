#pragma once
// One bus of the garage, in browsing order: its model for the stand, its price and its four
// figures with the text widgets that show them. Bus i of the garage is bus i of every gameplay
// scene's per-bus lists.

#include "engine/field_types.h"
#include "engine/ref.h"
#include "ui/widgets.h"

struct BusClass {
    platform::TemplateRef Bus;  // the model shown on the stand
    int BusPrice = 0;           // in coins
    bool Locked = false;        // read by nothing: ownership comes from the profile
    int Speed = 0;
    platform::ComponentRef<platform::Text> Speedtxt;
    int Brake = 0;
    platform::ComponentRef<platform::Text> Enginetxt;  // shows the brake figure
    int Grip = 0;
    platform::ComponentRef<platform::Text> Controltxt;
    int Accelration = 0;
    platform::ComponentRef<platform::Text> Accelrationtxt;

    static void Describe(platform::RecordBuilder<BusClass>& r);
};
