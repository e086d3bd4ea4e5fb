// The scenario runner: reading script lines, naming objects and fields in every form, setting and
// checking fields deep inside lists and records, calling operations, pressing buttons, and the
// lines it prints (FAIL and error lines with FILE:LINE, the summary) and the failures it counts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "engine/engine.h"
#include "engine/scene_library.h"
#include "engine/services.h"
#include "scenario/paths.h"
#include "scenario/runner.h"
#include "scenario/scenario_run.h"
#include "scenario/script.h"
#include "setup/game_setup.h"

namespace {

// One leg of a probe's route: a record with lists inside it and a reference.
struct Leg {
    std::vector<int> delays;
    platform::ObjectRef point;
    // The second leg in kScene gives no speed, so this default is what the print tests show as
    // "speed 0".
    float speed = 0;
    std::vector<platform::ObjectRef> stops;

    // The strings here are the names that scene JSON and scripts use. Their order shows in the
    // output too: print lays a leg out in this order, and an unknown field is answered with
    // "known: delays, point, speed, stops".
    static void Describe(platform::RecordBuilder<Leg>& r) {
        r.Name("Leg")
            .Field("delays", &Leg::delays)
            .Field("point", &Leg::point)
            .Field("speed", &Leg::speed)
            .Field("stops", &Leg::stops);
    }
};

// A component with every kind of member a script reaches: fields, lists of records, a reference,
// statics, an operation in two arities, one that fails, and a static operation. It counts its
// frames and enabled handlers, and loads the scene named by leaveTo when it is switched off.
class RunnerProbe : public platform::Component {
public:
    // Stays empty until Show or ShowAt runs, so a script that reads "" has proved that a press or
    // a call did nothing.
    std::string last;
    // Goes up once for each OnFrame, so it measures how many frames a script line really ran. It
    // stands still while the object is inactive or the component is disabled.
    int frames = 0;
    // Already 1 after a scene load, because the first enabling counts as well. Enabling a
    // component that is enabled already leaves it as it is.
    int enables = 0;
    // Empty means that switching the probe off loads nothing. A scene load makes a new probe with
    // this empty again, so a script has to set it once more after each load.
    std::string leaveTo;
    // Filled from the scene's "target" path. Scripts can follow it with @RunnerProbe.target and
    // compare it, but a set on it is refused.
    platform::ObjectRef target;
    std::vector<Leg> legs;
    // Belongs to the process and not to a scene or an engine, so it survives a load within a
    // scenario. Only the OnNewRun handler in Describe brings it back to 0 between scenarios.
    static int counter;
    // Owns the component it points to, so a probe can outlive its scene. After a load of a scene
    // without a probe it is still set, but print shows it as "none".
    static std::shared_ptr<RunnerProbe> Instance;

    void Show() { last = "shown"; }
    // Registered under the name Show as well. The text records both arguments in order, so "call
    // RunnerProbe.Show 0 200" leaves "shown 0 200".
    void ShowAt(int from, int to) { last = "shown " + std::to_string(from) + " " + std::to_string(to); }
    // The error ends up in the game's log as "error: RunnerProbe on /Root, scenario call: the
    // probe broke". The call line itself is not counted as a failure.
    void Break() { throw platform::GameError("the probe broke"); }
    void Open(std::string address) { engine().OpenAddress(address); }
    // Only asks for the load, which lands at the end of the next frame. A script must therefore
    // run "frames 1" before it checks the new scene.
    void Load(std::string scene) { engine().LoadScene(scene); }
    // Has no instance and so no engine() to ask, which is why it writes through the current log.
    // That lets a script call it in a scene that holds no probe.
    static void Announce(std::string what) { platform::CurrentLog().Write("announced " + what); }

    // Registration order is the order of the "known:" lists and of print, and several tests
    // compare those texts whole, so a new or moved member changes their expected lines. Show is
    // registered twice with different parameters; the runner picks one by the number of arguments,
    // and the list of operations names it once.
    static void Describe(platform::TypeBuilder<RunnerProbe>& t) {
        t.Field("last", &RunnerProbe::last)
            .Field("frames", &RunnerProbe::frames)
            .Field("enables", &RunnerProbe::enables)
            .Field("leaveTo", &RunnerProbe::leaveTo)
            .Field("target", &RunnerProbe::target)
            .Field("legs", &RunnerProbe::legs)
            .Static("counter", &RunnerProbe::counter)
            .Static("Instance", &RunnerProbe::Instance)
            .Operation("Show", &RunnerProbe::Show)
            .Operation("Show", &RunnerProbe::ShowAt)
            .Operation("Break", &RunnerProbe::Break)
            .Operation("Open", &RunnerProbe::Open)
            .Operation("Load", &RunnerProbe::Load)
            .StaticOperation("Announce", &RunnerProbe::Announce)
            .OnNewRun([] {
                // Without this, the 5 that one.scenario stores would still be there when
                // two.scenario expects 0.
                counter = 0;
                // Drops the shared ownership as well, so a probe of the last scenario is not kept
                // alive into the next one.
                Instance.reset();
            });
    }

protected:
    // The newest probe takes the place of the one before it. A scene without a probe leaves the
    // old pointer standing, which the print test for types that are not live depends on.
    void OnCreated() override { Instance = Self<RunnerProbe>(); }
    void OnFrame() override { ++frames; }
    void OnEnabled() override { ++enables; }
    // Runs inside the activate or enable command that switches the probe off, so the scene change
    // is asked for in the middle of a script line. The request must wait for the frame's end, or
    // the object being switched would vanish under the command.
    void OnDisabled() override {
        if (!leaveTo.empty()) engine().LoadScene(leaveTo);
    }
};

int RunnerProbe::counter = 0;
std::shared_ptr<RunnerProbe> RunnerProbe::Instance;

// The tests lean on details of this scene. Two Coin objects are live and the third is inactive, so
// #Coin[2] names nothing until Hidden is switched on. Play carries its Button itself and its Text
// on a child, while Wrapper has its Button only on its first child. The two onClick entries leave
// different texts in the probe: "shown" and "shown 4 5". The null in the second leg's stops prints
// as "none".
const char* kScene = R"({"objects": [
  {"name": "Root",
   "components": [{"type": "RunnerProbe", "target": "/Root/Child",
                   "legs": [{"delays": [1, 2], "point": "/Root", "speed": 1.5,
                             "stops": ["/Coins/A", "/Coins/B", "/Coins/Hidden", "/Root/Child/Grandchild", "/Menu/Play"]},
                            {"delays": [3], "point": "/Root/Child", "stops": ["/Root", null]}]}],
   "children": [{"name": "Child", "position": [1, 2, 3], "children": [{"name": "Grandchild"}]}]},
  {"name": "Coins", "children": [
     {"name": "A", "tag": "Coin"},
     {"name": "B", "tag": "Coin", "children": [{"name": "Shine"}]},
     {"name": "Hidden", "tag": "Coin", "active": false}]},
  {"name": "Menu", "components": [{"type": "Canvas", "sortOrder": 2}], "children": [
     {"name": "Play",
      "components": [{"type": "Button",
                      "onClick": [{"object": "/Root", "component": "RunnerProbe", "operation": "Show"}]}],
      "children": [{"name": "Label", "components": [{"type": "Text", "text": "Play now"}]}]},
     {"name": "Locked", "components": [{"type": "Button", "interactable": false}]},
     {"name": "Off", "active": false, "components": [{"type": "Button"}]},
     {"name": "Wrapper", "children": [
        {"name": "Inner", "components": [{"type": "Button", "onClick": [
           {"object": "/Root", "component": "RunnerProbe", "operation": "Show", "args": [4, 5]}]}]}]}]},
  {"name": "Horn", "components": [{"type": "SoundSource", "clip": "beep", "enabled": false}]}
]})";

// Holds one object and no components, so a script can tell what works with no live probe: statics
// and static operations do, fields and ordinary operations do not.
const char* kEmptyScene = R"({"objects": [{"name": "Nothing"}]})";

// Has to run before a scene that names RunnerProbe is loaded, because the scene data and the
// scripts find the component by this registered name.
void RegisterTypes() {
    SetUpGame();
    platform::Types().Add<RunnerProbe>("RunnerProbe");
}

// Has the signature that RunOptions::prepare takes, so scripts and the PathTest fixture share the
// same scenes. A scene that is refused throws here, which stops the test at its cause and not at a
// later "load".
void AddScenes(platform::Engine& engine) {
    // Both pairs deduce to two const char pointers. They must have the same type, since a braced
    // list in a range-for holds elements of one type.
    for (auto [name, json] : {std::pair{"Probe", kScene}, std::pair{"Empty", kEmptyScene}}) {
        const platform::Status added = engine.library().AddScene(name, json);
        if (!added) throw std::runtime_error(added.error());
    }
}

// The newline that ends the text adds no empty last line: "a\nb\n" gives two lines. Blank lines in
// between are kept, and empty text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Outcome {
    // The number the run returned, kept apart from the summary line so that ExpectPrinted can
    // check that the two agree.
    int failures = 0;
    std::vector<std::string> lines;  // everything printed, the summary last

    // The printed lines other than the summary.
    std::vector<std::string> Report() const { return {lines.begin(), lines.end() - (lines.empty() ? 0 : 1)}; }
};

// Registers the types first, then runs all the sources in one call and collects what it prints.
// Sources get no "load" line added, so a test can watch a scenario that starts with no scene.
Outcome RunAll(const std::vector<scenario::ScenarioSource>& sources, bool verbose = false) {
    RegisterTypes();
    scenario::RunOptions options;
    options.verbose = verbose;
    options.prepare = AddScenes;
    std::ostringstream out;
    Outcome outcome;
    outcome.failures = scenario::RunScenarios(sources, options, out);
    outcome.lines = Lines(out.str());
    return outcome;
}

// Runs script as the file "t.scenario" on the probe scene, loaded by its first line.
Outcome RunScript(const std::string& script, bool verbose = false) {
    return RunAll({{"t.scenario", "load Probe\n" + script}}, verbose);
}

// The run printed exactly report, then the summary line, and counted failed failures.
void ExpectPrinted(const Outcome& outcome, const std::vector<std::string>& report, int passed, int failed) {
    // passed counts the expect lines that held; set, call, print and other commands add nothing to
    // it. failed counts FAIL lines and error lines together. The checks do not stop at the first
    // mismatch, so one broken run shows its report, summary and count at once.
    EXPECT_EQ(outcome.Report(), report);
    EXPECT_EQ(outcome.lines.back(),
              std::to_string(passed) + " passed, " + std::to_string(failed) + " failed");
    EXPECT_EQ(outcome.failures, failed);
}

// --- Reading script lines ---

struct LineCase {
    const char* line;
    std::vector<std::string> words;  // a quoted word is written here with its quotes
};

// Puts the quotes back only around words that were quoted, so a quoted "3" would differ from a
// bare 3 and an empty quoted word stays visible. The text inside is not escaped again, so the
// shown form can hold plain quotes and backslashes.
std::vector<std::string> Shown(const scenario::ScriptLine& line) {
    std::vector<std::string> shown;
    for (const scenario::Word& w : line.words) shown.push_back(w.quoted ? "\"" + w.text + "\"" : w.text);
    return shown;
}

TEST(ScriptTest, LinesSplitIntoWordsWithQuotesEscapesAndComments) {
    // The cases fix when # opens a comment: at the start of the line, or as a word of its own, as
    // in "frames 3 #". In "#Coins[1]" after other words it begins a tag path, in "a#b" it is part
    // of the word, and inside quotes it is plain text.
    const std::vector<LineCase> cases = {
        {"load Demo", {"load", "Demo"}},
        {"  frames\t3  ", {"frames", "3"}},
        {R"(expect text /A "Hello world")", {"expect", "text", "/A", "\"Hello world\""}},
        {R"(set T.f "say \"hi\" \\ ok")", {"set", "T.f", R"("say "hi" \ ok")"}},
        {R"(store-string K "")", {"store-string", "K", "\"\""}},
        {"frames 3 # wait a little", {"frames", "3"}},
        {"frames 3 #", {"frames", "3"}},
        {"# a whole comment line", {}},
        {"   #frames 3", {}},
        {"", {}},
        {"expect position #Coins[1] 0 1 2", {"expect", "position", "#Coins[1]", "0", "1", "2"}},
        {R"(expect text /A "# not a comment")", {"expect", "text", "/A", "\"# not a comment\""}},
        {"print a#b", {"print", "a#b"}},
    };
    for (const LineCase& c : cases) {
        const scenario::ScriptLine line = scenario::ParseLine(c.line, 7);
        EXPECT_EQ(line.error, "") << c.line;
        EXPECT_EQ(Shown(line), c.words) << c.line;
        // 7 has no link to the text; it shows that the parser hands back the number it was given,
        // for blank and comment lines too.
        EXPECT_EQ(line.number, 7);
    }
}

TEST(ScriptTest, BadQuotingIsAnErrorOfThatLine) {
    // In order: a quote left open, a closing quote used up by the backslash before it, a quote
    // that starts inside a word, a word that goes on after its closing quote, and an escape other
    // than \" and \\.
    for (const char* bad : {R"(expect text /A "open)", R"(expect text /A "ends in \)", R"(print a"b")",
                            R"(print "a"b)", R"(print "new\nline")"}) {
        const scenario::ScriptLine line = scenario::ParseLine(bad, 1);
        EXPECT_NE(line.error, "") << bad;
        // A bad line gives up no words at all, so nothing can run the half of it that was read
        // before the mistake.
        EXPECT_TRUE(line.words.empty()) << bad;
    }
}

TEST(ScriptTest, EveryLineKeepsItsNumberAndTextWithoutTheComment) {
    // The text mixes a CR LF ending, a blank line, a comment and a last line without a newline.
    // The blank line keeps its place in the result, so entry i has number i + 1 and errors point
    // at the right line of the file.
    const auto lines = scenario::ParseScript("load A\r\n\n  frames 2   # two\nrun 1");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(Shown(lines[0]), (std::vector<std::string>{"load", "A"}));
    EXPECT_TRUE(lines[1].words.empty());
    EXPECT_EQ(lines[2].number, 3);
    EXPECT_EQ(lines[2].text, "frames 2");
    EXPECT_EQ(lines[3].number, 4);
}

// --- Naming objects and fields ---

class PathTest : public ::testing::Test {
protected:
    // engine_ is built before the constructor body runs, so the comma expression is what gets the
    // types registered ahead of the engine. Its left side runs first and its value is dropped.
    PathTest() : engine_((RegisterTypes(), platform::EngineSettings{})) {
        AddScenes(engine_);
        const platform::Status loaded = engine_.LoadScene("Probe");
        if (!loaded) throw std::runtime_error(loaded.error());
    }

    // The path of the object that text names, or "error: " and what the script is told.
    std::string Resolve(const std::string& text) {
        // Only ScriptError becomes text. An exception of another type escapes and fails the test,
        // which is how the bad path cases show that a mistake in a path is reported in the one way
        // scripts expect.
        try {
            return scenario::ResolveObject(engine_, text).path();
        } catch (const scenario::ScriptError& e) {
            return std::string("error: ") + e.what();
        }
    }

    platform::Engine engine_;
};

TEST_F(PathTest, EveryPathFormNamesItsObject) {
    // A path after a reference goes on from the object it names: legs[0].point is /Root, so adding
    // /Child/Grandchild gives /Root/Child/Grandchild. Instance holds a component and stands for
    // the object that carries it. A tag without an index means entry 0. After @ a type name must
    // come, so a path there is refused.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/Root", "/Root"},
        {"/Root/Child/Grandchild", "/Root/Child/Grandchild"},
        {"@RunnerProbe.target", "/Root/Child"},
        {"@RunnerProbe.legs[1].point", "/Root/Child"},
        {"@RunnerProbe.legs[0].point/Child/Grandchild", "/Root/Child/Grandchild"},
        {"@/Root:RunnerProbe.target",
         "error: bad path \"@/Root:RunnerProbe.target\": @ is followed by Type.FIELD"},
        {"@RunnerProbe.Instance", "/Root"},
        {"@RunnerProbe.Instance/Child", "/Root/Child"},
        {"#Coin", "/Coins/A"},
        {"#Coin[1]", "/Coins/B"},
        {"#Coin[1]/Shine", "/Coins/B/Shine"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Resolve(text), expected) << text;
}

TEST_F(PathTest, APathThatNamesNothingSaysWhyAndNeverCrashes) {
    // Each expected text is only a part of the message. A legs index of 2 is well formed but past
    // the two entries, so it is "out of range"; -1, x and 99999999999 are not accepted as indexes
    // at all and give "bad path". A tag index counts live objects, so the inactive third coin
    // leaves #Coin[2] without an object.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/Root/Nope/Deeper", "no object at \"/Root/Nope/Deeper\": /Root has no child \"Nope\""},
        {"/Nowhere", "no object at \"/Nowhere\""},
        {"Root", "not an object path"},
        {"", "an object path is missing"},
        {"@RunnerProbe.legs[2].point", "RunnerProbe.legs[2] is out of range: RunnerProbe.legs has 2 entries"},
        {"@RunnerProbe.legs[1].delays[1]", "RunnerProbe.legs[1].delays[1] is out of range"},
        {"@RunnerProbe.legs[99999999999].point", "bad path"},
        {"@RunnerProbe.legs[-1].point", "bad path"},
        {"@RunnerProbe.legs[x]", "bad path"},
        {"@RunnerProbe.legs", "RunnerProbe.legs is a list of Leg; name one entry"},
        {"@RunnerProbe.last", "RunnerProbe.last is a string, not a reference to an object"},
        {"@RunnerProbe.legs[0].speed.more", "RunnerProbe.legs[0].speed is a float, which has no fields"},
        {"@RunnerProbe.legs[0].pace", "Leg has no field \"pace\""},
        {"@RunnerProbe.missing", "RunnerProbe has no field or static \"missing\""},
        {"@Nobody.field", "unknown component type \"Nobody\""},
        {"@RunnerProbe.target/Nope", "/Root/Child has no child \"Nope\""},
        {"#Coin[2]", "no live object #Coin[2]: 2 live objects have the tag \"Coin\""},
        {"#Nothing", "no live object #Nothing[0]: 0 live objects"},
        {"#Coin[1][2]", "a tag takes one index"},
    };
    for (const auto& [text, expected] : cases) {
        const std::string got = Resolve(text);
        // rfind with position 0 can match only at the start, so this asks whether the text begins
        // with "error: ".
        EXPECT_EQ(got.rfind("error: ", 0), 0u) << text << " resolved to " << got;
        EXPECT_NE(got.find(expected), std::string::npos) << text << ": " << got;
    }
}

TEST_F(PathTest, AReferenceHeldByAStaticReachesAComponentThatIsNotLive) {
    // Both lookups lead to the same probe. The static holds it directly and does not care that its
    // object is off, while a plain field is read through the first live instance, and now there is
    // none.
    engine_.Find("/Root")->SetActive(false);
    EXPECT_EQ(Resolve("@RunnerProbe.Instance/Child"), "/Root/Child");
    // Through the type's first live instance there is none.
    EXPECT_NE(Resolve("@RunnerProbe.target").find("no live RunnerProbe"), std::string::npos);
}

TEST_F(PathTest, AMemberFollowsTheLastColonSoObjectNamesMayHoldDots) {
    // SplitMember sees only text, so these types and objects need not exist. In
    // "/Cut.scene/Person1:Walk.delay1" the search starts after the last colon, so the dot in
    // Cut.scene is passed over and the member is delay1. With no colon, the first dot splits, and
    // later dots and indexes stay in the member.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"GameModeSelection.mode", "GameModeSelection", "mode"},
        {"GameManager.LevelThings[1].DropDelay[0]", "GameManager", "LevelThings[1].DropDelay[0]"},
        {"/Cut.scene/Person1:Walk.delay1", "/Cut.scene/Person1:Walk", "delay1"},
        {"@LevelSelection.levels[2]/lock:Image.picture", "@LevelSelection.levels[2]/lock:Image", "picture"},
    };
    for (const auto& [text, target, member] : cases) {
        const scenario::MemberPath path = scenario::SplitMember(text);
        EXPECT_EQ(path.target, target) << text;
        EXPECT_EQ(path.member, member) << text;
    }
    // In order: no dot at all, a component with no member after it, an empty target and an empty
    // member.
    for (const char* bad : {"GameModeSelection", "/Root:RunnerProbe", ".mode", "RunnerProbe."})
        EXPECT_THROW(scenario::SplitMember(bad), scenario::ScriptError) << bad;
}

// --- Running scripts ---

TEST(RunnerTest, SetAndExpectReachListEntriesRecordFieldsAndStatics) {
    // 2.25005 against a stored 2.25 passes because numbers are compared with a small tolerance,
    // and between accepts its own upper end. A list is compared with bare values, 1 2, although
    // print shows it as (1, 2); the bracketed form is read as a bad number. References compare
    // with the quoted path of their object.
    const Outcome outcome = RunScript(R"(
set RunnerProbe.legs[1].delays[0] 7
expect value RunnerProbe.legs[1].delays[0] 7
expect value /Root:RunnerProbe.legs[0].delays (1, 2)
expect value /Root:RunnerProbe.legs[0].delays 1 2
set /Root:RunnerProbe.legs[0].speed 2.25
expect value RunnerProbe.legs[0].speed 2.25
expect value RunnerProbe.legs[0].speed 2.25005
expect between RunnerProbe.legs[0].speed 2 2.25
set RunnerProbe.counter 4
expect value RunnerProbe.counter 4
set RunnerProbe.last "a b"
expect value RunnerProbe.last "a b"
expect value RunnerProbe.target "/Root/Child"
expect value RunnerProbe.Instance "/Root"
set /Root/Child:Transform.x 1
)");
    ExpectPrinted(outcome,
                  {
                      "error: t.scenario:5: expected a number, got \"(1,\"",
                      "error: t.scenario:17: unknown component type \"Transform\"",
                  },
                  9, 2);
}

TEST(RunnerTest, ASetThatCannotLandIsAnErrorAndChangesNothing) {
    // legs[1].delays holds a single entry, so index 1 is refused and the list does not grow. The
    // last two expects read the speed and the target back after the refused sets and find the
    // values from the scene. The known list names fields and statics but no operations.
    const Outcome outcome = RunScript(R"(
set RunnerProbe.legs[1].delays[1] 9
set RunnerProbe.legs[0].speed "fast"
set RunnerProbe.legs 1
set RunnerProbe.legs[0] 1
set RunnerProbe.target "/Root"
set RunnerProbe.nothing 1
expect value RunnerProbe.legs[0].speed 1.5
expect value RunnerProbe.target "/Root/Child"
)");
    ExpectPrinted(
        outcome,
        {
            "error: t.scenario:3: RunnerProbe.legs[1].delays[1] is out of range: "
            "RunnerProbe.legs[1].delays has 1 entry",
            "error: t.scenario:4: RunnerProbe.legs[0].speed: expected a number, got \"fast\"",
            "error: t.scenario:5: RunnerProbe.legs: a whole list cannot be set; set its entries",
            "error: t.scenario:6: RunnerProbe.legs[0]: a whole record cannot be set; set its fields",
            "error: t.scenario:7: RunnerProbe.target: references are set in scene data, not by scripts",
            "error: t.scenario:8: RunnerProbe has no field or static \"nothing\" (known: last, frames, "
            "enables, "
            "leaveTo, target, legs, counter, Instance)",
        },
        2, 6);
}

TEST(RunnerTest, AFailingExpectationPrintsFileLineWhatWasExpectedAndWhatWasFound) {
    // A fourth number after a position is the tolerance. The child stands at z 3, so 3.1 misses by
    // 0.1: that fails with the default and passes with 0.2. The count covers live objects only,
    // hence 2 of the 3 coins.
    const Outcome outcome = RunScript(R"(expect value RunnerProbe.legs[0].speed 1.6
expect text /Menu/Play "Play later"
expect active /Coins/Hidden true
expect live /Coins/Hidden false
expect count Coin 3
expect position /Root/Child 1 2 3.1
expect position /Root/Child 1 2 3.1 0.2
expect sortorder /Menu 2
expect scene Empty
)");
    ExpectPrinted(outcome,
                  {
                      "FAIL t.scenario:2: expected RunnerProbe.legs[0].speed 1.6, got 1.5",
                      "FAIL t.scenario:3: expected text of /Menu/Play \"Play later\", got \"Play now\"",
                      "FAIL t.scenario:4: expected active /Coins/Hidden true, got false",
                      "FAIL t.scenario:6: expected 3 live objects tagged Coin, got 2",
                      "FAIL t.scenario:7: expected position of /Root/Child (1, 2, 3.1), got (1, 2, 3)",
                      "FAIL t.scenario:10: expected scene Empty, got scene Probe",
                  },
                  3, 6);
}

TEST(RunnerTest, ScriptMistakesAreErrorLinesCountedAsFailuresAndTheRunGoesOn) {
    const Outcome outcome = RunScript(R"(frobnicate 3
expect wobbly /Root
frames
frames two
expect text /Menu "x"
print "unclosed
expect text /Menu/Play "Play now"
)");
    // Stops the test here if the count is wrong, because the lines below index into the report.
    ASSERT_EQ(outcome.Report().size(), 6u);
    // Compares only the beginning, so adding a command does not break the test by making the known
    // list longer.
    EXPECT_EQ(
        outcome.Report()[0].rfind("error: t.scenario:2: unknown command \"frobnicate\" (known: load, ", 0),
        0u);
    EXPECT_EQ(outcome.Report()[1].rfind("error: t.scenario:3: unknown expectation \"wobbly\" (known: ", 0),
              0u);
    EXPECT_EQ(outcome.Report()[2], "error: t.scenario:4: usage: frames N");
    EXPECT_EQ(outcome.Report()[3], "error: t.scenario:5: expected a whole number, got \"two\"");
    // The search goes one level down and no further. The first child of /Menu is Play, which has a
    // Button but no Text of its own; the Text sits on Play's child Label and is not reached from
    // /Menu.
    EXPECT_EQ(outcome.Report()[4], "error: t.scenario:6: /Menu has no Text, nor has its first child");
    EXPECT_EQ(outcome.Report()[5], "error: t.scenario:7: a quote is not closed");
    EXPECT_EQ(outcome.lines.back(), "1 passed, 6 failed");
}

TEST(RunnerTest, CallsChooseTheFormByArgumentCount) {
    // Each call has to change last for the next check to mean something. After "shown 0 200", the
    // refused call with one argument leaves it alone, and pressing the button through its
    // component runs the form without arguments, which brings back "shown".
    const Outcome outcome = RunScript(R"(call RunnerProbe.Show
expect value RunnerProbe.last "shown"
call /Root:RunnerProbe.Show 0 200
expect value RunnerProbe.last "shown 0 200"
call RunnerProbe.Show 1
call RunnerProbe.Vanish
call RunnerProbe.Announce "from the script"
expect log "announced from the script"
call /Menu/Play:Button.Press
expect value RunnerProbe.last "shown"
)");
    ExpectPrinted(
        outcome,
        {
            "error: t.scenario:6: RunnerProbe.Show has no form that takes 1 argument",
            "error: t.scenario:7: RunnerProbe has no operation \"Vanish\" (known: Show, Break, Open, "
            "Load, Announce)",
        },
        4, 2);
}

TEST(RunnerTest, AStaticOperationNeedsNoLiveInstanceButAnOperationDoes) {
    const Outcome outcome = RunScript(R"(load Empty
call RunnerProbe.Announce "to an empty scene"
expect log "announced to an empty scene"
call RunnerProbe.Show
expect value RunnerProbe.last ""
expect value RunnerProbe.counter 0
)");
    ExpectPrinted(outcome,
                  {
                      "error: t.scenario:5: no live RunnerProbe in the scene to call Show on",
                      "error: t.scenario:6: no live RunnerProbe in the scene to read \"last\" of",
                  },
                  2, 2);
}

TEST(RunnerTest, AnErrorTheGameLogsIsALogLineNotAFailure) {
    // The call passes without a failure even though the operation throws; a script sees the error
    // only by looking in the log. After log-clear the same text must be gone, and the last line
    // shows what a failed log check prints when the log is empty.
    const Outcome outcome = RunScript(R"(call RunnerProbe.Break
expect log "error: RunnerProbe on /Root, scenario call: the probe broke"
log-clear
expect no-log "error: RunnerProbe on /Root, scenario call: the probe broke"
expect log "anything"
)");
    ExpectPrinted(outcome, {"FAIL t.scenario:6: expected log line \"anything\", got an empty log"}, 2, 1);
}

TEST(RunnerTest, APressActsAsThePlayerWouldAndAReadsTheFirstChildsWidget) {
    // A press that a player could not make prints "not pressed" and counts neither as passed nor
    // as failed, so the summary shows one failure, from /Root, where there is no Button to press
    // at all. Wrapper has none itself, so its first child Inner is pressed, and its arguments 4
    // and 5 reach ShowAt.
    const Outcome outcome = RunScript(R"(press /Menu/Locked
press /Menu/Off
expect value RunnerProbe.last ""
press /Menu/Wrapper
expect value RunnerProbe.last "shown 4 5"
press /Menu/Play
expect value RunnerProbe.last "shown"
expect text /Menu/Play "Play now"
expect interactable /Menu/Locked false
press /Root
)");
    ExpectPrinted(outcome,
                  {
                      "not pressed: /Menu/Locked (not interactable)",
                      "not pressed: /Menu/Off (not live)",
                      "error: t.scenario:11: /Root has no Button, nor has its first child",
                  },
                  5, 1);
}

TEST(RunnerTest, OpenedAddressesCountFromTheLastSceneLoad) {
    const Outcome outcome = RunScript(R"(call RunnerProbe.Open "https://example.org/privacy"
expect opened "https://example.org/privacy"
expect opened-containing "privacy"
call RunnerProbe.Open "https://example.org/more"
call RunnerProbe.Load "Probe"
frames 1
expect opened-containing "example"
call RunnerProbe.Open "https://example.org/again"
load Probe
expect opened "https://example.org/again"
)");
    ExpectPrinted(
        outcome,
        {
            "FAIL t.scenario:8: expected an opened address containing \"example\", got nothing opened",
            "FAIL t.scenario:11: expected opened \"https://example.org/again\", got nothing opened",
        },
        2, 2);
}

TEST(RunnerTest, TheProfileAndTheStoreAreWrittenAndChecked) {
    // The profile and the store are two views of the same values: Cash is kept under the key cash
    // and Level under level, and a write through one is read through the other. After store-clear
    // Cash reads as its default 0. A number checked against a stored string is a failed
    // expectation, but a bare word such as maybe is a mistake in the script and gives an error.
    const Outcome outcome = RunScript(R"(profile Cash 250
expect profile Cash 250
expect store cash 250
store level 3
expect profile Level 3
store-string SceneToLoad "MainMenu"
expect store SceneToLoad "MainMenu"
expect store SceneToLoad 5
expect store nothing absent
store-clear
expect store cash absent
expect profile Cash 0
profile Wealth 1
expect store cash maybe
)");
    ExpectPrinted(
        outcome,
        {
            "FAIL t.scenario:9: expected store SceneToLoad 5, got \"MainMenu\"",
            "error: t.scenario:14: unknown profile property \"Wealth\" (known: Level, LevelUnlock, "
            "ParkingLevelUnlock, "
            "SchoolLevelUnlock, HurdleLevelUnlock, Cash, RateUs, Control, Coins, RemoveAds, InappPrefs, "
            "CurrentBus, "
            "BoughtThingsIndex, BusLocked, UnlockAll, Instruction)",
            "error: t.scenario:15: expected an int, a \"quoted string\" or absent, got maybe",
        },
        7, 3);
}

TEST(RunnerTest, FramesAndTimeRunTheEngineClock) {
    // The frame counts follow from the clock. 3 frames, then 1 s in frames of 0.1 s adds 10 and
    // makes 13. At timescale 0.5 a frame covers 0.05 s of game time, so 1 s adds 20 and makes 33.
    // At timescale 0 game time stands still, and run ends after a single frame, which makes 34.
    const Outcome outcome = RunScript(R"(frames 3
expect value RunnerProbe.frames 3
frametime 0.1
run 1
expect value RunnerProbe.frames 13
timescale 0.5
run 1
expect value RunnerProbe.frames 33
timescale 0
run 5
expect value RunnerProbe.frames 34
frametime 0
timescale -1
run -2
frames -1
)");
    ExpectPrinted(outcome,
                  {
                      "error: t.scenario:13: a frame lasts more than 0 seconds, got 0",
                      "error: t.scenario:14: expected a number from 0 up, got -1",
                      "error: t.scenario:15: expected a number from 0 up, got -2",
                      "error: t.scenario:16: expected a count of frames from 0 up, got -1",
                  },
                  4, 4);
}

// What a physics blow-up leaves: from its creation on, its object's position and rotation and its
// own vector and number are not numbers.
class BlownUp : public platform::Component {
public:
    glm::vec3 aim{0};
    float amount = 0;

    static void Describe(platform::TypeBuilder<BlownUp>& t) {
        t.Field("aim", &BlownUp::aim).Field("amount", &BlownUp::amount);
    }

protected:
    void OnCreated() override {
        // A NaN compares false with any number, itself included. A check written as "fail if the
        // difference is above the tolerance" would let it through; the check has to ask whether
        // the difference is within the tolerance.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        aim = glm::vec3(nan);
        amount = nan;
        object().transform().SetPosition(glm::vec3(nan));
        object().transform().SetRotation(glm::quat(nan, nan, nan, nan));
    }
};

// A value that is not a number is no number within any tolerance: every comparison fails.
TEST(RunnerTest, EveryComparisonWithANaNFails) {
    // RunAll is not used here because this run needs another type and another scene, registered
    // and added in the same order: the types first, then the scene when the engine is prepared.
    RegisterTypes();
    platform::Types().Add<BlownUp>("BlownUp");
    scenario::RunOptions options;
    options.prepare = [](platform::Engine& engine) {
        const platform::Status added = engine.library().AddScene(
            "Blown", R"({"objects": [{"name": "Wreck", "components": [{"type": "BlownUp"}]},
                                    {"name": "Witness", "position": [0, 0, -5]}]})");
        if (!added) throw std::runtime_error(added.error());
    };
    // The limits are as generous as they can be, so an ordinary number would pass most of these
    // lines: a tolerance of 1000000, a range of a million either way, and 180, the widest angle
    // between two directions. Facing is tried both ways round, with the broken object once as the
    // one that looks and once as the one looked at.
    const std::vector<std::string> lines = {
        "expect position /Wreck 0 0 0",
        "expect position /Wreck 0 0 0 1000000",
        "expect value /Wreck:BlownUp.aim 0 0 0",
        "expect value /Wreck:BlownUp.amount 0",
        "expect between /Wreck:BlownUp.amount -1000000 1000000",
        "expect rotation /Wreck 0 0 0 180",
        "expect facing /Wreck /Witness 180",
        "expect facing /Witness /Wreck 180",
    };
    std::string script = "load Blown\n";
    for (const std::string& line : lines) script += line + "\n";
    std::ostringstream out;
    const int failures = scenario::RunScenarios({{"t.scenario", script}}, options, out);
    const std::vector<std::string> printed = Lines(out.str());
    ASSERT_EQ(printed.size(), lines.size() + 1);
    // lines[0] is the script's second line, after the load, so entry i is reported at line i + 2.
    // Each check must give a FAIL line; an error line would mean that it was never compared.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(printed[i].rfind("FAIL t.scenario:" + std::to_string(i + 2) + ": expected ", 0), 0u)
            << lines[i] << "\n"
            << printed[i];
    EXPECT_EQ(printed.back(), "0 passed, " + std::to_string(lines.size()) + " failed");
    EXPECT_EQ(failures, static_cast<int>(lines.size()));
}

// Every limit of the clock is refused as a script error, past it by a little or by far, and the
// run goes on; at the limits themselves the clock runs.
TEST(RunnerTest, FramesAndTimePastTheirLimitsAreRefused) {
    // The limits work together. 0.05 s at timescale 1201 would make a frame of 60.05 s, just over
    // 60, while 0.25 s at 240 makes exactly 60 and is allowed. 1 s in frames of 1e-9 s would take
    // 1000000000 frames. Refused lines run no frames: 600 s in frames of 60 s gives 10, the run at
    // timescale 0 gives 1, and "frames 2" ends at 13.
    const Outcome outcome = RunScript(R"(frames 10000001
frames 9223372036854775807
run 86401
run 1e300
frametime 61
frametime 0.05
timescale 1201
frametime 1e-9
run 1
frametime 60
run 600
timescale 0
run 86400
expect value RunnerProbe.frames 11
timescale 1
frametime 0.25
timescale 240
frames 2
expect value RunnerProbe.frames 13
)");
    ExpectPrinted(outcome,
                  {
                      "error: t.scenario:2: one line runs at most 10000000 frames, got 10000001",
                      "error: t.scenario:3: one line runs at most 10000000 frames, got 9223372036854775807",
                      "error: t.scenario:4: one line runs at most 86400 s (a day of game time), got 86401",
                      "error: t.scenario:5: one line runs at most 86400 s (a day of game time), got 1e300",
                      "error: t.scenario:6: a frame covers at most 60 s of game time; frametime 61 at "
                      "timescale 1 makes "
                      "it longer",
                      "error: t.scenario:8: a frame covers at most 60 s of game time; timescale 1201 with "
                      "frametime 0.05 "
                      "makes it longer",
                      "error: t.scenario:10: 1 s in frames of 1e-09 s takes more than 10000000 frames, the "
                      "most one line "
                      "runs",
                  },
                  2, 7);
}

TEST(RunnerTest, EveryScenarioHasAFreshEngineStoreAndStatics) {
    // The second scenario loads nothing on purpose. It finds no value under left, the counter back
    // at 0 and no scene, so nothing that the first one stored, set or loaded has come through.
    const Outcome outcome = RunAll({
        {"one.scenario",
         "load Probe\nstore left 1\nset RunnerProbe.counter 5\nexpect value RunnerProbe.counter 5\n"},
        {"two.scenario",
         "expect store left absent\nexpect value RunnerProbe.counter 0\nexpect scene Probe\n"},
    });
    ExpectPrinted(outcome, {"FAIL two.scenario:3: expected scene Probe, got scene (none)"}, 3, 1);
}

TEST(RunnerTest, VerboseEchoesEachCommandAndEachNewLogLine) {
    // The echo shows a command without its comment and skips blank lines, and a new log line
    // follows the command that caused it. log-clear does not bring old lines back. The load that
    // RunScript adds is echoed as well, and with no expect in the script the summary stays at 0
    // passed.
    const Outcome outcome =
        RunScript("call RunnerProbe.Announce \"once\"  # a comment\nlog-clear\n\nframes 1\n", true);
    const std::vector<std::string> expected = {"> load Probe",        "> call RunnerProbe.Announce \"once\"",
                                               "log: announced once", "> log-clear",
                                               "> frames 1",          "0 passed, 0 failed"};
    EXPECT_EQ(outcome.lines, expected);
    EXPECT_EQ(outcome.failures, 0);
}

TEST(RunnerTest, PrintDumpsAnObjectAFieldTheProfileAndTheLog) {
    // What follows print decides the layout: an object path gives its state, components and
    // children, and a member path gives a single value. The cash written through the store comes
    // back as the profile's Cash, and properties never written show their defaults.
    const Outcome outcome = RunScript(R"(print /Menu/Play
print @RunnerProbe.target
print RunnerProbe.legs[0].speed
call RunnerProbe.Announce "x"
print log
store cash 250
print profile
)");
    const std::vector<std::string> expected = {
        "/Menu/Play: tag Untagged, active, live, at (0, 0, 0)",
        "  Button: interactable true",
        "    onClick: 1 entry",
        "      [0] object /Root, component \"RunnerProbe\", operation \"Show\", args ()",
        "  children: Label",
        "/Root/Child: tag Untagged, active, live, at (1, 2, 3)",
        "  children: Grandchild",
        "RunnerProbe.legs[0].speed = 1.5",
        "log, 1 line since the last log-clear:",
        "  announced x",
        // Every property under its profile name, read from the store's own keys.
        "profile:",
        "  Level 1",
        "  LevelUnlock 1",
        "  ParkingLevelUnlock 1",
        "  SchoolLevelUnlock 1",
        "  HurdleLevelUnlock 1",
        "  Cash 250",
        "  RateUs 1",
        "  Control 1",
        "  Coins 0",
        "  RemoveAds 0",
        "  InappPrefs 0",
        "  CurrentBus 0",
        "  BoughtThingsIndex 0",
        "  BusLocked 0",
        "  UnlockAll 0",
        "  Instruction 0",
    };
    EXPECT_EQ(outcome.Report(), expected);
}

TEST(RunnerTest, PrintLaysOutRecordsFieldByFieldAndListsEntryByEntry) {
    // No frame has run since the load, so frames is 0 while enables is already 1. The five stops
    // of the first leg do not fit on its line and get one line each, while the two of the second
    // stay in brackets. Changing a field or the scene's legs changes these lines.
    const Outcome outcome = RunScript(R"(set RunnerProbe.counter 3
print /Root:RunnerProbe
print RunnerProbe.legs[1]
print RunnerProbe.legs[1].stops
print RunnerProbe.legs[0].delays
print /Menu/Play:Button.onClick
)");
    const std::vector<std::string> expected = {
        // A record's one-line fields share its line; a list too long for one line goes below.
        "/Root:RunnerProbe: last \"\", frames 0, enables 1, leaveTo \"\", target /Root/Child",
        "  legs: 2 entries",
        "    [0] delays (1, 2), point /Root, speed 1.5",
        "      stops: 5 entries",
        "        [0] /Coins/A",
        "        [1] /Coins/B",
        "        [2] /Coins/Hidden",
        "        [3] /Root/Child/Grandchild",
        "        [4] /Menu/Play",
        "    [1] delays (3), point /Root/Child, speed 0, stops (/Root, none)",
        "  statics: counter 3, Instance /Root",
        "RunnerProbe.legs[1]: delays (3), point /Root/Child, speed 0, stops (/Root, none)",
        "RunnerProbe.legs[1].stops = (/Root, none)",
        "RunnerProbe.legs[0].delays = (1, 2)",
        "/Menu/Play:Button.onClick: 1 entry",
        "  [0] object /Root, component \"RunnerProbe\", operation \"Show\", args ()",
    };
    EXPECT_EQ(outcome.Report(), expected);
}

TEST(RunnerTest, PrintOfAComponentMarksItDisabledAndShowsASoundsPlaysAndTheStaticsOfATypeNotLive) {
    // The sound is disabled, yet both calls to Play are counted. After the load of Empty, the
    // probe has no instance to show, but its statics are still printed with counter 3, since a
    // load does not begin a new run. Canvas has no statics, so it gets one line.
    const Outcome outcome = RunScript(R"(set RunnerProbe.counter 3
call /Horn:SoundSource.Play
call /Horn:SoundSource.Play
print /Horn
print /Horn:SoundSource
load Empty
print RunnerProbe
print Canvas
)");
    const std::vector<std::string> expected = {
        "/Horn: tag Untagged, active, live, at (0, 0, 0)",
        "  SoundSource (disabled): clip \"beep\" (plays 2)",
        "/Horn:SoundSource (disabled): clip \"beep\" (plays 2)",
        // The static still holds the component of the scene that is gone: it names no object.
        "RunnerProbe: no live instance",
        "  statics: counter 3, Instance none",
        "Canvas: no live instance",
    };
    EXPECT_EQ(outcome.Report(), expected);
}

TEST(RunnerTest, ActivateAndEnableSwitchObjectsAndComponentsAndTheirHandlersRunAtOnce) {
    // While /Root is off, the probe must be named by its path, because the bare type name finds
    // only live instances. Disabling just the component keeps it live, so RunnerProbe.frames can
    // still be read then. frames goes 1, stays 1 while the object is off, reaches 2 and stays
    // there while the component is disabled. Once Hidden is switched on it becomes #Coin[2], which
    // is how the script switches it off again.
    const Outcome outcome = RunScript(R"(frames 1
expect value RunnerProbe.enables 1
activate /Root false
expect active /Root false
expect live /Root/Child false
frames 2
expect value /Root:RunnerProbe.frames 1
activate /Root true
expect value RunnerProbe.enables 2
frames 1
expect value RunnerProbe.frames 2
enable /Root:RunnerProbe false
expect enabled /Root:RunnerProbe false
frames 3
expect value RunnerProbe.frames 2
enable RunnerProbe true
expect value RunnerProbe.enables 3
enable RunnerProbe true
expect value RunnerProbe.enables 3
activate /Coins/Hidden true
expect count Coin 3
activate #Coin[2] false
expect count Coin 2
)");
    ExpectPrinted(outcome, {}, 12, 0);
}

TEST(RunnerTest, ASwitchWhoseHandlerLoadsAnotherSceneLeavesTheRunWhole) {
    // The load game code asks for lands at the end of the next frame, with the run intact.
    const Outcome outcome = RunScript(R"(set RunnerProbe.leaveTo "Empty"
activate /Root false
expect scene Probe
frames 1
expect scene Empty
load Probe
set RunnerProbe.leaveTo "Empty"
enable RunnerProbe false
frames 1
expect scene Empty
)");
    ExpectPrinted(outcome, {}, 3, 0);
}

TEST(RunnerTest, ActivateAndEnableRefuseWhatTheyCannotSwitch) {
    // activate takes an object and enable a component, so /Root alone is refused for enable. With
    // a colon, the part before it must be an object path, which rules out RunnerProbe:Shape. A
    // bare type name is accepted but needs a live instance, and after the load of Empty there is
    // none.
    const Outcome outcome = RunScript(R"(activate /Root maybe
activate /Root
enable /Root true
enable /Root:Text false
enable RunnerProbe:Shape true
load Empty
enable RunnerProbe false
)");
    ExpectPrinted(
        outcome,
        {
            "error: t.scenario:2: expected true or false, got \"maybe\"",
            "error: t.scenario:3: usage: activate PATH true|false",
            "error: t.scenario:4: \"/Root\" names an object; name one of its components as PATH:Type",
            "error: t.scenario:5: /Root has no Text component (it has RunnerProbe)",
            "error: t.scenario:6: not an object path: \"RunnerProbe\" (paths start with /, @ or #)",
            "error: t.scenario:8: no live RunnerProbe in the scene",
        },
        0, 6);
}

// A script line that names something unknown, and the error it prints.
struct UnknownNameCase {
    const char* line;
    // The text after "error: t.scenario:2: ", which the test adds itself because each case is the
    // one line after the load.
    const char* error;
};

TEST(RunnerTest, AnUnknownNameIsAnsweredWithTheNearestKnownOneOrTheShortListOfThem) {
    // A name close to a known one gets a single suggestion: "lst" leads to "last" and "sped" to
    // "speed". If nothing is close, as with "pace" or "Gold", the known names are listed, inactive
    // children included. An unknown type with no near match gets neither. An operation used as a
    // field is recognised and answered with how to run it.
    const std::vector<UnknownNameCase> cases = {
        {"expect value RunnerProb.last \"\"",
         "unknown component type \"RunnerProb\" (did you mean \"RunnerProbe\"?)"},
        {"expect value Nobody.last \"\"", "unknown component type \"Nobody\""},
        {"expect value RunnerProbe.lst \"\"",
         "RunnerProbe has no field or static \"lst\" (did you mean \"last\"?)"},
        {"expect value RunnerProbe.legs[0].sped 1",
         "Leg has no field \"sped\" (in RunnerProbe.legs[0]) (did you mean \"speed\"?)"},
        {"expect value RunnerProbe.legs[0].pace 1",
         "Leg has no field \"pace\" (in RunnerProbe.legs[0]) (known: delays, point, speed, stops)"},
        {"expect value RunnerProbe.Show 1",
         "RunnerProbe has no field or static \"Show\": it is an operation, run with call"},
        {"expect value /Horn:SoundSource.plays 0",
         "SoundSource has no field or static \"plays\": it is an operation; a sound's play count is checked "
         "with "
         "expect plays PATH N"},
        {"call RunnerProbe.Shw", "RunnerProbe has no operation \"Shw\" (did you mean \"Show\"?)"},
        {"profile Cassh 1", "unknown profile property \"Cassh\" (did you mean \"Cash\"?)"},
        {"expect text /Root/Chld \"\"",
         "no object at \"/Root/Chld\": /Root has no child \"Chld\" (did you mean \"Child\"?)"},
        {"expect text /Coins/Gold \"\"",
         "no object at \"/Coins/Gold\": /Coins has no child \"Gold\" (known: A, B, Hidden)"},
        {"expect text /Rot \"\"", "no object at \"/Rot\": no root object \"Rot\" (did you mean \"Root\"?)"},
        {"expect text @RunnerProbe.target/Grandchld \"\"",
         "/Root/Child has no child \"Grandchld\" (did you mean \"Grandchild\"?)"},
        {"lod Probe", "unknown command \"lod\" (did you mean \"load\"?)"},
        {"expect txt /Root \"\"", "unknown expectation \"txt\" (did you mean \"text\"?)"},
    };
    for (const UnknownNameCase& c : cases) {
        const Outcome outcome = RunScript(c.line);
        ExpectPrinted(outcome, {std::string("error: t.scenario:2: ") + c.error}, 0, 1);
    }
}

TEST(RunnerTest, AFileThatCannotBeReadIsOneFailure) {
    RegisterTypes();
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    // The process id keeps test processes that run side by side from writing and removing each
    // other's file.
    const std::filesystem::path good =
        dir / ("citybus-runner-test-" + std::to_string(::getpid()) + ".scenario");
    // The stream is a temporary, so it is closed and its text written out at the end of this
    // statement, before the runner opens the file. An empty scene name is what a scenario sees
    // before it loads anything, so this line passes.
    std::ofstream(good) << "expect scene \"\"\n";
    std::ostringstream out;
    // The default options add no scenes, which is enough here because the script loads none. The
    // missing file comes second and adds one failure beside the pass of the first.
    const int failures = scenario::RunScenarioFiles({good, dir / "no-such-file.scenario"}, {}, out);
    std::filesystem::remove(good);
    const std::vector<std::string> expected = {
        "error: " + (dir / "no-such-file.scenario").string() + ": cannot be read", "1 passed, 1 failed"};
    EXPECT_EQ(Lines(out.str()), expected);
    EXPECT_EQ(failures, 1);
}

TEST(RunnerTest, APathThatIsNotARegularFileIsOneFailureEach) {
    RegisterTypes();
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    std::ostringstream out;
    // Both paths exist, so looking for existence alone would not catch them. Each is refused with
    // its own reason and counted once, and the run still ends with its summary line.
    const int failures = scenario::RunScenarioFiles({dir, "/dev/null"}, {}, out);
    const std::vector<std::string> expected = {
        "error: " + dir.string() + ": cannot be read: it is a directory",
        "error: /dev/null: cannot be read: it is not a regular file", "0 passed, 2 failed"};
    EXPECT_EQ(Lines(out.str()), expected);
    EXPECT_EQ(failures, 2);
}

}  // namespace
