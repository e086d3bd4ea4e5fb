// The bus's fuel: a running engine burns it, more under throttle; the tank stays within 0 and its
// capacity, so a tank that runs dry reads exactly 0 and the bus then loses its pull and stops.
// The engine's own start and stop, beside writing its flag directly.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

class VehicleFuel : public VehicleTest {};

TEST_F(VehicleFuel, ARunningEngineBurnsMoreUnderThrottle) {
    struct Case {
        const char* what;
        bool engine;
        float throttle;
        float litresPerSecond;  // expected, for the bus's own consumption figures
    };
    Settle();
    platform::Vehicle& bus = Bus();
    bus.idleConsumption = 0.05f;
    bus.fullThrottleConsumption = 0.45f;
    for (const Case& c :
         {Case{"idle", true, 0, 0.05f}, Case{"half throttle", true, 0.5f, 0.25f},
          Case{"full throttle", true, 1, 0.45f}, Case{"engine off, pedal down", false, 1, 0}}) {
        SCOPED_TRACE(c.what);
        bus.engineRunning = c.engine;
        bus.SetThrottle(c.throttle);
        const float before = bus.fuelTank;
        engine.RunFor(10);
        EXPECT_NEAR(before - bus.fuelTank, c.litresPerSecond * 10, 0.05f);
    }
}

TEST_F(VehicleFuel, ADryTankReadsExactlyZeroAndTheBusRollsToAStop) {
    Settle();
    platform::Vehicle& bus = Bus();
    bus.fuelTank = 1.5f;
    bus.fullThrottleConsumption = 0.2f;  // 7.5 s of full throttle
    bus.SetThrottle(1);
    EXPECT_GE(SecondsUntil([&] { return bus.fuelTank <= 0; }, 10), 7);
    EXPECT_EQ(bus.fuelTank, 0.0f);
    const float speed_when_dry = bus.speed();
    EXPECT_GT(speed_when_dry, 30);
    // The pedal stays down, the engine flag stays set, but nothing pulls any more.
    engine.RunFor(1);
    EXPECT_LT(bus.speed(), speed_when_dry);
    EXPECT_GE(SecondsUntil([&] { return bus.speed() < 0.2f; }, 120), 0);
    EXPECT_TRUE(bus.engineRunning);
    EXPECT_EQ(bus.fuelTank, 0.0f);
    const float z = bus.object().transform().position().z;
    engine.RunFor(2);
    EXPECT_NEAR(bus.object().transform().position().z, z, 0.05f);
}

TEST_F(VehicleFuel, AWrittenLevelIsKeptWithinTheTankFromTheNextStep) {
    struct Case {
        float written;
        float kept;
    };
    platform::Vehicle& bus = Bus();
    bus.engineRunning = false;
    bus.fuelCapacity = 50;
    for (const Case& c : {Case{80, 50}, Case{-3, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 0},
                          Case{25, 25}, Case{50, 50}}) {
        SCOPED_TRACE(::testing::Message() << "written " << c.written);
        bus.fuelTank = c.written;
        engine.RunFor(0.1);
        EXPECT_EQ(bus.fuelTank, c.kept);
    }
}

TEST_F(VehicleFuel, TheEngineStartsOnlyWithFuelAndTheButtonToggles) {
    platform::Vehicle& bus = Bus();
    bus.KillEngine();
    EXPECT_FALSE(bus.engineRunning);
    bus.ToggleEngine();
    EXPECT_TRUE(bus.engineRunning);
    bus.ToggleEngine();
    EXPECT_FALSE(bus.engineRunning);

    bus.fuelTank = 0;
    bus.StartEngine();
    EXPECT_FALSE(bus.engineRunning);
    bus.ToggleEngine();
    EXPECT_FALSE(bus.engineRunning);
    // The flag written directly runs no start logic: a dry bus "runs", burns nothing and pulls nothing.
    bus.engineRunning = true;
    bus.SetThrottle(1);
    engine.RunFor(3);
    EXPECT_EQ(bus.fuelTank, 0.0f);
    EXPECT_NEAR(bus.speed(), 0, 0.1f);
}

}  // namespace
}  // namespace vehicletest
