// Which bus is the player vehicle: the one of the player's buses that became live and enabled
// last, so a game that switches buses by activating one drives the one it activated. The static
// current instance and the scene's active player vehicle always name the same bus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

class PlayerVehicle : public VehicleTest {
public:
    // Three buses side by side: /Bus, /Bus1 and /Bus2, made in that order.
    PlayerVehicle() {
        CopyBus("Bus1", 6);
        CopyBus("Bus2", 12);
    }

    // The path of the player vehicle's object, or "none"; checks that both ways agree.
    std::string Player() {
        platform::Vehicle* current = platform::Vehicle::Current();
        EXPECT_EQ(current, platform::Vehicle::ActivePlayerVehicle(engine));
        return current ? current->object().path() : "none";
    }
    void Show(const std::string& path, bool active) { Obj(path).SetActive(active); }
};

TEST_F(PlayerVehicle, TheBusMadeLiveLastIsThePlayerVehicle) {
    EXPECT_EQ(Player(), "/Bus2");
}

TEST_F(PlayerVehicle, SwitchingBusesByActivationDrivesTheActivatedOne) {
    struct Step {
        const char* path;
        bool active;
        const char* player;  // expected after the step
    };
    const std::vector<Step> steps = {
        // The set-up hides every bus but the chosen one...
        {"/Bus", false, "/Bus2"},
        {"/Bus2", false, "/Bus1"},
        // ...then shows another: it takes over, and the last one left is the player again after it.
        {"/Bus", true, "/Bus"},
        {"/Bus", false, "/Bus1"},
        {"/Bus1", false, "none"},
        {"/Bus2", true, "/Bus2"},
        {"/Bus1", true, "/Bus1"},
        {"/Bus2", false, "/Bus1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.path << (s.active ? " shown" : " hidden"));
        Show(s.path, s.active);
        EXPECT_EQ(Player(), s.player);
    }
}

TEST_F(PlayerVehicle, OnlyLiveEnabledPlayerBusesCount) {
    Bus("/Bus2").isPlayer = false;
    EXPECT_EQ(Player(), "/Bus1");
    Bus("/Bus1").SetEnabled(false);
    EXPECT_EQ(Player(), "/Bus");
    Bus("/Bus1").SetEnabled(true);
    EXPECT_EQ(Player(), "/Bus1");
    Obj("/Bus1").Destroy();
    engine.RunFrame();
    EXPECT_EQ(Player(), "/Bus");
    Bus("/Bus2").isPlayer = true;
    EXPECT_EQ(Player(), "/Bus2");
}

TEST_F(PlayerVehicle, NoPlayerVehicleOnceTheSceneIsGone) {
    ASSERT_TRUE(engine.library().AddScene("Empty", R"({"objects": [{"name": "Nothing"}]})"));
    ASSERT_TRUE(engine.LoadScene("Empty"));
    EXPECT_EQ(Player(), "none");
}

TEST_F(PlayerVehicle, FoundOnTheBusOrAnyObjectUnderIt) {
    platform::Vehicle& bus = Bus("/Bus1");
    EXPECT_EQ(platform::Vehicle::FindOn(Obj("/Bus1")), &bus);
    EXPECT_EQ(platform::Vehicle::FindOn(Obj("/Bus1/Body")), &bus);
    platform::SceneObject& mirror = engine.CreateObject("Mirror", &Obj("/Bus1/Body"));
    EXPECT_EQ(platform::Vehicle::FindOn(mirror), &bus);
    EXPECT_EQ(platform::Vehicle::FindOn(Obj("/Ground")), nullptr);
}

}  // namespace
}  // namespace vehicletest
