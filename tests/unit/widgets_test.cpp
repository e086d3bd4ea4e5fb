// The engine's own components: the image fill rule, button presses and their bindings, animator
// states, sound plays and material offsets.

#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "physics/collider.h"
#include "setup/game_setup.h"
#include "ui/touch_area.h"

namespace {

using platform::Engine;
using platform::Value;

// Notes every call a button binding makes to it, in order.
class CallRecorder : public platform::Component {
public:
    // Public so that tests can read it straight from the component. Each loaded scene carries its
    // own recorder, so the list starts empty after a Load and keeps growing until the next one.
    std::vector<std::string> calls;

    void Note(std::string word) { calls.push_back(word); }
    // Takes an int and a float so that one binding shows both kinds of argument arriving. With 3
    // and 0.5 it records "Pair 3 0.5".
    void Pair(int number, float amount) {
        calls.push_back("Pair " + std::to_string(number) + " " + platform::FormatNumber(amount));
    }
    // The message given here has to come out unchanged at the end of the error line that the press
    // logs for the binding.
    void Fail() { throw platform::GameError("broken on purpose"); }

    // Only what is registered here can be named as an "operation" in scene data; a binding to any
    // other name, such as "Shout", has to fail. Changing a name here breaks the JSON bindings
    // below, which the compiler doesn't check.
    static void Describe(platform::TypeBuilder<CallRecorder>& t) {
        t.Operation("Note", &CallRecorder::Note)
            .Operation("Pair", &CallRecorder::Pair)
            .Operation("Fail", &CallRecorder::Fail);
    }
};

// The tests share one pattern: load a scene, note how many log lines exist, act, then compare the
// recorder's calls and the new log lines. References from Get belong to the scene loaded at that
// moment, so they are fetched again after each Load.
class WidgetsTest : public ::testing::Test {
protected:
    // Runs anew for each test, as gtest builds a fresh fixture every time, so the game set-up and
    // the type registration are repeated within one process. The recorder type has to be known
    // before any scene that names it is loaded.
    WidgetsTest() {
        SetUpGame();
        platform::Types().Add<CallRecorder>("CallRecorder");
        engine_ = std::make_unique<Engine>();
    }

    // Load a scene of the given objects as the only scene, then run a frame.
    void Load(const std::string& objects) {
        // Tests that load in a loop add the scene under the same name again, and expect that to
        // succeed and the new objects to be the ones loaded.
        ASSERT_TRUE(engine_->library().AddScene("Widgets", R"({"objects": )" + objects + "}").ok());
        ASSERT_TRUE(engine_->LoadScene("Widgets").ok());
        engine_->RunFrame();
    }

    // A screen with a button whose onClick is the given list, and a target carrying a recorder.
    void LoadButton(const std::string& on_click) {
        // The given text is pasted in as raw JSON, so it must be a complete list with its
        // brackets, "[]" for no bindings. /Plain has no components: bindings use it as an object
        // that lacks the recorder, or as one that can be destroyed.
        Load(R"([{"name": "Screen", "children": [
                   {"name": "Go", "components": [{"type": "Button", "onClick": )" +
             on_click + R"(}]}]},
                 {"name": "Target", "components": [{"type": "CallRecorder"}]},
                 {"name": "Plain"}])");
    }

    // Returns a reference, so it can't use ASSERT_*, which needs a void function. It throws
    // instead, and gtest reports the exception as a failure of the running test.
    template <typename T>
    T& Get(const std::string& path) {
        platform::SceneObject* o = engine_->Find(path);
        if (!o || !o->Get<T>()) throw std::runtime_error("nothing of that type at " + path);
        return *o->Get<T>();
    }
    // Looks the button up on each call, so it is right after a reload too. The lookup also has to
    // find a button on an inactive object, which the refused presses below rely on.
    platform::Button& button() { return Get<platform::Button>("/Screen/Go"); }
    std::vector<std::string>& calls() { return Get<CallRecorder>("/Target").calls; }

    // Pass the value of Written() taken before the action. With 4 lines written before and 5
    // after, the loop returns just LineAt(4).
    std::vector<std::string> NewLogLines(std::size_t since) const {
        std::vector<std::string> lines;
        for (std::size_t i = since; i < engine_->log().Written(); ++i)
            lines.push_back(engine_->log().LineAt(i));
        return lines;
    }

    // Made in the constructor after the types are registered, and destroyed with the fixture, so
    // no log line or scene passes from one test to the next.
    std::unique_ptr<Engine> engine_;
};

// --- Image fill amount ---

struct FillCase {
    // The value handed to the image, which may lie outside the range, and below it the value that
    // must be read back.
    float given;
    float kept;
};
// Both limits appear as inputs and must stay as they are, as must 0.25 between them. The huge
// values check that the limiting holds far outside the range.
const FillCase kFillCases[] = {{-0.5f, 0}, {0, 0},     {0.25f, 0.25f}, {1, 1},
                               {1.5f, 1},  {1e30f, 1}, {-1e30f, 0}};

TEST_F(WidgetsTest, FillAmountFromSceneDataIsKeptWithinZeroAndOne) {
    for (const FillCase& c : kFillCases) {
        SCOPED_TRACE(c.given);
        // std::to_string writes fixed notation, so -0.5 becomes "-0.500000" and 1e30 a long row of
        // digits without an exponent. Both are valid JSON numbers.
        Load(R"([{"name": "Bar", "components": [{"type": "Image", "fillAmount": )" + std::to_string(c.given) +
             "}]}]");
        EXPECT_FLOAT_EQ(Get<platform::Image>("/Bar").fillAmount(), c.kept);
    }
}

TEST_F(WidgetsTest, FillAmountSetByCodeScriptOrOperationIsKeptWithinZeroAndOne) {
    Load(R"([{"name": "Bar", "components": [{"type": "Image"}]}])");
    platform::Image& image = Get<platform::Image>("/Bar");
    EXPECT_FLOAT_EQ(image.fillAmount(), 1) << "a new image is drawn whole";
    // The registered field is the way in for scripts. Its type reads and writes through an address
    // inside the image, so the limits have to hold without a call to SetFillAmount here.
    const platform::FieldInfo* field = image.type().FindField("fillAmount");
    ASSERT_NE(field, nullptr);

    std::vector<FillCase> cases(std::begin(kFillCases), std::end(kFillCases));
    // NaN compares false with everything, so a plain clamp by comparisons can let it through; here
    // it must end as 0. It is added only in this test because JSON has no way to write it.
    cases.push_back({std::nanf(""), 0});
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.given);
        // Before each of the three ways the amount goes back to 0.5, which no case expects as its
        // result. Without that, a way that did nothing could pass on the value the previous one
        // left.
        image.SetFillAmount(0.5f);
        image.SetFillAmount(c.given);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.kept) << "code";

        image.SetFillAmount(0.5f);
        // Write returns an error text, which is empty when the value was taken. A value out of
        // range is no error: 1.5 is accepted and kept as 1.
        ASSERT_EQ(field->type->Write(field->address(image), Value(c.given)), "");
        EXPECT_FLOAT_EQ(image.fillAmount(), c.kept) << "script";
        EXPECT_TRUE(field->type->Read(field->address(image)).Matches(Value(c.kept), 1e-6))
            << "script reads it back";

        image.SetFillAmount(0.5f);
        ASSERT_TRUE(engine_->CallOperation(image, "SetFillAmount", {Value(c.given)}).ok());
        EXPECT_FLOAT_EQ(image.fillAmount(), c.kept) << "operation";
    }
    // A script writes whole numbers too, and nothing that is not a number.
    ASSERT_EQ(field->type->Write(field->address(image), Value(3)), "");
    // The 3 just written is limited to 1, as a fraction would be.
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);
    // A refused write gives a reason and leaves the amount alone, so it is still the 1 from the
    // write before.
    EXPECT_NE(field->type->Write(field->address(image), Value("full")), "");
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);
}

TEST_F(WidgetsTest, FillAmountOfTheWrongKindFailsTheScene) {
    // Adding the scene succeeds although the field holds a string: the kind of a field's value is
    // checked when the scene is loaded, not when it is added.
    ASSERT_TRUE(
        engine_->library()
            .AddScene(
                "Bad",
                R"({"objects": [{"name": "Bar", "components": [{"type": "Image", "fillAmount": "full"}]}]})")
            .ok());
    platform::Status s = engine_->LoadScene("Bad");
    ASSERT_FALSE(s.ok());
    // The message leads from the scene through the object's path to the component's field, so that
    // a mistake in the data can be found from the text alone.
    EXPECT_NE(s.error().find("Bad: /Bar: Image.fillAmount: expected a number, got a string"),
              std::string::npos)
        << s.error();
}

// --- Buttons ---

TEST_F(WidgetsTest, APressCallsTheBindingsInOrderWithTheirArguments) {
    // The two Note calls stand around Pair so that a change of order shows in the recorded list.
    LoadButton(R"([{"object": "/Target", "component": "CallRecorder", "operation": "Note", "args": ["first"]},
                   {"object": "/Target", "component": "CallRecorder", "operation": "Pair", "args": [3, 0.5]},
                   {"object": "/Target", "component": "CallRecorder", "operation": "Note", "args": ["last"]}])");
    const std::size_t lines = engine_->log().Written();
    // Press returns the reason it was refused, or an empty string when it went ahead.
    EXPECT_EQ(button().Press(), "");
    EXPECT_EQ(calls(), (std::vector<std::string>{"first", "Pair 3 0.5", "last"}));
    // A script presses through the registered operation, the same way.
    ASSERT_TRUE(engine_->CallOperation(button(), "Press", {}).ok());
    // Three calls from the direct press and three more from the operation.
    EXPECT_EQ(calls().size(), 6u);
    EXPECT_EQ(NewLogLines(lines), std::vector<std::string>{});
}

TEST_F(WidgetsTest, APressThatCannotHappenDoesNothingAndSaysWhy) {
    struct Case {
        const char* what;
        // A plain function pointer, which works because the lambdas capture nothing. They find the
        // objects by path in the engine they are given, since the scene is loaded only after the
        // table is built.
        void (*prepare)(Engine&);
        const char* reason;
    };
    const Case cases[] = {
        {"button's object inactive", [](Engine& e) { e.Find("/Screen/Go")->SetActive(false); }, "not live"},
        {"a parent inactive", [](Engine& e) { e.Find("/Screen")->SetActive(false); }, "not live"},
        {"not interactable",
         [](Engine& e) { e.Find("/Screen/Go")->Get<platform::Button>()->interactable = false; },
         "not interactable"},
        {"button component disabled",
         [](Engine& e) { e.Find("/Screen/Go")->Get<platform::Button>()->SetEnabled(false); }, "disabled"},
        {"inactive and not interactable",
         [](Engine& e) {
             // Both reasons apply here, and the expected one is "not live": whether the button is
             // live is settled before interactable is looked at.
             e.Find("/Screen/Go")->SetActive(false);
             e.Find("/Screen/Go")->Get<platform::Button>()->interactable = false;
         },
         "not live"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadButton(
            R"([{"object": "/Target", "component": "CallRecorder", "operation": "Note", "args": ["pressed"]}])");
        // No frame runs between the change and the press, so switching off an object or a
        // component has to count at once.
        c.prepare(*engine_);
        // Counted after the preparation so that only lines from the press itself are compared. A
        // refused press tells its caller why and logs nothing.
        const std::size_t lines = engine_->log().Written();
        EXPECT_EQ(button().Press(), c.reason);
        EXPECT_TRUE(calls().empty());
        EXPECT_EQ(NewLogLines(lines), std::vector<std::string>{});
    }
}

// --- Touch areas ---

TEST_F(WidgetsTest, ATouchAreaCallsOnPressDownAndOnReleaseAndAReleaseAlwaysEndsTheHold) {
    struct Case {
        const char* what;
        void (*between)(Engine&);  // what happens while the first pointer is down
        // An empty string means the second press down is accepted.
        const char* againRefused;  // why a second press down is refused, if it is
        std::vector<std::string> calls;
    };
    // With nothing in between, press, release, press, release gives down, up, down, up. In the
    // other two cases the first release still records "up" although the area is off, the second
    // press down is refused and records nothing, and the last release records "up" even though no
    // accepted press came before it.
    const Case cases[] = {
        {"nothing", [](Engine&) {}, "", {"down", "up", "down", "up"}},
        {"switched off while held",
         [](Engine& e) { e.Find("/Screen/Area")->SetActive(false); },
         "not live",
         {"down", "up", "up"}},
        {"area disabled while held",
         [](Engine& e) { e.Find("/Screen/Area")->Get<platform::TouchArea>()->SetEnabled(false); },
         "disabled",
         {"down", "up", "up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(R"([{"name": "Screen", "children": [{"name": "Area", "components": [{"type": "TouchArea",
          "onPressDown": [{"object": "/Target", "component": "CallRecorder", "operation": "Note", "args": ["down"]}],
          "onRelease": [{"object": "/Target", "component": "CallRecorder", "operation": "Note", "args": ["up"]}]
                 }]}]},
                 {"name": "Target", "components": [{"type": "CallRecorder"}]}])");
        // Taken after Load, because each case replaces the scene and with it the area.
        auto& area = Get<platform::TouchArea>("/Screen/Area");
        const std::size_t lines = engine_->log().Written();
        // A script reaches both through the registered operations, as code does directly.
        ASSERT_TRUE(engine_->CallOperation(area, "PressDown", {}).ok());
        c.between(*engine_);
        EXPECT_EQ(area.Release(), "") << "a release ends what the press down began";
        EXPECT_EQ(area.PressDown(), c.againRefused);
        ASSERT_TRUE(engine_->CallOperation(area, "Release", {}).ok());
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(NewLogLines(lines), std::vector<std::string>{});
    }
}

TEST_F(WidgetsTest, ATouchAreaWhoseBindingComesBackToItIsRefusedWithOneLine) {
    Load(R"([{"name": "Area", "components": [{"type": "TouchArea",
               "onPressDown": [{"object": "/Area", "component": "TouchArea", "operation": "PressDown", "args": []}]}]}])");
    const std::size_t lines = engine_->log().Written();
    // The outer press down succeeds and returns an empty string. The inner one, made by its own
    // binding, is refused, and that refusal comes out as the one log line.
    EXPECT_EQ(Get<platform::TouchArea>("/Area").PressDown(), "");
    const std::vector<std::string> logged = NewLogLines(lines);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("TouchArea on /Area is already being held"), std::string::npos) << logged[0];
}

TEST_F(WidgetsTest, AButtonWhoseSceneIsGoneIsNotLive) {
    LoadButton(
        R"([{"object": "/Target", "component": "CallRecorder", "operation": "Note", "args": ["pressed"]}])");
    // Shared ownership keeps the component in memory after its scene has been replaced, so Press
    // can still be called on it and has to notice by itself that it is no longer live.
    std::shared_ptr<platform::Button> held = engine_->Find("/Screen/Go")->GetShared<platform::Button>();
    Load(R"([{"name": "Elsewhere"}])");
    EXPECT_EQ(held->Press(), "not live");
}

TEST_F(WidgetsTest, AFailingBindingLogsOneLineAndTheNextStillRuns) {
    struct Case {
        const char* what;
        const char* binding;
        const char* line;  // the whole error line
    };
    // Each expected line names the button and its path, then the binding as component and
    // operation as written in the data, then the reason. The string "3" isn't turned into a number
    // for an int parameter, and a call with no arguments doesn't fit Note, which takes one.
    const Case cases[] = {
        {"missing component",
         R"({"object": "/Plain", "component": "CallRecorder", "operation": "Note", "args": ["x"]})",
         "error: Button on /Screen/Go, click binding CallRecorder.Note: no CallRecorder component on /Plain"},
        {"unknown component type",
         R"({"object": "/Target", "component": "Recorder", "operation": "Note", "args": ["x"]})",
         "error: Button on /Screen/Go, click binding Recorder.Note: there is no component type \"Recorder\""},
        {"no object", R"({"object": null, "component": "CallRecorder", "operation": "Note", "args": ["x"]})",
         "error: Button on /Screen/Go, click binding CallRecorder.Note: Button.onClick[0].object names no "
         "scene "
         "object (unset, or it has left the scene)"},
        {"unknown operation",
         R"({"object": "/Target", "component": "CallRecorder", "operation": "Shout", "args": []})",
         "error: Button on /Screen/Go, click binding CallRecorder.Shout: CallRecorder has no operation "
         "\"Shout\""},
        {"wrong number of arguments",
         R"({"object": "/Target", "component": "CallRecorder", "operation": "Note", "args": []})",
         "error: Button on /Screen/Go, click binding CallRecorder.Note: CallRecorder.Note takes no 0 "
         "arguments"},
        {"wrong kind of argument",
         R"({"object": "/Target", "component": "CallRecorder", "operation": "Pair", "args": ["3", 1]})",
         "error: Button on /Screen/Go, click binding CallRecorder.Pair: expected an int argument, got \"3\""},
        {"operation fails",
         R"({"object": "/Target", "component": "CallRecorder", "operation": "Fail", "args": []})",
         "error: Button on /Screen/Go, click binding CallRecorder.Fail: broken on purpose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The failing binding comes first and a good one second, so "after" in the recorder proves
        // that the list was carried on with.
        LoadButton(
            std::string("[") + c.binding +
            R"(, {"object": "/Target", "component": "CallRecorder", "operation": "Note", "args": ["after"]}])");
        const std::size_t lines = engine_->log().Written();
        // A failing binding doesn't make the press a refused one: the result stays empty and the
        // failure is found only in the log.
        EXPECT_EQ(button().Press(), "");
        EXPECT_EQ(NewLogLines(lines), std::vector<std::string>{c.line});
        EXPECT_EQ(calls(), std::vector<std::string>{"after"});
    }
}

TEST_F(WidgetsTest, ABindingToAnObjectThatHasLeftLogsOneLine) {
    LoadButton(R"([{"object": "/Plain", "component": "CallRecorder", "operation": "Note", "args": ["x"]},
                   {"object": "/Target", "component": "CallRecorder", "operation": "Note", "args": ["after"]}])");
    // The binding was loaded with a real object. After Destroy and a frame it names none, and must
    // give the same message as a binding whose object was null from the start.
    engine_->Find("/Plain")->Destroy();
    engine_->RunFrame();
    const std::size_t lines = engine_->log().Written();
    EXPECT_EQ(button().Press(), "");
    // ASSERT rather than EXPECT, because the next statement reads element 0.
    ASSERT_EQ(NewLogLines(lines).size(), 1u);
    EXPECT_NE(NewLogLines(lines)[0].find("Button.onClick[0].object names no scene object"),
              std::string::npos);
    EXPECT_EQ(calls(), std::vector<std::string>{"after"});
}

// A press its own bindings come back to would press again until the stack ran out: it is refused
// with one line, the other bindings still run, and the button presses as before afterwards.
TEST_F(WidgetsTest, APressThatComesBackToItselfIsRefusedWithOneLine) {
    // Ends inside the quoted argument on purpose. A case completes it with its word and the
    // closing brackets, so go"]}] ends the string, the argument list, the binding and the whole
    // list.
    const std::string note =
        R"({"object": "/Target", "component": "CallRecorder", "operation": "Note", "args": [")";
    const auto press = [](const char* path) {
        return std::string(R"({"object": ")") + path +
               R"(", "component": "Button", "operation": "Press", "args": []})";
    };
    struct Case {
        const char* what;
        std::string go_clicks;     // /Screen/Go's bindings
        std::string other_clicks;  // /Screen/Other's bindings
        std::string line;
        std::vector<std::string> calls;
    };
    // In the second case Go presses Other, whose first binding presses Go again and is refused.
    // Other then goes on to its note, and only when it returns does Go reach its own, so the order
    // is "other", "go". The error line names Other's binding, since that is where the refused
    // press was made.
    const std::vector<Case> cases = {
        {"a binding presses its own button",
         "[" + press("/Screen/Go") + "," + note + R"(go"]}])",
         "[]",
         "error: Button on /Screen/Go, click binding Button.Press: Button on /Screen/Go is already being "
         "pressed: its click bindings came back to it",
         {"go"}},
        {"two buttons press each other",
         "[" + press("/Screen/Other") + "," + note + R"(go"]}])",
         "[" + press("/Screen/Go") + "," + note + R"(other"]}])",
         "error: Button on /Screen/Other, click binding Button.Press: Button on /Screen/Go is already being "
         "pressed: its click bindings came back to it",
         {"other", "go"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(R"([{"name": "Screen", "children": [
                   {"name": "Go", "components": [{"type": "Button", "onClick": )" +
             c.go_clicks + R"(}]},
                   {"name": "Other", "components": [{"type": "Button", "onClick": )" +
             c.other_clicks + R"(}]}]},
                 {"name": "Target", "components": [{"type": "CallRecorder"}]}])");
        // The second round proves that the mark of a press under way is taken off when the press
        // ends; if it stayed, the button would refuse from then on.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("press " + std::to_string(round + 1));
            // Both rounds use the same scene and recorder, so the first round's calls have to go
            // before the second is compared.
            calls().clear();
            const std::size_t lines = engine_->log().Written();
            EXPECT_EQ(button().Press(), "");
            EXPECT_EQ(NewLogLines(lines), std::vector<std::string>{c.line});
            EXPECT_EQ(calls(), c.calls);
        }
    }
}

TEST_F(WidgetsTest, AButtonCopiedFromATemplateCallsIntoItsCopy) {
    // The binding's path is written for the template's own tree. Copying has to redirect it to the
    // Counter inside the copy.
    ASSERT_TRUE(engine_->library()
                    .AddTemplate("Popup", R"({"objects": [{"name": "Popup", "children": [
                       {"name": "Close", "components": [{"type": "Button", "onClick": [
                         {"object": "/Popup/Counter", "component": "CallRecorder", "operation": "Note", "args": ["closed"]}]}]},
                       {"name": "Counter", "components": [{"type": "CallRecorder"}]}]}]})")
                    .ok());
    Load("[]");
    auto popup = engine_->library().Template("Popup");
    ASSERT_TRUE(popup.ok()) << popup.error();
    platform::SceneObject& copy = engine_->Copy(popup.value());
    // Pressed right after copying, without a frame in between, so a copy has to be live at once.
    EXPECT_EQ(copy.FindChild("Close")->Get<platform::Button>()->Press(), "");
    EXPECT_EQ(copy.FindChild("Counter")->Get<CallRecorder>()->calls, std::vector<std::string>{"closed"});
    // The prototype's own recorder must stay empty: a binding that still pointed into the template
    // would leave "closed" here instead of in the copy.
    EXPECT_TRUE(popup.value().prototype()->FindChild("Counter")->Get<CallRecorder>()->calls.empty());
}

// --- Animator, sound, material ---

TEST_F(WidgetsTest, AnAnimatorRemembersTheStateItPlays) {
    Load(R"([{"name": "Walker", "components": [{"type": "Animator", "state": "Idle"}]}])");
    platform::Animator& animator = Get<platform::Animator>("/Walker");
    EXPECT_EQ(animator.state, "Idle");
    animator.Play("Take 001");
    EXPECT_EQ(animator.state, "Take 001");
    ASSERT_TRUE(engine_->CallOperation(animator, "Play", {Value("Wave")}).ok());
    EXPECT_EQ(animator.state, "Wave");
    // Disabled, it still records what it was told to play.
    animator.SetEnabled(false);
    animator.Play("Sit");
    EXPECT_EQ(animator.state, "Sit");
    EXPECT_FALSE(animator.enabled());
}

TEST_F(WidgetsTest, ASoundSourceCountsItsPlays) {
    Load(R"([{"name": "Horn", "components": [{"type": "SoundSource", "clip": "horn"}]}])");
    platform::SoundSource& sound = Get<platform::SoundSource>("/Horn");
    EXPECT_EQ(sound.clip, "horn");
    EXPECT_EQ(sound.plays(), 0);
    sound.Play();
    ASSERT_TRUE(engine_->CallOperation(sound, "Play", {}).ok());
    // One play from the direct call and one through the operation.
    EXPECT_EQ(sound.plays(), 2);
    // Operations are looked up by name and number of arguments, here none. Calling it gives the
    // count as a Value, compared with no tolerance because it is a whole number.
    const platform::OperationInfo* plays = sound.type().FindOperation("plays", 0);
    ASSERT_NE(plays, nullptr);
    EXPECT_TRUE(plays->call(sound, {}).Matches(Value(2), 0)) << "scripts read the count";
}

TEST_F(WidgetsTest, AMaterialKeepsOffsetsByPropertyName) {
    Load(R"([{"name": "Road", "components": [{"type": "Material", "texture": "asphalt"}]}])");
    platform::Material& material = Get<platform::Material>("/Road");
    EXPECT_EQ(material.texture, "asphalt");
    // A property that was never set reads as a zero offset rather than failing; the last check
    // repeats this once other properties have been set.
    EXPECT_EQ(material.TextureOffset("_MainTex"), glm::vec2(0, 0));
    material.SetTextureOffset("_MainTex", {0.5f, 0.25f});
    material.SetTextureOffset("_Markings", {0, 3});
    EXPECT_EQ(material.TextureOffset("_MainTex"), glm::vec2(0.5f, 0.25f));
    // An offset above 1 is kept as given, not wrapped into the range from 0 to 1.
    EXPECT_EQ(material.TextureOffset("_Markings"), glm::vec2(0, 3));
    material.SetTextureOffset("_MainTex", {0, 1.5f});
    // Setting replaces the earlier offset and doesn't add to it: after (0.5, 0.25), setting (0,
    // 1.5) gives (0, 1.5), not (0.5, 1.75).
    EXPECT_EQ(material.TextureOffset("_MainTex"), glm::vec2(0, 1.5f));
    EXPECT_EQ(material.TextureOffset("_Dirt"), glm::vec2(0, 0));
}

// Every field an engine component declares can be set from scene data.
TEST_F(WidgetsTest, EveryWidgetFieldLoadsFromSceneData) {
    // The components all sit on one object, which works because each type occurs once and Get
    // picks by type. A field added to one of these components needs a value here and a check
    // below.
    Load(R"([{"name": "Hud", "components": [
        {"type": "Canvas", "sortOrder": 3, "referenceResolution": [1920, 1080]},
        {"type": "CanvasGroup", "alpha": 0.25},
        {"type": "RectLayout", "anchor": [0, 1], "position": [10, -20], "size": [300, 40]},
        {"type": "Text", "text": "Fare 5", "color": [1, 0, 0, 1], "fontSize": 22},
        {"type": "Image", "picture": "fuel", "color": [0, 1, 0, 0.5], "fillAmount": 0.75},
        {"type": "Button", "interactable": false, "onClick": []},
        {"type": "Shape", "shape": "cylinder", "color": [0, 0, 1, 1]},
        {"type": "Collider", "shape": "capsule", "center": [0, 1, 0], "size": [2, 2, 2], "radius": 0.3,
         "height": 1.8, "isTrigger": true}]}])");
    EXPECT_EQ(Get<platform::Canvas>("/Hud").sortOrder, 3);
    EXPECT_EQ(Get<platform::Canvas>("/Hud").referenceResolution, glm::vec2(1920, 1080));
    EXPECT_FLOAT_EQ(Get<platform::CanvasGroup>("/Hud").alpha, 0.25f);
    const auto& layout = Get<platform::RectLayout>("/Hud");
    EXPECT_EQ(layout.anchor, glm::vec2(0, 1));
    EXPECT_EQ(layout.position, glm::vec2(10, -20));
    EXPECT_EQ(layout.size, glm::vec2(300, 40));
    const auto& text = Get<platform::Text>("/Hud");
    EXPECT_EQ(text.text, "Fare 5");
    EXPECT_EQ(text.color, (platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(text.fontSize, 22);
    const auto& image = Get<platform::Image>("/Hud");
    EXPECT_EQ(image.picture, "fuel");
    EXPECT_EQ(image.color, (platform::Color{0, 1, 0, 0.5f}));
    // Read through its getter because the amount is kept within limits; 0.75 lies inside them and
    // comes back unchanged.
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.75f);
    EXPECT_FALSE(Get<platform::Button>("/Hud").interactable);
    EXPECT_EQ(Get<platform::Shape>("/Hud").shape, "cylinder");
    const auto& collider = Get<platform::Collider>("/Hud");
    EXPECT_EQ(collider.shape, "capsule");
    EXPECT_EQ(collider.center, glm::vec3(0, 1, 0));
    EXPECT_EQ(collider.size, glm::vec3(2, 2, 2));
    EXPECT_FLOAT_EQ(collider.radius, 0.3f);
    EXPECT_FLOAT_EQ(collider.height, 1.8f);
    EXPECT_TRUE(collider.isTrigger);
}

}  // namespace
