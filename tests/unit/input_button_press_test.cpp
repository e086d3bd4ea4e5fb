// Pressing buttons by what they call: only a button the player could click is pressed, and of
// several the one drawn in front.

#include <gtest/gtest.h>

#include "engine/scene_library.h"
#include "gameplay_fixture.h"
#include "input/button_press.h"
#include "ui/widgets.h"

namespace {

// Presses buttons by the call in their onClick entry and reads the result from play counts. All
// four buttons make the same SoundSource Play call, so one ButtonCall matches them all, while each
// targets its own source under /Sounds, which shows which one was pressed. Canvas order, sibling
// order and the active, interactable and enabled states decide the winner.
constexpr input::ButtonCall kPlay{"SoundSource", "Play"};

class ButtonPressTest : public GameplayRun {
protected:
    void SetUp() override {
        NewRun();
        // Each button plays the sound source of its own name under /Sounds.
        const auto button = [](const char* name, const char* extra = "") {
            // The extra text lands between the name and the components, so it must bring its own
            // trailing comma, as the "active" entry for Hidden does.
            return std::string(R"({"name": ")") + name + R"(", )" + extra +
                   R"("components": [{"type": "Button", "onClick": [{"object": "/Sounds/)" + name +
                   R"(", "component": "SoundSource", "operation": "Play", "args": []}]}]})";
        };
        // FrontCanvas is listed first but has the higher sortOrder, so scene order alone would
        // pick the wrong canvas. Hidden follows Front and would win there if it were active.
        const std::string scene = std::string(R"({"objects": [
            {"name": "Sounds", "children": [
                {"name": "Back1", "components": [{"type": "SoundSource"}]},
                {"name": "Back2", "components": [{"type": "SoundSource"}]},
                {"name": "Front", "components": [{"type": "SoundSource"}]},
                {"name": "Hidden", "components": [{"type": "SoundSource"}]}]},
            {"name": "FrontCanvas", "components": [{"type": "Canvas", "sortOrder": 3}], "children": [)") +
                                  button("Front") + "," + button("Hidden", R"("active": false, )") + R"(]},
            {"name": "BackCanvas", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [)" +
                                  button("Back1") + "," + button("Back2") + R"(]}
        ]})";
        ASSERT_TRUE(engine().library().AddScene("Buttons", scene).ok());
        ASSERT_TRUE(engine().LoadScene("Buttons").ok());
        engine().RunFrame();
    }
    // The count runs from the scene's load, so later checks in a test include earlier presses.
    int Plays(const std::string& name) {
        return engine().Find("/Sounds/" + name)->Require<platform::SoundSource>().plays();
    }
    platform::Button& ButtonOf(const char* path) { return engine().Find(path)->Require<platform::Button>(); }
};

TEST_F(ButtonPressTest, TheButtonInFrontOfThoseThatCouldBeClickedIsPressed) {
    // The front canvas's button is there but cannot be clicked; of the back canvas's, the later.
    ButtonOf("/FrontCanvas/Front").interactable = false;
    // The braces pass a list of calls as pointer and length, here just one.
    EXPECT_TRUE(input::PressButtonCalling(engine(), {&kPlay, 1}));
    EXPECT_EQ(Plays("Back2"), 1);
    EXPECT_EQ(Plays("Back1") + Plays("Front") + Plays("Hidden"), 0);

    ButtonOf("/FrontCanvas/Front").interactable = true;
    EXPECT_TRUE(input::PressButtonCalling(engine(), {&kPlay, 1}));
    // With Front clickable again, sort order 3 beats Back2's 1.
    EXPECT_EQ(Plays("Front"), 1);
}

TEST_F(ButtonPressTest, NothingIsPressedWhenNoButtonCouldBe) {
    // Hidden is left out because its object is already inactive.
    for (const char* path : {"/FrontCanvas/Front", "/BackCanvas/Back1", "/BackCanvas/Back2"})
        ButtonOf(path).SetEnabled(false);
    EXPECT_FALSE(input::PressButtonCalling(engine(), {&kPlay, 1}));
    // Asks whether a button with this call exists, clickable or not, so it holds even though the
    // press failed.
    EXPECT_TRUE(input::AnyButtonCalls(engine(), kPlay));
    // Same component but another operation: both parts must match.
    const input::ButtonCall other{"SoundSource", "Stop"};
    EXPECT_FALSE(input::AnyButtonCalls(engine(), other));
    EXPECT_EQ(Plays("Back1") + Plays("Back2") + Plays("Front") + Plays("Hidden"), 0);
}

}  // namespace
