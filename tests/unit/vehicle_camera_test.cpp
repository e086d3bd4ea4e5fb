// The driving camera's controller: behind and above the player vehicle, looking at it, catching up
// smoothly in game time; it stays put while disabled or on an inactive object.

#include <gtest/gtest.h>

#include "vehicle/trailing_camera.h"
#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

class TrailingCameraTest : public VehicleTest {
public:
    platform::SceneObject& camera() const { return Obj("/DriveCamera"); }
    platform::TrailingCamera& controller() const { return camera().Require<platform::TrailingCamera>(); }

    // Where the camera belongs behind the bus at path, by the controller's settings.
    glm::vec3 PlaceBehind(const std::string& path = "/Bus") const {
        const platform::Transform& bus = Obj(path).transform();
        const glm::vec3 f = bus.forward();
        const glm::vec3 heading = glm::normalize(glm::vec3(f.x, 0, f.z));
        return bus.position() - heading * controller().distance + glm::vec3(0, controller().height, 0);
    }
    float Gap(const std::string& path = "/Bus") const {
        return glm::length(camera().transform().position() - PlaceBehind(path));
    }
    // How far the camera's forward axis is off the line to the bus, in radians.
    float AimError() const {
        const glm::vec3 to_bus =
            glm::normalize(Obj("/Bus").transform().position() - camera().transform().position());
        return std::acos(std::min(1.0f, glm::dot(to_bus, camera().transform().forward())));
    }
};

TEST_F(TrailingCameraTest, StartsRightBehindAndAboveTheBusLookingAtIt) {
    Obj("/Bus").transform().SetEulerAngles({0, 90, 0});  // facing +X
    engine.RunFrame();
    EXPECT_LT(Gap(), 0.01f);
    const glm::vec3 cam = camera().transform().position();
    const glm::vec3 bus = Obj("/Bus").transform().position();
    EXPECT_NEAR(cam.x, bus.x - 12, 0.05f);
    EXPECT_NEAR(cam.y, bus.y + 5, 0.05f);
    EXPECT_NEAR(cam.z, bus.z, 0.05f);
    EXPECT_LT(AimError(), 0.001f);
}

TEST_F(TrailingCameraTest, CatchesUpSmoothlyAsTheBusDrivesOff) {
    Settle();
    ASSERT_LT(Gap(), 0.01f);
    Bus().SetThrottle(1);
    engine.RunFor(1);
    // Lagging behind, but not by much, and always aimed at the bus.
    const float lag = Gap();
    EXPECT_GT(lag, 0.05f);
    EXPECT_LT(lag, 2);
    EXPECT_LT(AimError(), 0.001f);
    // Settling in once the bus stands again.
    Bus().SetThrottle(0);
    Bus().SetHandbrake(true);
    engine.RunFor(8);
    EXPECT_LT(Gap(), 0.01f);
}

TEST_F(TrailingCameraTest, NoSmoothingKeepsItOnItsPlaceEveryFrame) {
    controller().smoothing = 0;
    Settle();
    Bus().SetThrottle(1);
    for (int i = 0; i < 120; ++i) {
        engine.RunFrame();
        ASSERT_LT(Gap(), 0.01f) << "frame " << i;
    }
}

TEST_F(TrailingCameraTest, StaysPutWhileSwitchedOffThenJumpsBack) {
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"controller disabled", [&](bool on) { controller().SetEnabled(on); }},
        {"camera object hidden", [&](bool on) { camera().SetActive(on); }},
        {"game paused", [&](bool on) { engine.SetTimeScale(on ? 1 : 0); }},
    };
    Settle();
    Bus().SetThrottle(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 held = camera().transform().position();
        c.set(false);
        engine.RunFrames(60);
        EXPECT_EQ(camera().transform().position(), held);
        c.set(true);
        engine.RunFrame();
        if (std::string(c.what) != "game paused") {
            EXPECT_LT(Gap(), 0.01f);
        }
    }
}

TEST_F(TrailingCameraTest, FollowsTheNewPlayerVehicleWhenBusesAreSwitched) {
    platform::SceneObject& other = CopyBus("Other", 20);
    other.transform().SetEulerAngles({0, 180, 0});
    engine.RunFrame();
    EXPECT_LT(Gap("/Other"), 0.01f);
    other.SetActive(false);
    engine.RunFrame();
    EXPECT_LT(Gap("/Bus"), 0.01f);
}

}  // namespace
}  // namespace vehicletest
