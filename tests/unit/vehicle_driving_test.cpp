// How the city bus drives on a flat road: heavy but drivable. It gets to 60 km/h in about ten
// seconds, stops from there in about three, turns within a city street, reverses on the brake
// pedal, and rolls to a stop when nothing pulls. Runs are deterministic.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

class VehicleDriving : public VehicleTest {};

TEST_F(VehicleDriving, RestsLevelOnItsWheels) {
    Settle();
    platform::Vehicle& bus = Bus();
    const glm::vec3 rest = bus.object().transform().position();
    engine.RunFor(3);
    const platform::Transform& t = bus.object().transform();
    EXPECT_NEAR(t.position().y, rest.y, 0.01f);
    EXPECT_NEAR(t.position().x, 0, 0.01f);
    EXPECT_NEAR(t.position().z, 0, 0.01f);
    EXPECT_GT(t.up().y, 0.999f);
    EXPECT_NEAR(bus.speed(), 0, 0.1f);
    // Its wheels carry it: the body's box stays clear of the road.
    EXPECT_GT(t.position().y - 0.8f, 0.2f);
}

TEST_F(VehicleDriving, ReachesCitySpeedInAboutTenSeconds) {
    Settle();
    platform::Vehicle& bus = Bus();
    bus.SetThrottle(1);
    const double seconds = SecondsUntil([&] { return bus.speed() >= 60; });
    EXPECT_GE(seconds, 8);
    EXPECT_LE(seconds, 13);
    // Straight ahead down the road, gears climbing on the way.
    EXPECT_NEAR(bus.object().transform().position().x, 0, 0.5f);
    EXPECT_GT(bus.object().transform().position().z, 50);
    EXPECT_GE(bus.gear(), 4);
}

TEST_F(VehicleDriving, StopsFromCitySpeedInAboutThreeSeconds) {
    Settle();
    platform::Vehicle& bus = Bus();
    SpeedUpTo(bus, 60);
    bus.SetBrake(1);
    const double seconds = SecondsUntil([&] { return bus.speed() < platform::Gearbox::kStandstillKmh; });
    EXPECT_GE(seconds, 2);
    EXPECT_LE(seconds, 4.5);
    EXPECT_GT(bus.object().transform().up().y, 0.99f);
}

// The radius of the circle the bus drives at full lock, measured over one whole turn at walking pace.
float TurningRadius(Road& t, float steer) {
    platform::Vehicle& bus = t.Bus();
    t.Settle();
    t.SpeedUpTo(bus, 12);
    bus.SetSteer(steer);
    bus.SetThrottle(0.3f);
    t.engine.RunFor(4);  // into the turn
    std::vector<glm::vec3> points;
    for (int i = 0; i < 200; ++i) {
        t.engine.RunFor(0.1);
        points.push_back(bus.object().transform().position());
    }
    glm::vec3 centre(0);
    for (const glm::vec3& p : points) centre += p / static_cast<float>(points.size());
    float radius = 0;
    for (const glm::vec3& p : points) radius += glm::length(glm::vec2(p.x - centre.x, p.z - centre.z));
    return radius / static_cast<float>(points.size());
}

TEST_F(VehicleDriving, TurnsWithinACityStreet) {
    const float radius = TurningRadius(*this, 1);
    EXPECT_GE(radius, 8);
    EXPECT_LE(radius, 15);
}

TEST_F(VehicleDriving, SteeringRightTurnsRightAndLeftTurnsLeft) {
    struct Case {
        float steer;
        float side;  // sign of the bus's heading across the road after the turn begins: +X is right
    };
    for (const Case& c : {Case{1, 1}, Case{-1, -1}, Case{0.3f, 1}}) {
        SCOPED_TRACE(::testing::Message() << "steer " << c.steer);
        Reload();
        platform::Vehicle& bus = Bus();
        Settle();
        SpeedUpTo(bus, 15);
        bus.SetSteer(c.steer);
        engine.RunFor(1);
        EXPECT_GT(bus.object().transform().forward().x * c.side, 0.05f);
        EXPECT_GT(bus.object().transform().up().y, 0.99f);
    }
}

TEST_F(VehicleDriving, TheBrakePedalAtAStandstillDrivesBackwardsUpToTheReverseSpeed) {
    Settle();
    platform::Vehicle& bus = Bus();
    bus.SetBrake(1);
    engine.RunFor(15);
    EXPECT_EQ(bus.gear(), platform::Gearbox::kReverse);
    EXPECT_LT(bus.speed(), -0.8f * bus.maxReverseSpeed);
    EXPECT_GE(bus.speed(), -bus.maxReverseSpeed - 1);
    EXPECT_LT(bus.object().transform().position().z, -20);
    // The accelerator now brakes, then takes the bus forward again.
    bus.SetBrake(0);
    bus.SetThrottle(1);
    EXPECT_GE(SecondsUntil([&] { return bus.speed() > 5; }, 15), 0);
    EXPECT_EQ(bus.gear(), 1);
}

TEST_F(VehicleDriving, NeverGoesFasterThanItsTopSpeed) {
    Settle();
    platform::Vehicle& bus = Bus();
    bus.SetThrottle(1);
    float fastest = 0;
    for (int i = 0; i < 60 * 60; ++i) {
        engine.RunFrame();
        fastest = std::max(fastest, bus.speed());
    }
    EXPECT_LE(fastest, bus.maxSpeed + 1);
    EXPECT_GE(fastest, bus.maxSpeed - 10);
    EXPECT_EQ(bus.gear(), platform::Gearbox::kTopGear);
}

TEST_F(VehicleDriving, RollsToAStopWhenNothingPullsOrBrakes) {
    struct Case {
        const char* what;
        std::function<void(platform::Vehicle&)> letGo;
    };
    const Case cases[] = {
        {"throttle released", [](platform::Vehicle& v) { v.SetThrottle(0); }},
        {"engine killed", [](platform::Vehicle& v) { v.KillEngine(); }},
        {"engine flag cleared", [](platform::Vehicle& v) { v.engineRunning = false; }},
        {"controls taken away", [](platform::Vehicle& v) { v.canControl = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reload();
        platform::Vehicle& bus = Bus();
        Settle();
        SpeedUpTo(bus, 30);
        bus.SetThrottle(1);
        c.letGo(bus);
        // Still rolling a moment later: no brake went on by itself...
        engine.RunFor(1);
        EXPECT_GT(bus.speed(), 20);
        // ...but it does come to rest.
        EXPECT_GE(SecondsUntil([&] { return bus.speed() < 0.2f; }, 120), 0);
    }
}

TEST_F(VehicleDriving, TheHandbrakeStopsTheBusAndHoldsItAgainstTheThrottle) {
    Settle();
    platform::Vehicle& bus = Bus();
    SpeedUpTo(bus, 30);
    bus.SetHandbrake(true);
    EXPECT_GE(SecondsUntil([&] { return std::fabs(bus.speed()) < 0.2f; }, 15), 0);
    bus.SetThrottle(1);
    const float z = bus.object().transform().position().z;
    engine.RunFor(3);
    EXPECT_NEAR(bus.object().transform().position().z, z, 0.1f);
}

TEST_F(VehicleDriving, NoInputCountsWhileControlIsTakenAway) {
    Settle();
    platform::Vehicle& bus = Bus();
    bus.canControl = false;
    bus.SetThrottle(1);
    bus.SetSteer(1);
    engine.RunFor(3);
    EXPECT_NEAR(bus.speed(), 0, 0.1f);
    // The input given meanwhile counts once control is back.
    bus.canControl = true;
    engine.RunFor(3);
    EXPECT_GT(bus.speed(), 5);
    EXPECT_GT(bus.object().transform().forward().x, 0.05f);
}

TEST_F(VehicleDriving, PlacedAtASpawnPointItStandsThereAndDrivesOffItsWay) {
    Settle();
    platform::Vehicle& bus = Bus();
    // As the level set-up does: the bus is put down elsewhere, facing +X.
    bus.object().transform().SetPosition({40, 1.3f, -30});
    bus.object().transform().SetEulerAngles({0, 90, 0});
    Settle();
    const platform::Transform& t = bus.object().transform();
    EXPECT_NEAR(t.position().x, 40, 0.05f);
    EXPECT_NEAR(t.position().z, -30, 0.05f);
    EXPECT_GT(t.forward().x, 0.999f);
    bus.SetThrottle(1);
    engine.RunFor(3);
    EXPECT_GT(t.position().x, 50);
    EXPECT_NEAR(t.position().z, -30, 0.2f);
}

TEST_F(VehicleDriving, WithoutARigidBodyItSaysSoOnceAndDrivesNothing) {
    platform::SceneObject& cart = engine.CreateObject("Cart");
    platform::Vehicle& vehicle = cart.Add<platform::Vehicle>();
    vehicle.SetThrottle(1);
    engine.RunFor(2);
    vehicle.SetEnabled(false);
    vehicle.SetEnabled(true);
    engine.RunFor(1);
    int told = 0;
    for (const std::string& line : engine.log().Lines())
        if (line ==
            "error: Vehicle on /Cart, physics-step handler: no RigidBody on /Cart: the vehicle has "
            "nothing to drive")
            ++told;
    EXPECT_EQ(told, 2);  // once per time it was enabled
    EXPECT_EQ(vehicle.speed(), 0);
}

TEST_F(VehicleDriving, TheSameDriveEndsInTheSamePlace) {
    auto drive = [](Road& t) {
        platform::Vehicle& bus = t.Bus();
        t.Settle();
        bus.SetThrottle(1);
        t.engine.RunFor(5);
        bus.SetSteer(-0.6f);
        t.engine.RunFor(3);
        bus.SetThrottle(0);
        bus.SetBrake(1);
        t.engine.RunFor(3);
        return bus.object().transform().position();
    };
    const glm::vec3 first = drive(*this);
    Road other;
    const glm::vec3 second = drive(other);
    EXPECT_EQ(first.x, second.x);
    EXPECT_EQ(first.y, second.y);
    EXPECT_EQ(first.z, second.z);
    EXPECT_GT(glm::length(first), 20);
}

}  // namespace
}  // namespace vehicletest
