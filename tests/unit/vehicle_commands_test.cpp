// The scenario commands that drive the player vehicle: what they refuse and how they report.
// tests/scenarios/vehicle_drive.scenario drives the bus with them.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scenario/runner.h"
#include "setup/game_setup.h"

namespace {

// Every line the script printed on the test road, the summary last.
std::vector<std::string> RunOnRoad(const std::string& script) {
    SetUpGame();
    std::ostringstream out;
    scenario::RunScenarios({{"t.scenario", "load VehicleTest\n" + script}}, {}, out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    // getline drops the newline and yields no empty last line, so tests can compare whole lines
    // and counts exactly.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(VehicleCommands, WithoutAPlayerVehicleEachCommandIsAnError) {
    const std::string none = "no player vehicle: no live, enabled Vehicle with isPlayer set";
    EXPECT_EQ(RunOnRoad(R"(activate /Bus false
drive 1 0 1
vehicle fuel 10
vehicle engine off
)"),
              (std::vector<std::string>{"error: t.scenario:3: " + none, "error: t.scenario:4: " + none,
                                        "error: t.scenario:5: " + none, "0 passed, 3 failed"}));
}

TEST(VehicleCommands, ArgumentsOutOfRangeAreErrors) {
    // An error doesn't end the script: each of the six lines is reported in turn.
    EXPECT_EQ(RunOnRoad(R"(drive 1.5 0 1
drive 0 -2 1
drive 0 0 -1
vehicle engine maybe
vehicle wheels 4
expect speed /Ground 0 1
)"),
              (std::vector<std::string>{
                  "error: t.scenario:2: expected a number from -1 to 1, got 1.5",
                  "error: t.scenario:3: expected a number from -1 to 1, got -2",
                  "error: t.scenario:4: expected seconds from 0 up, got -1",
                  "error: t.scenario:5: expected on or off, got maybe",
                  "error: t.scenario:6: expected fuel or engine after vehicle, got wheels",
                  "error: t.scenario:7: /Ground has no Vehicle, nor have its parents",
                  "0 passed, 6 failed",
              }));
}

TEST(VehicleCommands, DrivingPastTheLimitsOfOneLineIsAnError) {
    EXPECT_EQ(
        RunOnRoad(R"(drive 1 0 86401
frametime 1e-9
drive 1 0 1
)"),
        (std::vector<std::string>{
            "error: t.scenario:2: one line runs at most 86400 s (a day of game time), got 86401",
            "error: t.scenario:4: 1 s in frames of 1e-09 s takes more than 10000000 frames, the most one "
            "line runs",
            "0 passed, 2 failed",
        }));
}

TEST(VehicleCommands, DriveLetsGoAfterwardsAndASpeedOutsideTheRangeFails) {
    // The last two checks read the same speed after 20 s without input: near 0 passes only if
    // drive released the throttle, and 10 to 20 must then fail.
    const std::vector<std::string> lines = RunOnRoad(R"(run 2
drive 1 0.5 3
expect speed /Bus/Body 5 40
expect value /Bus:Vehicle.fuelTank 100
run 20
expect speed /Bus -0.5 0.5
expect speed /Bus 10 20
)");
    // Stops the test here on a wrong count, since the checks below index lines.
    ASSERT_EQ(lines.size(), 3u);
    // rfind from position 0 matches only a prefix, which leaves the measured value open.
    EXPECT_EQ(lines[0].rfind("FAIL t.scenario:5: expected /Bus:Vehicle.fuelTank", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("FAIL t.scenario:8: expected speed of /Bus from 10 to 20 km/h, got ", 0), 0u)
        << lines[1];
    EXPECT_EQ(lines[2], "2 passed, 2 failed");
}

}  // namespace
