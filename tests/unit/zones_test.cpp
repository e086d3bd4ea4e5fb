// The stop zones without a level controller in the scene: each entry of the bus is one logged
// error, and what the zone did before it reached the controller shows the order of its steps (the
// drop zone takes its marker off first; the pick-up zone and the parking bay call the controller
// first). Nothing is switched off afterwards.

#include <string>

#include "engine_fixture.h"
#include "level_play/GameManager.h"
#include "physics/collider.h"
#include "services/minimap.h"

namespace enginetest {
namespace {

constexpr const char* kZones = R"({"objects": [
  {"name": "Bus", "tag": "Player", "components": [{"type": "Collider"}]},
  {"name": "PickUp", "components": [
     {"type": "Collider", "isTrigger": true}, {"type": "MinimapMarker"},
     {"type": "PickUpPoint", "Pick_upPoint": "/Signs/PickUp"}]},
  {"name": "Drop", "components": [
     {"type": "Collider", "isTrigger": true}, {"type": "MinimapMarker"},
     {"type": "ScriptDropPoint", "Drop_Point": "/Signs/Drop"}]},
  {"name": "Park", "components": [
     {"type": "Collider", "isTrigger": true}, {"type": "MinimapMarker"},
     {"type": "ParkPoint", "parkPoint": "/Signs/Park"}]},
  {"name": "Signs", "children": [{"name": "PickUp"}, {"name": "Drop"}, {"name": "Park"}]}
]})";

struct NoControllerCase {
    const char* zone;
    const char* type;
    bool markerTakenOff;  // the marker removal comes before the controller is reached
};

const NoControllerCase kCases[] = {
    {"PickUp", "PickUpPoint", false},
    {"Drop", "ScriptDropPoint", true},
    {"Park", "ParkPoint", false},
};

// No controller was ever created, or the one registered belongs to a scene that has gone (its
// component no longer on any object).
const bool kLeftOver[] = {false, true};

TEST_F(EngineTest, ZoneEntryWithoutALevelControllerIsOneErrorAndSwitchesNothingOff) {
    for (const bool left_over : kLeftOver)
        for (const NoControllerCase& c : kCases) {
            SCOPED_TRACE(std::string(c.zone) + (left_over ? ", controller left over" : ", no controller"));
            LoadJson(kZones, "Zones");
            engine.log().Clear();
            GameManager::Instance = left_over ? std::make_shared<GameManager>() : nullptr;
            engine.RunFrame();
            engine.TellTriggerEntry(Obj(std::string("/") + c.zone),
                                    Obj("/Bus").Require<platform::Collider>());
            ASSERT_EQ(Errors().size(), 1u);
            EXPECT_EQ(Errors()[0],
                      std::string("error: ") + c.type + " on /" + c.zone +
                          ", trigger entry handler: no GameManager in the scene to hand the stop to");
            EXPECT_EQ(platform::Minimap::Of(engine).HasMarker(Obj(std::string("/") + c.zone)),
                      !c.markerTakenOff);
            engine.RunFor(1.5);
            EXPECT_TRUE(Obj(std::string("/Signs/") + c.zone).activeSelf());
            EXPECT_EQ(Errors().size(), 1u);
        }
    GameManager::Instance.reset();
}

}  // namespace
}  // namespace enginetest
