// Game-side failures: a handler that raises a GameError logs one line naming the component type,
// its object and what went wrong, and the next handler still runs; indexes into scene data are
// checked, never undefined.

#include <climits>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// A component type no object carries, for the missing-component fault.
class Quiet : public platform::Component {
public:
    // Empty because the type has no fields; registering it is what lets the missing-component
    // error call it TestQuiet.
    static void Describe(platform::TypeBuilder<Quiet>&) {}
};

// A component type that is never registered.
class Stray : public platform::Component {
public:
    // Lets Add<Stray>() compile, so the missing registration shows up at run time as a GameError.
    static void Describe(platform::TypeBuilder<Stray>&) {}
};

// One way for game code to fail. raise runs inside a probe's handler or routine, and message is
// the error text after the "error: TestProbe on /P/A, <handler>: " prefix.
struct Fault {
    const char* what;
    std::function<void(Probe&)> raise;
    const char* message;
};

// Built once and shared by the handler and routine tests. The entries rely on kPair: raise must
// get the probe at /P/A with target and partner null, since the last message spells out that path.
const std::vector<Fault>& Faults() {
    static const std::vector<Fault> faults = {
        {"index past the end",
         [](Probe&) {
             // Reads through a const list; the next fault writes through a mutable one, so both
             // kinds of access are refused.
             const std::vector<int> stops = {1, 2};
             (void)platform::At(stops, 5, "the stops");
         },
         "index 5 is out of range of the stops (2 entries)"},
        {"negative index",
         [](Probe&) {
             std::vector<int> stops = {1, 2};
             platform::At(stops, -1, "the stops") = 0;
         },
         "index -1 is out of range of the stops (2 entries)"},
        {"none object reference", [](Probe& p) { (void)p.target->name(); },
         "TestProbe.target names no scene object (unset, or it has left the scene)"},
        {"none component reference", [](Probe& p) { (void)p.partner->pings; },
         "TestProbe.partner names no component (unset, or it has left the scene)"},
        {"missing component", [](Probe& p) { (void)p.object().Require<Quiet>(); },
         "no TestQuiet component on /P/A"},
    };
    return faults;
}

// raise is taken by value so that the coroutine frame owns a copy across the suspension. p is only
// a reference, so the probe must outlive the wait. The wait comes first so that the fault is
// raised on resumption, inside the engine's frame, and not in the caller.
platform::Routine FailAfterAFrame(Probe& p, std::function<void(Probe&)> raise) {
    co_await platform::NextFrame();
    raise(p);
}

platform::Routine NoteAfterAFrame(Probe& p) {
    co_await platform::NextFrame();
    p.Note("routine");
}

// P holds A then B; A fails, B must still run.
constexpr const char* kPair = R"({"objects": [{"name": "P", "children": [
  {"name": "A", "components": [{"type": "TestProbe", "target": null, "partner": null}]},
  {"name": "B", "components": [{"type": "TestProbe"}]}]}]})";

class ErrorsTest : public EngineTest {
public:
    // The base constructor has already set up the game's types; this adds the one extra type
    // before a test body loads a scene.
    ErrorsTest() { platform::Types().Add<Quiet>("TestQuiet"); }
};

// Runs each of the nine handlers against each of the five faults, 45 rounds in one engine. Each
// round reloads kPair and clears the log and journal, so nothing carries over.
TEST_F(ErrorsTest, AFailingHandlerIsOneLineAndTheNextHandlerRuns) {
    struct Case {
        Handler handler;
        const char* what;  // as the error line names it
        std::function<void(ErrorsTest&)> trigger;
        const char* nextRuns;  // the journal line that shows B went on
    };
    const Case cases[] = {
        {Handler::Created, "creation handler", [](ErrorsTest& t) { t.LoadJson(kPair); }, "B.created"},
        {Handler::Enabled, "enabled handler",
         [](ErrorsTest& t) {
             // The tree is already live, so it has to go off before switching it on can call the
             // enabled handlers again. Only A's enabled hook raises, so the switch-off adds no
             // error line.
             t.Obj("/P").SetActive(false);
             t.Obj("/P").SetActive(true);
         },
         "B.enabled"},
        {Handler::Disabled, "disabled handler", [](ErrorsTest& t) { t.Obj("/P").SetActive(false); },
         "B.disabled"},
        {Handler::FirstFrame, "first-frame handler", [](ErrorsTest& t) { t.engine.RunFrame(); }, "B.first"},
        {Handler::Frame, "per-frame handler", [](ErrorsTest& t) { t.engine.RunFrame(); }, "B.frame"},
        {Handler::PhysicsStep, "physics-step handler",
         [](ErrorsTest& t) {
             // The single frame must contain exactly one physics step: none would leave the log
             // empty, and two would log the error twice. The loop sets the duration back to 1/60
             // for the next round.
             t.engine.SetFrameDuration(1.0 / 50.0);
             t.engine.RunFrame();
         },
         "B.physics"},
        {Handler::LateFrame, "late per-frame handler", [](ErrorsTest& t) { t.engine.RunFrame(); }, "B.late"},
        {Handler::Destroyed, "destruction handler",
         [](ErrorsTest& t) {
             t.Obj("/P").Destroy();
             t.engine.RunFrame();
         },
         "B.destroyed"},
        {Handler::Ping, "delayed call",
         [](ErrorsTest& t) {
             // A's call is queued ahead of B's, so "B.ping" shows that the failure did not drop
             // the calls behind it.
             t.ProbeAt("/P/A").CallLater("Ping", 0);
             t.ProbeAt("/P/B").CallLater("Ping", 0);
             t.engine.RunFrame();
         },
         "B.ping"},
    };
    for (const Case& k : cases) {
        for (const Fault& fault : Faults()) {
            SCOPED_TRACE(::testing::Message() << k.what << ", " << fault.what);
            engine.SetFrameDuration(1.0 / 60.0);
            // Creation handlers run while the scene loads, before a test can reach the probe to
            // call When(). The shared creation hook stands in, filtered by label because it runs
            // for B as well.
            if (k.handler == Handler::Created) {
                Probe::onEveryCreation() = [&](Probe& p) {
                    if (p.Label() == "A") fault.raise(p);
                };
            } else {
                // The hook left by the creation rounds would otherwise raise its fault again
                // during this load.
                Probe::onEveryCreation() = nullptr;
                LoadJson(kPair);
                // This frame gets the first-frame handlers out of the way. When those are the ones
                // under test it must be skipped, or the trigger's frame would come too late for
                // them.
                if (k.handler != Handler::FirstFrame) engine.RunFrame();
                // Hooked only after the settling frame, so the fault is first raised by the
                // trigger.
                ProbeAt("/P/A").When(k.handler, fault.raise);
            }
            engine.log().Clear();
            Take();
            k.trigger(*this);
            // Matches the whole log, so a second error line fails too. A full line reads "error:
            // TestProbe on /P/A, per-frame handler: index 5 is out of range of the stops (2
            // entries)".
            EXPECT_THAT(Errors(), ElementsAre(std::string("error: TestProbe on /P/A, ") + k.what + ": " +
                                              fault.message));
            EXPECT_THAT(Take(), Contains(k.nextRuns));
        }
    }
}

TEST_F(ErrorsTest, AFailingRoutineIsOneLineAndTheOthersGoOn) {
    LoadJson(kPair);
    for (const Fault& fault : Faults()) {
        SCOPED_TRACE(fault.what);
        engine.log().Clear();
        // A's routine starts before B's, and both resume in the frame below. The scene is loaded
        // once, so each later fault also shows that A can still run routines after failing.
        ProbeAt("/P/A").StartRoutine(FailAfterAFrame(ProbeAt("/P/A"), fault.raise));
        ProbeAt("/P/B").StartRoutine(NoteAfterAFrame(ProbeAt("/P/B")));
        Take();
        engine.RunFrame();
        EXPECT_THAT(Errors(),
                    ElementsAre(std::string("error: TestProbe on /P/A, timed routine: ") + fault.message));
        EXPECT_THAT(Take(), Contains("B.routine"));
    }
}

TEST_F(ErrorsTest, AHandlerThatKeepsFailingDoesNotStopTheGame) {
    LoadJson(kPair);
    ProbeAt("/P/A").When(Handler::Frame, Faults()[0].raise);
    engine.RunFrames(3);
    EXPECT_EQ(Errors().size(), 3u);
    // Three frames times two probes: A's late handler still runs in the frames where its per-frame
    // handler failed.
    EXPECT_EQ(TakeOnly("late").size(), 6u);
}

TEST_F(ErrorsTest, AnUnsetReferenceNamesItsField) {
    // Fields the scene data leaves out, and components added by code, still name the field.
    LoadJson(
        R"({"objects": [{"name": "P", "children": [{"name": "A", "components": [{"type": "TestProbe"}]}]}]})");
    // No scene data is read for this probe, so its field names can only come from the type's
    // description.
    Probe& added = engine.CreateObject("Added").Add<Probe>();
    for (Probe* p : {&ProbeAt("/P/A"), &added}) {
        try {
            (void)p->target->name();
            ADD_FAILURE() << "no error raised";
        } catch (const platform::GameError& e) {
            EXPECT_STREQ(e.what(),
                         "TestProbe.target names no scene object (unset, or it has left the scene)");
        }
        // A reference nested in a record is named by the whole path, type, field and inner field.
        try {
            (void)p->link.to->name();
            ADD_FAILURE() << "no error raised";
        } catch (const platform::GameError& e) {
            EXPECT_STREQ(e.what(),
                         "TestProbe.link.to names no scene object (unset, or it has left the scene)");
        }
    }
}

TEST_F(ErrorsTest, AddingAnUnregisteredTypeIsAGameError) {
    LoadJson(kPair);
    EXPECT_THROW(Obj("/P").Add<Stray>(), platform::GameError);
    // The refusal leaves nothing half attached to the object.
    EXPECT_TRUE(Obj("/P").components().empty());
}

TEST(CheckedIndexTest, EveryIndexIsCheckedAgainstItsList) {
    struct Case {
        long long index;
        std::size_t size;
        const char* error;  // nullptr: a valid index
    };
    // Covers both ends, the empty list and the singular "1 entry". The two huge indexes do not fit
    // in 32 bits, so their exact text shows that the index is not narrowed before it is checked or
    // printed.
    const Case cases[] = {
        {0, 3, nullptr},
        {2, 3, nullptr},
        {3, 3, "index 3 is out of range of the passengers (3 entries)"},
        {-1, 3, "index -1 is out of range of the passengers (3 entries)"},
        {-4, 3, "index -4 is out of range of the passengers (3 entries)"},
        {0, 0, "index 0 is out of range of the passengers (0 entries)"},
        {1, 1, "index 1 is out of range of the passengers (1 entry)"},
        {1000000000000LL, 2, "index 1000000000000 is out of range of the passengers (2 entries)"},
        {LLONG_MIN, 2, "index -9223372036854775808 is out of range of the passengers (2 entries)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.index);
        std::vector<long long> list(k.size);
        // Each element is ten times its index, so index 2 must read 20 and a wrong element cannot
        // pass.
        for (std::size_t i = 0; i < k.size; ++i) list[i] = static_cast<long long>(i) * 10;
        const std::vector<long long>& constant = list;
        if (!k.error) {
            EXPECT_EQ(platform::At(list, k.index, "the passengers"), k.index * 10);
            // Comparing addresses shows that the const form returns the element itself and not a
            // copy.
            EXPECT_EQ(&platform::At(constant, k.index, "the passengers"),
                      &list[static_cast<std::size_t>(k.index)]);
            continue;
        }
        // Pass 0 goes through the mutable list and pass 1 through the const one; both must give
        // the same message.
        for (int pass = 0; pass < 2; ++pass) {
            try {
                if (pass == 0)
                    (void)platform::At(list, k.index, "the passengers");
                else
                    (void)platform::At(constant, k.index, "the passengers");
                ADD_FAILURE() << "no error raised";
            } catch (const platform::GameError& e) {
                EXPECT_STREQ(e.what(), k.error);
            }
        }
    }
}

TEST_F(ErrorsTest, ChildrenAreReachedByCheckedIndex) {
    LoadJson(kPair);
    EXPECT_EQ(&Obj("/P").Child(1), &Obj("/P/B"));
    try {
        (void)Obj("/P").Child(-1);
        ADD_FAILURE() << "no error raised";
    } catch (const platform::GameError& e) {
        EXPECT_STREQ(e.what(), "index -1 is out of range of the children of /P (2 entries)");
    }
    // A has no children, so even index 0 is out of range.
    EXPECT_THROW((void)Obj("/P/A").Child(0), platform::GameError);
}

}  // namespace
}  // namespace enginetest
