// The scenario expectations on which way objects point: a world rotation compared as a rotation
// (so angles that wrap round agree), and the facing of another object, with their failure lines.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "scenario/runner.h"
#include "setup/game_setup.h"

namespace {

// A turned parent, so the child's world rotation is not its own; a point ahead of the child.
constexpr const char* kPoses = R"({"objects": [
  {"name": "Turned", "rotation": [0, 90, 0], "children": [{"name": "Child", "rotation": [0, 45, 0]}]},
  {"name": "Ahead", "position": [10, 0, -10]},
  {"name": "Origin"}
]})";

struct Printed {
    int failures = 0;
    std::vector<std::string> lines;
};

Printed RunPoses(const std::string& script) {
    SetUpGame();
    scenario::RunOptions options;
    options.prepare = [](platform::Engine& engine) {
        const platform::Status added = engine.library().AddScene("Poses", kPoses);
        if (!added) throw std::runtime_error(added.error());
    };
    std::ostringstream out;
    Printed printed;
    printed.failures = scenario::RunScenarios({{"t.scenario", "load Poses\n" + script}}, options, out);
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) printed.lines.push_back(line);
    return printed;
}

TEST(PoseExpectationTest, RotationsAgreeAsRotationsWithinTheirTolerance) {
    const Printed printed = RunPoses(R"(expect rotation /Turned/Child 0 135 0
expect rotation /Turned/Child 0 495 0
expect rotation /Turned/Child 0 -225 0
expect rotation /Turned/Child 0 136 0 1.5
expect rotation /Turned 0 90 0
expect facing /Turned/Child /Ahead
expect facing /Origin /Ahead 135.1
)");
    EXPECT_EQ(printed.failures, 0);
    EXPECT_EQ(printed.lines, std::vector<std::string>{"7 passed, 0 failed"});
}

TEST(PoseExpectationTest, FailuresSayHowFarOffAndStandingOnThePointIsAnError) {
    const Printed printed = RunPoses(R"(expect rotation /Turned/Child 0 137 0
expect rotation /Origin 0 -90 0
expect facing /Origin /Ahead
expect facing /Origin /Origin
)");
    EXPECT_EQ(printed.failures, 4);
    EXPECT_EQ(printed.lines,
              (std::vector<std::string>{
                  "FAIL t.scenario:2: expected rotation of /Turned/Child (0, 137, 0), got (0, 135, 0), "
                  "2 degrees off",
                  "FAIL t.scenario:3: expected rotation of /Origin (0, -90, 0), got (0, 0, 0), 90 "
                  "degrees off",
                  "FAIL t.scenario:4: expected /Origin facing /Ahead, got 135 degrees off",
                  "error: t.scenario:5: /Origin stands on /Origin: there is no way to face",
                  "0 passed, 4 failed",
              }));
}

}  // namespace
