#pragma once
// One level of a gameplay scene: the scene objects of its route and its passengers, filled in the
// scene data, one record per level index in `GameManager.LevelThings`.

#include <glm/glm.hpp>
#include <vector>

#include "engine/field_types.h"
#include "engine/ref.h"

struct LeveleData {
    // No pick-up leg: the drop zone is active from the start and the drop clears the level 0.5 s
    // after the door starts to open, with nobody getting off.
    bool parkOnly = false;
    platform::ObjectRef SpawnPoints;                // the bus's start pose (every mode but hurdle)
    platform::ObjectRef PickupBusPos;               // the pose the bus is moved to at the pick-up stop
    platform::ObjectRef DropBusPos;                 // the pose the bus is moved to at the drop stop
    platform::ObjectRef PickUpPoints;               // the pick-up zone
    platform::ObjectRef DropPoints;                 // the drop zone
    platform::ObjectRef PickUpPeaopleParent;        // holds the waiting passengers until the pick-up ends
    platform::ObjectRef DropPeopleParent;           // carried only
    platform::ObjectRef ParkingPoints;              // the parking bay (parking mode)
    std::vector<platform::ObjectRef> PickupPeople;  // waiting passengers, each with a walker
    std::vector<platform::ObjectRef> DropPeople;    // passengers who get off, shown one by one
    std::vector<platform::ObjectRef> DropPeoplposition;  // entry i: where DropPeople[i] walks to
    std::vector<glm::vec3> DropPeoplRotation;            // carried only
    std::vector<float> DropDelay;  // entry i: seconds between showing DropPeople[i] and its walk

    static void Describe(platform::RecordBuilder<LeveleData>& r);
};
