// When tweens end and for whom: the frame of completion, the clock they share with waits, a held
// clock, starters switched off, objects that leave, callbacks that fail or start more tweens, and a
// pile of turns on one object.

#include "tween_fixture.h"

namespace enginetest {
namespace {

using platform::SceneObject;
using platform::TweenHandle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(TweenTest, CompletesOnceInTheFirstFrameWhereItsTimeHasPassed) {
    struct Case {
        double fps, seconds;
        // Counted from 1 for the first frame run after the start: the smallest n for which n / fps
        // reaches seconds. At 60 fps, 0.01 s is shorter than one frame of about 0.0167 s, so n is
        // 1; at 24 fps, 0.5 s takes 12.
        long long frame;
    };
    const Case cases[] = {{60, 1, 60},   {60, 0.1, 6},  {30, 1, 30},
                          {50, 0.5, 25}, {60, 0.01, 1}, {24, 0.5, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.fps) + " fps");
        engine.SetFrameDuration(1.0 / c.fps);
        SceneObject& o = Make("Root");
        const long long start = engine.frameCount();
        std::vector<long long> completedIn;
        const TweenHandle tween = platform::MovePosition(o, {1, 0, 0}, c.seconds).OnComplete([&] {
            // Relative to start, because the engine's frame count carries over from one case to
            // the next.
            completedIn.push_back(engine.frameCount() - start);
        });
        // Stops one frame short of the end. For the 0.01 s case this runs no frames, so the checks
        // below see the tween as it was just started.
        engine.RunFrames(c.frame - 1);
        EXPECT_TRUE(tween.active());
        EXPECT_LT(o.transform().position().x, 1);
        // Runs well past the end, so a second completion would show up as a second entry in
        // completedIn.
        engine.RunFrames(c.frame + 5);
        EXPECT_THAT(completedIn, ElementsAre(c.frame));
        EXPECT_FALSE(tween.active());
        o.Destroy();
    }
}

// The tween starts before the routine first suspends, so it and the wait begin at the same clock
// time. The callback holds p by reference, so the probe must outlive the tween.
platform::Routine TweenThenWait(Probe& p, double seconds) {
    platform::MovePosition(p.object(), {1, 0, 0}, seconds).OnComplete([&p] { p.Note("tween done"); });
    co_await platform::Wait(seconds);
    p.Note("wait over");
}

TEST_F(TweenTest, ATweenEndsInTheFrameOfAWaitOfTheSameLengthStartedWithIt) {
    Probe& p = NewProbe("Walker");
    p.When(Handler::FirstFrame, [](Probe& self) { self.StartRoutine(TweenThenWait(self, 1)); });
    // Both start inside the first frame and gain no time from it. One second at 60 fps is
    // therefore up in frame 61, not in frame 60.
    engine.RunFrames(60);
    // Taking the notes also empties the record, which leaves just frame 61's notes for the exact
    // match below.
    EXPECT_THAT(TakeExcept("late"), ::testing::Not(::testing::Contains("Walker.wait over")));
    engine.RunFrame();
    // Step 4, then step 5, of the 61st frame: the first frame started both.
    EXPECT_THAT(TakeExcept("late"), ElementsAre("Walker.frame", "Walker.wait over", "Walker.tween done"));
}

TEST_F(TweenTest, ATimeScaleOfZeroHoldsTweens) {
    SceneObject& o = Make("Root");
    int completions = 0;
    const TweenHandle tween = platform::MovePosition(o, {1, 0, 0}, 1).OnComplete([&] { ++completions; });
    engine.RunFrames(10);
    const glm::vec3 held = o.transform().position();
    engine.SetTimeScale(0);
    engine.RunFrames(200);
    EXPECT_EQ(o.transform().position(), held);
    EXPECT_TRUE(tween.active());
    engine.SetTimeScale(1);
    // Ten of the 60 frames passed before the hold and the 200 held ones added nothing, so 60 - 10
    // = 50 remain.
    EXPECT_EQ(RunUntilDone(tween), 50);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RunsToItsEndWhenItsStarterIsSwitchedOffAndItsObjectDeactivated) {
    Probe& p = NewProbe("Passenger");
    SceneObject& o = p.object();
    p.When(Handler::FirstFrame, [](Probe& self) {
        // Passing self ties the callback to the component having left, not to its being enabled,
        // so switching it off does not silence the note.
        platform::MovePosition(self.object(), {3, 0, 0}, 1).OnComplete(self, [&self] {
            self.Note("arrived");
        });
    });
    engine.RunFrame();
    p.SetEnabled(false);
    o.SetActive(false);
    // Drops the notes made so far, so the final match proves that the arrival is all the probe
    // recorded while switched off.
    Take();
    engine.RunFor(1);
    EXPECT_EQ(o.transform().position(), glm::vec3(3, 0, 0));
    EXPECT_THAT(Take(), ElementsAre("Passenger.arrived"));
}

constexpr const char* kTwoRoots = R"({"objects": [
  {"name": "Root", "children": [{"name": "Child"}]},
  {"name": "Kept"}]})";

TEST_F(TweenTest, ATweenIsDroppedWithoutACallbackWhenItsObjectLeaves) {
    struct Case {
        const char* name;
        std::function<void(TweenTest&)> leave;
    };
    // The ASSERT_TRUE in the last entry returns from its own lambda, not from the test. A failed
    // load is still stopped by the hasLeft assertion in the loop.
    const Case cases[] = {
        {"destroyed", [](TweenTest& t) { t.Obj("/Root/Child").Destroy(); }},
        {"parent destroyed", [](TweenTest& t) { t.Obj("/Root").Destroy(); }},
        {"scene unloaded", [](TweenTest& t) { ASSERT_TRUE(t.engine.LoadScene("Other")); }},
    };
    AddScene("Other", R"({"objects": []})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadJson(kTwoRoots);
        // The tween on this object is the control: it has to survive all three ways of leaving,
        // including the unload, and still complete.
        Obj("/Kept").KeepAcrossLoads();
        std::vector<std::string> done;
        // Held, so that the object's memory stays and a stale write could not go unseen.
        const std::shared_ptr<SceneObject> child = Obj("/Root/Child").shared_from_this();
        const TweenHandle gone =
            platform::MovePosition(*child, {5, 0, 0}, 1).OnComplete([&] { done.push_back("child"); });
        const TweenHandle kept =
            platform::MovePosition(Obj("/Kept"), {5, 0, 0}, 1).OnComplete([&] { done.push_back("kept"); });
        // Ten of 60 frames leave the child part of the way to x = 5, so either a jump to the
        // target or further movement would change leftAt.
        engine.RunFrames(10);
        c.leave(*this);
        engine.RunFrame();  // leaves at the end of this frame at the latest
        ASSERT_TRUE(child->hasLeft());
        EXPECT_FALSE(gone.active());
        EXPECT_TRUE(kept.active());
        const glm::vec3 leftAt = child->transform().localPosition();
        // With the 11 frames already run this makes 71, past the 60 that both tweens would need. A
        // child tween that was still alive would have called back by now.
        engine.RunFor(1);
        EXPECT_THAT(done, ElementsAre("kept"));
        EXPECT_EQ(child->transform().localPosition(), leftAt);
        EXPECT_EQ(Obj("/Kept").transform().position(), glm::vec3(5, 0, 0));
        EXPECT_THAT(Errors(), IsEmpty());
        // Having been kept across loads, this object would otherwise still be there when the next
        // case loads its own /Kept.
        Obj("/Kept").Destroy();
        engine.RunFrame();
    }
}

TEST_F(TweenTest, ATweenStartedWhileItsObjectLeavesIsDroppedWithIt) {
    Probe& p = NewProbe("Doomed");
    bool called = false;
    p.When(Handler::Destroyed, [&](Probe& self) {
        // A duration of zero would complete at the very next advance, so the three frames below
        // give a surviving tween ample chance to set called. Starting it here must not raise an
        // error either, unlike a start on an object that has already left.
        platform::MovePosition(self.object(), {1, 0, 0}, 0).OnComplete([&] { called = true; });
    });
    engine.RunFrame();
    p.object().Destroy();
    engine.RunFrames(3);
    EXPECT_FALSE(called);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(TweenTest, AnObjectThatHasLeftTakesNoTween) {
    // The shared pointer keeps the memory valid after the object leaves, so the calls below get a
    // real reference and the exception comes from the object's state.
    const std::shared_ptr<SceneObject> held = Make("Gone").shared_from_this();
    held->Destroy();
    engine.RunFrame();
    EXPECT_THROW(platform::MovePosition(*held, {1, 0, 0}, 1), platform::GameError);
    EXPECT_THROW(platform::Rotate(*held, {0, 90, 0}, 1), platform::GameError);
}

TEST_F(TweenTest, ACallbackMayStartTweensWhichTakeTheirFirstStepInTheNextFrame) {
    SceneObject& o = Make("Cam");
    std::vector<std::string> steps;
    platform::MovePosition(o, {1, 0, 0}, 0.5).OnComplete([&] {
        steps.push_back("first at " + std::to_string(engine.frameCount()));
        // Even a tween of zero seconds waits for the next advance: the position is still (1, 0, 0)
        // after frame 30 and becomes (2, 0, 0) in frame 31. The inner lambda's references reach
        // the test's own locals, so it does not depend on the outer callback staying alive.
        platform::MovePosition(o, {2, 0, 0}, 0).OnComplete([&] {
            steps.push_back("second at " + std::to_string(engine.frameCount()));
        });
    });
    engine.RunFrames(30);
    EXPECT_EQ(o.transform().position(), glm::vec3(1, 0, 0));
    engine.RunFrame();
    EXPECT_EQ(o.transform().position(), glm::vec3(2, 0, 0));
    EXPECT_THAT(steps, ElementsAre("first at 30", "second at 31"));
}

TEST_F(TweenTest, AHandleFollowsItsTweenWhileOthersEndAndStartAroundIt) {
    SceneObject& walker = Make("Walker");
    SceneObject& cam = Make("Cam");
    SceneObject& other = Make("Other");
    TweenHandle started;
    platform::MovePosition(walker, {1, 0, 0}, 0.5).OnComplete([&] {
        // Starts a tween while the tweens are being advanced, in the same frame in which the
        // walker's first one ends. The handle must keep naming this tween through that change.
        started = platform::MovePosition(cam, {1, 0, 0}, 2);
    });
    // Still running throughout, so the set of tweens is never empty while others end and start
    // around it.
    platform::MovePosition(walker, {2, 0, 0}, 5);
    engine.RunFor(0.5);
    ASSERT_TRUE(started.active());
    const TweenHandle later = platform::MovePosition(other, {1, 0, 0}, 5);
    // Ends the tween behind started but not the one begun after it. A handle that slipped to a
    // neighbour would swap the two answers below.
    cam.Destroy();
    engine.RunFrame();
    EXPECT_FALSE(started.active());
    EXPECT_TRUE(later.active());
}

TEST_F(TweenTest, AFailingCallbackIsOneLogLineAndTheOthersStillRun) {
    SceneObject& thrower = Make("Thrower");
    SceneObject& other = Make("Other");
    bool otherRan = false;
    platform::MovePosition(thrower, {1, 0, 0}, 0.5).OnComplete([] {
        throw platform::GameError("Walk.DesPoint1 is unset");
    });
    platform::MovePosition(other, {1, 0, 0}, 0.5).OnComplete([&] { otherRan = true; });
    engine.RunFor(1);
    EXPECT_TRUE(otherRan);
    EXPECT_EQ(thrower.transform().position(), glm::vec3(1, 0, 0));
    // With no owner given, the line blames the game and names the tweened object. One entry after
    // a full second also shows that the callback was not tried again in the half second after it
    // threw.
    EXPECT_THAT(Errors(),
                ElementsAre("error: the game, tween completion callback: /Thrower: Walk.DesPoint1 is unset"));
}

TEST_F(TweenTest, AnOwnedCallbackIsSkippedOnceItsOwnerHasLeft) {
    Probe& owner = NewProbe("Cutscene");
    SceneObject& cam = Make("Cam");
    // The lambda refers to owner directly, so calling it after the owner has left would use a
    // component that is gone. Passing owner as the first argument is what lets the call be
    // skipped.
    platform::RotateLocal(cam, {0, 90, 0}, 1).OnComplete(owner, [&owner] { owner.Note("shot done"); });
    engine.RunFrames(10);
    owner.object().Destroy();
    Take();
    engine.RunFor(1);
    // The camera still ends its turn; the component that wanted to hear of it is gone.
    EXPECT_NEAR(cam.transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_THAT(TakeOnly("shot done"), IsEmpty());
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(TweenTest, AFailingOwnedCallbackIsLoggedUnderItsOwner) {
    Probe& owner = NewProbe("Cutscene");
    SceneObject& cam = Make("Cam");
    platform::MoveLocalPosition(cam, {0, 0, 1}, 0).OnComplete(owner, [] {
        throw platform::GameError("ScriptCutscen.TicketPeople[3] is out of range");
    });
    engine.RunFrame();
    // The owner's type and object come first, then the object being tweened, which here is a
    // different one.
    EXPECT_THAT(Errors(), ElementsAre("error: TestProbe on /Cutscene, tween completion callback: /Cam: "
                                      "ScriptCutscen.TicketPeople[3] is out of range"));
}

TEST_F(TweenTest, TurnsStartedEveryFrameOnOneObjectAllRunOutAtTheirTarget) {
    Probe& p = NewProbe("Passenger");
    const glm::vec3 rot(0, 120, 0);
    // Each turn lasts 4 s, longer than the 3 s of starting them, so none has ended when the count
    // is taken: about 180 are running, one per frame, and 170 leaves some slack.
    p.When(Handler::Frame, [rot](Probe& self) { platform::Rotate(self.object(), rot, 4); });
    engine.RunFor(3);
    EXPECT_GE(platform::Tweens::Of(engine).running(), 170u);
    // Stops new starts. The youngest turn then needs 4 s more, which the next run supplies, so the
    // count can reach zero.
    p.SetEnabled(false);
    engine.RunFor(4);
    EXPECT_EQ(platform::Tweens::Of(engine).running(), 0u);
    SceneObject& twin = Make("Twin");
    twin.transform().SetEulerAngles(rot);
    // Compared without tolerance: the last turn to end must write exactly the rotation that
    // setting the angles at once gives, with no drift left by the overlapping turns.
    EXPECT_EQ(p.object().transform().rotation(), twin.transform().rotation());
}

}  // namespace
}  // namespace enginetest
