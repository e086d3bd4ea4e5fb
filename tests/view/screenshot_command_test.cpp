// The scenario command `screenshot NAME`: a headless run logs that it skips it, a windowed run
// hands the name to its window, and a name that would leave the screenshot directory is an error.

#include <gtest/gtest.h>

#include <sstream>

#include "engine/engine.h"
#include "scenario/runner.h"
#include "setup/game_setup.h"

namespace {

struct Outcome {
    int failures;
    std::string output;
};

Outcome RunScript(const std::string& script, scenario::RunOptions options = {}) {
    SetUpGame();
    std::ostringstream out;
    const int failures = scenario::RunScenarios({{"shot.scenario", script}}, options, out);
    return {failures, out.str()};
}

TEST(ScreenshotCommand, HeadlessItIsLoggedAndSkipped) {
    const Outcome o = RunScript("screenshot first\nexpect log \"screenshot first: no window, skipped\"\n");
    EXPECT_EQ(o.failures, 0) << o.output;
}

TEST(ScreenshotCommand, AWindowTakesTheNameAndSaysWhereItWent) {
    scenario::RunOptions options;
    std::vector<std::string> taken;
    options.screenshot = [&taken](platform::Engine&, const std::string& name) {
        taken.push_back(name);
        return "saved " + name;
    };
    const Outcome o = RunScript("screenshot a\nscreenshot b\nexpect log \"saved b\"\n", options);
    EXPECT_EQ(o.failures, 0) << o.output;
    EXPECT_EQ(taken, (std::vector<std::string>{"a", "b"}));
}

TEST(ScreenshotCommand, ANameIsAPlainFileName) {
    for (const char* name : {"../up", "a/b", "..", "\"\"", "c\\\\d"}) {
        const Outcome o = RunScript(std::string("screenshot ") + name + "\n");
        EXPECT_EQ(o.failures, 1) << name << ": " << o.output;
        EXPECT_NE(o.output.find("a screenshot's name is a plain file name"), std::string::npos) << name;
    }
}

}  // namespace
