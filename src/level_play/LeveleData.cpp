/*
 * Ties the record's members to the names used in scene data. The strings are the keys, so their
 * spelling must stay as it is even if a member is renamed. DropPeople, DropPeoplposition and
 * DropDelay are bound as separate lists, and the drop routine pairs them by index.
 */
#include "level_play/LeveleData.h"

void LeveleData::Describe(platform::RecordBuilder<LeveleData>& r) {
    r.Name("LeveleData")
        .Field("parkOnly", &LeveleData::parkOnly)
        .Field("SpawnPoints", &LeveleData::SpawnPoints)
        .Field("PickupBusPos", &LeveleData::PickupBusPos)
        .Field("DropBusPos", &LeveleData::DropBusPos)
        .Field("PickUpPoints", &LeveleData::PickUpPoints)
        .Field("DropPoints", &LeveleData::DropPoints)
        .Field("PickUpPeaopleParent", &LeveleData::PickUpPeaopleParent)
        .Field("DropPeopleParent", &LeveleData::DropPeopleParent)
        .Field("ParkingPoints", &LeveleData::ParkingPoints)
        .Field("PickupPeople", &LeveleData::PickupPeople)
        .Field("DropPeople", &LeveleData::DropPeople)
        .Field("DropPeoplposition", &LeveleData::DropPeoplposition)
        .Field("DropPeoplRotation", &LeveleData::DropPeoplRotation)
        .Field("DropDelay", &LeveleData::DropDelay);
}
