// What tweens write: exact end values, the ease-out curve, world against local terms, single axes,
// turns the shortest way, and the order of writes when several tweens act on one object.

#include "animation/easing.h"
#include "tween_fixture.h"

namespace enginetest {
namespace {

using platform::Axis;
using platform::SceneObject;
using platform::TweenHandle;

// A tween call, and the transform write that sets the same value at once.
struct EndCase {
    const char* name;
    std::function<TweenHandle(SceneObject&, double)> tween;
    std::function<void(SceneObject&)> setAtOnce;
};

const glm::vec3 kTo(4.25f, -1.5f, 7.125f);
const glm::vec3 kToEuler(20, 135, 10);

const EndCase kWholeValueCases[] = {
    {"MovePosition", [](SceneObject& o, double s) { return platform::MovePosition(o, kTo, s); },
     [](SceneObject& o) { o.transform().SetPosition(kTo); }},
    {"MoveLocalPosition", [](SceneObject& o, double s) { return platform::MoveLocalPosition(o, kTo, s); },
     [](SceneObject& o) { o.transform().SetLocalPosition(kTo); }},
    {"MoveLocalPositionAxis",
     [](SceneObject& o, double s) { return platform::MoveLocalPositionAxis(o, Axis::Y, kTo.y, s); },
     [](SceneObject& o) {
         glm::vec3 p = o.transform().localPosition();
         p.y = kTo.y;
         o.transform().SetLocalPosition(p);
     }},
    {"Rotate", [](SceneObject& o, double s) { return platform::Rotate(o, kToEuler, s); },
     [](SceneObject& o) { o.transform().SetEulerAngles(kToEuler); }},
    {"RotateLocal", [](SceneObject& o, double s) { return platform::RotateLocal(o, kToEuler, s); },
     [](SceneObject& o) { o.transform().SetLocalEulerAngles(kToEuler); }},
};

class TweenEndTest : public TweenTest {
public:
    // Tween one object and set its twin at once, from the same pose under the same parent.
    void ExpectEndLikeTwin(const EndCase& c, SceneObject* parent, double seconds) {
        SCOPED_TRACE(std::string(c.name) + (parent ? " under a turned parent" : " on a root") + ", " +
                     std::to_string(seconds) + " s");
        SceneObject& tweened = Make("Tweened", {1, 2, 3}, {0, 350, 0}, parent);
        SceneObject& twin = Make("Twin", {1, 2, 3}, {0, 350, 0}, parent);
        ASSERT_GT(RunUntilDone(c.tween(tweened, seconds)), 0);
        c.setAtOnce(twin);
        EXPECT_EQ(tweened.transform().localPosition(), twin.transform().localPosition());
        EXPECT_EQ(tweened.transform().localRotation(), twin.transform().localRotation());
    }
};

TEST_F(TweenEndTest, EndsExactlyWhereASetAtOnceWouldPutTheObject) {
    SceneObject& parent = TurnedParent();
    for (const EndCase& c : kWholeValueCases)
        for (SceneObject* p : {static_cast<SceneObject*>(nullptr), &parent})
            for (double seconds : {1.0, 0.3, 0.0}) ExpectEndLikeTwin(c, p, seconds);
}

TEST_F(TweenEndTest, AWorldAxisTweenOnARootEndsExactlyOnItsTarget) {
    SceneObject& o = Make("Root", {1, 2, 3});
    ASSERT_GT(RunUntilDone(platform::MovePositionAxis(o, Axis::Z, kTo.z, 1)), 0);
    EXPECT_EQ(o.transform().position(), glm::vec3(1, 2, kTo.z));
}

TEST_F(TweenEndTest, AZeroSecondTweenWritesItsTargetAtTheNextAdvanceAndNotBefore) {
    SceneObject& o = Make("Root", {1, 2, 3});
    int completions = 0;
    const TweenHandle tween = platform::MovePosition(o, kTo, 0).OnComplete([&] { ++completions; });
    EXPECT_TRUE(tween.active());
    EXPECT_EQ(o.transform().position(), glm::vec3(1, 2, 3));
    engine.RunFrame();
    EXPECT_EQ(o.transform().position(), kTo);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.active());
    // A callback set on an ended tween never runs.
    tween.OnComplete([&] { completions += 10; });
    engine.RunFrames(2);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, NegativeOrNaNDurationsEndAtTheNextAdvance) {
    for (double seconds : {-1.0, std::nan("")}) {
        SceneObject& o = Make("Root");
        EXPECT_EQ(RunUntilDone(platform::MovePosition(o, kTo, seconds)), 1);
        EXPECT_EQ(o.transform().position(), kTo);
    }
}

TEST_F(TweenTest, FollowsTheDefaultEaseOut) {
    EXPECT_DOUBLE_EQ(platform::kDefaultEase(0.0), 0.0);
    EXPECT_DOUBLE_EQ(platform::kDefaultEase(0.5), 0.75);
    EXPECT_DOUBLE_EQ(platform::kDefaultEase(1.0), 1.0);

    SceneObject& mover = Make("Mover");
    SceneObject& turner = Make("Turner");
    platform::MovePosition(mover, {8, 0, 0}, 1);
    platform::Rotate(turner, {0, 80, 0}, 1);
    struct Sample {
        int frame;
        float share;  // of the way, at frame / 60 of the second
    };
    int frame = 0;
    for (const Sample s : {Sample{15, 0.4375f}, Sample{30, 0.75f}, Sample{45, 0.9375f}}) {
        engine.RunFrames(s.frame - frame);
        frame = s.frame;
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_NEAR(mover.transform().position().x, 8 * s.share, 1e-4);
        EXPECT_NEAR(turner.transform().eulerAngles().y, 80 * s.share, 1e-3);
    }
}

TEST_F(TweenTest, WorldTweensKeepTheirWorldPathWhileLocalOnesRideTheParent) {
    SceneObject& parent = TurnedParent();
    SceneObject& world = Make("World", {0, 0, 1}, {0, 0, 0}, &parent);
    SceneObject& local = Make("Local", {0, 0, 1}, {0, 0, 0}, &parent);
    const glm::vec3 worldStart = world.transform().position();
    platform::MovePosition(world, {0, 0, 5}, 1);
    platform::MoveLocalPosition(local, {0, 0, 5}, 1);
    platform::Rotate(world, {0, 45, 0}, 1);
    platform::RotateLocal(local, {0, 45, 0}, 1);

    engine.RunFrames(30);
    parent.transform().Move({0, 3, 0}, platform::Space::World);
    engine.RunFrame();  // the world tween writes its world path again
    const float e = static_cast<float>(platform::kDefaultEase(31.0 / 60.0));
    const glm::vec3 expected = glm::mix(worldStart, glm::vec3(0, 0, 5), e);
    EXPECT_NEAR(glm::distance(world.transform().position(), expected), 0, 1e-4);

    engine.RunFrames(30);
    EXPECT_NEAR(glm::distance(world.transform().position(), glm::vec3(0, 0, 5)), 0, 1e-4);
    // Local (0, 0, 5) under a parent at (10, 4, -3), turned 90 degrees and scaled twice: 10 along world x.
    EXPECT_NEAR(glm::distance(local.transform().position(), glm::vec3(20, 4, -3)), 0, 1e-4);
    EXPECT_NEAR(world.transform().eulerAngles().y, 45, 1e-3);
    EXPECT_NEAR(world.transform().localEulerAngles().y, 315, 1e-3);
    EXPECT_NEAR(local.transform().localEulerAngles().y, 45, 1e-3);
    EXPECT_NEAR(local.transform().eulerAngles().y, 135, 1e-3);
}

TEST_F(TweenTest, AxisTweensLeaveTheOtherAxesToWhateverElseWritesThem) {
    SceneObject& o = Make("Root", {1, 2, 3});
    platform::MoveLocalPositionAxis(o, Axis::X, 10, 1);
    platform::MovePositionAxis(o, Axis::Z, -4, 2);
    engine.RunFrame();
    // Game code moves y while both tweens run.
    glm::vec3 p = o.transform().localPosition();
    p.y = 7;
    o.transform().SetLocalPosition(p);
    engine.RunFor(1);
    EXPECT_EQ(o.transform().localPosition().x, 10);
    EXPECT_EQ(o.transform().localPosition().y, 7);
    EXPECT_GT(o.transform().localPosition().z, -4);
    EXPECT_LT(o.transform().localPosition().z, 3);
    engine.RunFor(1);
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(10, 7, -4));
}

TEST_F(TweenTest, AWorldAxisTweenUnderATurnedParentMovesAlongTheWorldAxis) {
    SceneObject& parent = TurnedParent();
    SceneObject& child = Make("Child", {0, 0, 1}, {0, 0, 0}, &parent);
    const glm::vec3 start = child.transform().position();  // (12, 1, -3)
    platform::MovePositionAxis(child, Axis::Y, 5, 1);
    engine.RunFor(0.5);
    EXPECT_NEAR(child.transform().position().x, start.x, 1e-4);
    EXPECT_NEAR(child.transform().position().z, start.z, 1e-4);
    engine.RunFor(0.5);
    EXPECT_NEAR(glm::distance(child.transform().position(), glm::vec3(start.x, 5, start.z)), 0, 1e-4);
}

TEST_F(TweenTest, RotationsTurnTheShortestWay) {
    struct Case {
        glm::vec3 from, to;
        float midYaw;  // three quarters of the short way, at half time
    };
    const Case cases[] = {
        {{0, 350, 0}, {0, 10, 0}, 5},
        {{0, 10, 0}, {0, 350, 0}, 355},
        {{0, 0, 0}, {0, 270, 0}, 292.5f},
        {{0, 200, 0}, {0, -170, 0}, 192.5f},  // -170 is 190: 10 degrees back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from yaw " + std::to_string(c.from.y) + " to " + std::to_string(c.to.y));
        for (bool local : {false, true}) {
            SceneObject& parent = Make("Parent", {0, 0, 0}, {0, 30, 0});
            SceneObject& o = Make("Turner", {0, 0, 0}, c.from, local ? &parent : nullptr);
            const glm::quat from = local ? o.transform().localRotation() : o.transform().rotation();
            const glm::quat to = platform::QuatFromEuler(c.to);
            const float arc = DegreesBetween(from, to);
            local ? platform::RotateLocal(o, c.to, 1) : platform::Rotate(o, c.to, 1);
            for (int frame = 1; frame <= 60; ++frame) {
                engine.RunFrame();
                const glm::quat now = local ? o.transform().localRotation() : o.transform().rotation();
                // On the short arc: never further from either end than the ends are from each other.
                ASSERT_LE(DegreesBetween(from, now), arc + 1e-2f) << "frame " << frame;
                ASSERT_LE(DegreesBetween(now, to), arc + 1e-2f) << "frame " << frame;
                if (frame == 30) {
                    const glm::vec3 euler =
                        local ? o.transform().localEulerAngles() : o.transform().eulerAngles();
                    EXPECT_NEAR(euler.y, c.midYaw, 1e-2);
                }
            }
            parent.Destroy();
            o.Destroy();
            engine.RunFrame();
        }
    }
}

TEST_F(TweenTest, TweensOnOneObjectWriteInTheOrderTheyWereStarted) {
    SceneObject& o = Make("Root");
    platform::MovePosition(o, {0, 0, 1}, 0.1);  // ends first and frees its place
    platform::MovePosition(o, {10, 0, 0}, 2);
    engine.RunFor(0.1);
    const glm::vec3 before = o.transform().position();
    platform::MovePosition(o, {0, 10, 0}, 2);  // started last, so written last
    engine.RunFrame();
    const float e = static_cast<float>(platform::kDefaultEase(1.0 / 120.0));
    EXPECT_NEAR(glm::distance(o.transform().position(), glm::mix(before, glm::vec3(0, 10, 0), e)), 0, 1e-5);
    engine.RunFor(2);
    EXPECT_EQ(o.transform().position(), glm::vec3(0, 10, 0));
}

// A world turn under a parent that turns in the same frame takes the parent's turn as it is when
// the world turn writes: the parent's new one if the parent's tween was started first, its old one
// if second.
TEST_F(TweenTest, AWorldTurnUnderATurningParentTakesTheParentsTurnInStartOrder) {
    for (const bool parentFirst : {true, false}) {
        SCOPED_TRACE(parentFirst ? "parent started first" : "child started first");
        SceneObject& parent = Make("Parent", {0, 0, 0}, {0, 10, 0});
        SceneObject& child = Make("Child", {0, 0, 1}, {0, 0, 0}, &parent);
        const glm::quat parentFrom = parent.transform().localRotation(),
                        childFrom = child.transform().rotation();
        const glm::quat parentTo = platform::QuatFromEuler({0, 100, 0}),
                        childTo = platform::QuatFromEuler({30, 0, 0});
        const auto turnParent = [&] { platform::RotateLocal(parent, {0, 100, 0}, 1); };
        const auto turnChild = [&] { platform::Rotate(child, {30, 0, 0}, 1); };
        parentFirst ? (turnParent(), turnChild()) : (turnChild(), turnParent());
        engine.RunFrames(20);
        // The parent turns about 2 degrees a frame here, so the wrong frame's turn shows.
        const auto share = [](int frames) {
            return static_cast<float>(platform::kDefaultEase(frames / 60.0));
        };
        SceneObject& twinParent = Make("TwinParent");
        twinParent.transform().SetLocalRotation(
            glm::slerp(parentFrom, parentTo, share(parentFirst ? 20 : 19)));
        SceneObject& twin = Make("Twin", {0, 0, 1}, {0, 0, 0}, &twinParent);
        twin.transform().SetRotation(glm::slerp(childFrom, childTo, share(20)));
        EXPECT_LT(DegreesBetween(child.transform().localRotation(), twin.transform().localRotation()), 0.01f);
        for (SceneObject* o : {&parent, &twinParent}) o->Destroy();
        engine.RunFrame();
    }
}

// The walker's pile: a fresh turn toward the same heading started in every frame's handlers. A
// turn started in a frame has not moved in it, so it must not write back the rotation it started
// from over the older turns' progress: the object keeps turning toward the heading.
TEST_F(TweenTest, ATurnStartedEveryFrameStillTurnsTheObject) {
    Probe& probe = NewProbe("Root");
    SceneObject& o = probe.object();
    probe.When(Handler::Frame, [](Probe& p) { platform::Rotate(p.object(), {0, 90, 0}, 4); });
    const glm::quat target = platform::QuatFromEuler({0, 90, 0});
    engine.RunFor(1);
    const float left_after_one_second = DegreesBetween(o.transform().rotation(), target);
    EXPECT_LT(left_after_one_second, 80.0f);
    engine.RunFor(6);
    EXPECT_LT(DegreesBetween(o.transform().rotation(), target), left_after_one_second / 2);
}

TEST_F(TweenTest, ALateHandlerSeesTheTweensWriteOfItsFrame) {
    Probe& probe = NewProbe("Root");
    SceneObject& o = probe.object();
    std::vector<float> seen;
    probe.When(Handler::Frame, [](Probe& p) { p.object().transform().SetPosition({-5, 0, 0}); });
    probe.When(Handler::LateFrame, [&](Probe& p) { seen.push_back(p.object().transform().position().x); });
    platform::MovePosition(o, {6, 0, 0}, 0);
    engine.RunFrames(2);
    // Frame 1: the tween ends over the per-frame write. Frame 2: nothing writes after the handler.
    EXPECT_THAT(seen, ::testing::ElementsAre(6.0f, -5.0f));
}

}  // namespace
}  // namespace enginetest
