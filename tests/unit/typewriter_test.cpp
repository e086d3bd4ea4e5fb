// The typewriter of AutoType and of the ticket-sale cutscene: which letters a message is typed in
// (a UTF-16 code unit each, on UTF-8 text), and the typing itself: the first letter at once, the
// rest a frame plus the pause apart, two calls interleaving, a widget that leaves mid-message.

#include "cutscenes/typewriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutscenes/AutoType.h"
#include "cutscenes/ScriptCutscen.h"
#include "engine_fixture.h"
#include "ui/widgets.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

struct LetterCase {
    const char* what;
    std::string message;
    std::vector<std::string> letters;
};

TEST(TypewriterLetters, OneLetterPerUtf16CodeUnit) {
    const std::vector<LetterCase> cases = {
        {"an empty message", "", {}},
        {"plain letters", "Bus 7", {"B", "u", "s", " ", "7"}},
        {"two-byte characters", "Café", {"C", "a", "f", "\xC3\xA9"}},
        {"three-byte characters, the last within one code unit",
         "5€\xEF\xBF\xBF",
         {"5", "\xE2\x82\xAC", "\xEF\xBF\xBF"}},
        // U+1F68C, a surrogate pair in UTF-16: two steps, two bytes each.
        {"a character beyond U+FFFF", "a\xF0\x9F\x9A\x8C!", {"a", "\xF0\x9F", "\x9A\x8C", "!"}},
        {"a sequence cut short", "x\xE2\x82", {"x", "\xE2", "\x82"}},
        {"a stray continuation byte and a byte that starts nothing", "\x80\xFFz", {"\x80", "\xFF", "z"}},
        {"a lead byte followed by no continuation",
         "\xC3"
         "A",
         {"\xC3", "A"}},
    };
    for (const LetterCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(TypewriterLetters(c.message), ElementsAreArray(c.letters));
        std::string joined;
        for (const std::string& letter : TypewriterLetters(c.message)) joined += letter;
        EXPECT_EQ(joined, c.message) << "typed through, the widget holds the message byte for byte";
    }
}

// A line of text, a typewriter with a pause of 0.5 s, one with none, and a cutscene controller kept
// switched off (its own sequence does not run) whose typewriter pauses 0.25 s.
constexpr const char* kScene = R"({"objects": [
    {"name": "Line", "components": [{"type": "Text", "text": "Ready"}]},
    {"name": "Slow", "components": [{"type": "AutoType", "letterPause": 0.5}]},
    {"name": "Fast", "components": [{"type": "AutoType", "letterPause": 0}]},
    {"name": "Cam"},
    {"name": "Cutscene", "components": [
        {"type": "ScriptCutscen", "enabled": false, "Cam": "/Cam", "Pos": [[0, 0, 0]], "letterpause": 0.25}]}
]})";

class TypewriterTest : public enginetest::EngineTest {
public:
    TypewriterTest() {
        engine.SetFrameDuration(0.25);
        LoadJson(kScene);
        engine.RunFrame();
    }
    platform::Text& Line() const { return Obj("/Line").Require<platform::Text>(); }
    AutoType& Typer(const char* path) const { return Obj(path).Require<AutoType>(); }
    // What the line shows after each of the next frames.
    std::vector<std::string> Frames(int count) {
        std::vector<std::string> shown;
        for (int i = 0; i < count; ++i) {
            engine.RunFrame();
            shown.push_back(Line().text);
        }
        return shown;
    }
};

TEST_F(TypewriterTest, TheFirstLetterShowsAtOnceAndEachNextAFramePlusThePauseLater) {
    Typer("/Slow").typeText(Line(), "Go!");
    EXPECT_EQ(Line().text, "G");
    // A frame, then 0.5 s: three frames of 0.25 s a letter.
    EXPECT_THAT(Frames(7), ElementsAre("G", "G", "Go", "Go", "Go", "Go!", "Go!"));
}

TEST_F(TypewriterTest, APauseOfZeroTypesALetterAFrameAndAPairTakesTwo) {
    Typer("/Fast").typeText(Line(), "a\xF0\x9F\x9A\x8C!");
    EXPECT_EQ(Line().text, "a");
    EXPECT_THAT(Frames(4),
                ElementsAre("a\xF0\x9F", "a\xF0\x9F\x9A\x8C", "a\xF0\x9F\x9A\x8C!", "a\xF0\x9F\x9A\x8C!"));
}

TEST_F(TypewriterTest, ASecondCallEmptiesTheWidgetAndBothMessagesInterleave) {
    AutoType& fast = Typer("/Fast");
    fast.typeText(Line(), "abc");
    engine.RunFrame();
    ASSERT_EQ(Line().text, "ab");
    fast.typeText(Line(), "XYZ");
    EXPECT_EQ(Line().text, "X");
    EXPECT_THAT(Frames(3), ElementsAre("XcY", "XcYZ", "XcYZ"));
}

TEST_F(TypewriterTest, TheCutscenesTypewriterIsTheSameWithItsOwnPause) {
    auto& cutscene = Obj("/Cutscene").Require<ScriptCutscen>();
    cutscene.typeText(Line(), "Hi");
    EXPECT_EQ(cutscene.message, "Hi");
    EXPECT_EQ(Line().text, "H");
    // A frame, then 0.25 s: two frames a letter.
    EXPECT_THAT(Frames(3), ElementsAre("H", "Hi", "Hi"));
    // Called by path, as the scenes call it, and interleaving with a call of its own.
    cutscene.typeText("/Line", "ab");
    engine.RunFrame();
    cutscene.typeText("/Line", "XY");
    EXPECT_THAT(Frames(3), ElementsAre("Xb", "XbY", "XbY"));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(TypewriterTest, AWidgetThatLeavesEndsTheTypingWithOneErrorLine) {
    Typer("/Slow").typeText(Line(), "Depot");
    engine.Destroy(Obj("/Line"));
    engine.RunFrames(20);
    EXPECT_THAT(
        Errors(),
        ElementsAre("error: AutoType on /Slow, timed routine: the text widget being typed into names no "
                    "component (unset, or it has left the scene)"));
}

TEST_F(TypewriterTest, APathWithoutATextWidgetIsAGameError) {
    EXPECT_THROW(Typer("/Fast").typeText("/Cam", "Lost"), platform::GameError);
    EXPECT_THROW(Typer("/Fast").typeText("/Nowhere", "Lost"), platform::GameError);
    EXPECT_EQ(Line().text, "Ready");
}

}  // namespace
