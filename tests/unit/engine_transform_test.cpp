// The pose of scene objects: world and local position and rotation through scaled and turned
// parents, Euler angles in degrees, moves and turns in the world's axes or the object's own, and
// facing a point with the world's up axis kept up.

#include <glm/gtc/quaternion.hpp>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using platform::QuatFromEuler;
using platform::Space;

constexpr float kTolerance = 1e-4f;

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected) {
    if (glm::all(glm::lessThan(glm::abs(actual - expected), glm::vec3(kTolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation.
    if (std::fabs(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))) - 1.0f) < kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the rotations differ";
}

class TransformTest : public EngineTest {
protected:
    // Parent at (10, 0, 0), turned 90 degrees about Y (its forward is the world's +X), scaled 2.
    void SetUp() override {
        LoadJson(
            R"({"objects": [{"name": "Parent", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
          "children": [{"name": "Child", "position": [0, 0, 1], "children": [{"name": "Grandchild", "position": [0, 1, 0]}]}]},
          {"name": "Free"}]})");
    }
    platform::Transform& parent() { return Obj("/Parent").transform(); }
    platform::Transform& child() { return Obj("/Parent/Child").transform(); }
    platform::Transform& free() { return Obj("/Free").transform(); }
};

TEST_F(TransformTest, WorldPoseComesThroughTheParents) {
    EXPECT_TRUE(Near(child().position(), {12, 0, 0}));  // one unit forward, scaled by 2
    EXPECT_TRUE(Near(Obj("/Parent/Child/Grandchild").transform().position(), {12, 2, 0}));
    EXPECT_TRUE(Near(child().forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(child().right(), {0, 0, -1}));
    EXPECT_TRUE(Near(child().up(), {0, 1, 0}));
    EXPECT_TRUE(Near(glm::vec3(child().worldMatrix() * glm::vec4(0, 0, 0, 1)), child().position()));

    child().SetPosition({10, 4, 3});
    EXPECT_TRUE(Near(child().localPosition(), {-1.5f, 2, 0}));
    EXPECT_TRUE(Near(child().position(), {10, 4, 3}));

    child().SetRotation(QuatFromEuler({0, 0, 0}));
    EXPECT_TRUE(SameRotation(child().localRotation(), QuatFromEuler({0, -90, 0})));
    EXPECT_TRUE(SameRotation(child().rotation(), glm::quat(1, 0, 0, 0)));
    child().SetLocalEulerAngles({0, 45, 0});
    EXPECT_TRUE(Near(child().eulerAngles(), {0, 135, 0}));

    // Moving the parent carries the child.
    parent().SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(child().position(), {0, 4, 3}));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPose) {
    const glm::vec3 position = child().position();
    const glm::quat rotation = child().rotation();
    Obj("/Parent/Child").SetParent(&Obj("/Free"));
    EXPECT_TRUE(Near(Obj("/Free/Child").transform().position(), position));
    EXPECT_TRUE(SameRotation(Obj("/Free/Child").transform().rotation(), rotation));
    Obj("/Free/Child").SetParent(nullptr);
    EXPECT_TRUE(Near(Obj("/Child").transform().localPosition(), position));
}

TEST(EulerTest, DegreesRoundTrip) {
    // Angles come back in 0..360, with the tilt about X within 90 of level.
    const glm::vec3 exact[] = {{0, 0, 0},    {10, 20, 30},   {45, 0, 0},    {0, 270, 0},
                               {350, 10, 5}, {80, 300, 200}, {300, 359, 1}, {0, 0, 180}};
    for (const glm::vec3& e : exact) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
        EXPECT_TRUE(Near(platform::EulerFromQuat(QuatFromEuler(e)), e));
    }
    // Other angles come back as other angles for the same rotation.
    const glm::vec3 equivalent[] = {{100, 0, 0},  {-30, -40, -50}, {90, 30, 0},
                                    {90, 30, 20}, {270, 10, 40},   {720, 0, 0}};
    for (const glm::vec3& e : equivalent) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
        const glm::vec3 back = platform::EulerFromQuat(QuatFromEuler(e));
        EXPECT_TRUE(SameRotation(QuatFromEuler(back), QuatFromEuler(e)));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    EXPECT_TRUE(Near(platform::EulerFromQuat(QuatFromEuler({-30, -40, -50})), {330, 320, 310}));
}

TEST(EulerTest, TurnsAboutZThenXThenY) {
    const glm::quat q = QuatFromEuler({90, 90, 0});
    // Tilted 90 about X the forward axis points down; then turned about Y it stays down.
    EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), {0, -1, 0}));
    EXPECT_TRUE(Near(q * glm::vec3(0, 1, 0), {1, 0, 0}));
    EXPECT_TRUE(Near(QuatFromEuler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0}));
}

TEST_F(TransformTest, MovesInTheWorldsAxesOrItsOwn) {
    free().SetEulerAngles({0, 90, 0});
    free().Move({0, 0, 1});  // its own axes by default: forward is the world's +X
    EXPECT_TRUE(Near(free().position(), {1, 0, 0}));
    free().Move({0, 0, 1}, Space::World);
    EXPECT_TRUE(Near(free().position(), {1, 0, 1}));
    // A child moves by world units, whatever its parent's scale.
    child().Move({0, 1, 0}, Space::World);
    EXPECT_TRUE(Near(child().position(), {12, 1, 0}));
    child().Move({0, 0, 1}, Space::Self);
    EXPECT_TRUE(Near(child().position(), {13, 1, 0}));
}

TEST_F(TransformTest, TurnsInTheWorldsAxesOrItsOwn) {
    free().Turn({0, 90, 0});
    EXPECT_TRUE(Near(free().forward(), {1, 0, 0}));
    // About its own X axis (now the world's -Z): the nose goes down.
    free().Turn({90, 0, 0}, Space::Self);
    EXPECT_TRUE(Near(free().forward(), {0, -1, 0}));

    free().SetRotation(glm::quat(1, 0, 0, 0));
    free().Turn({0, 90, 0});
    // About the world's X axis: the forward axis (+X) stays, the top turns.
    free().Turn({90, 0, 0}, Space::World);
    EXPECT_TRUE(Near(free().forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(free().up(), {0, 0, 1}));

    free().SetRotation(glm::quat(1, 0, 0, 0));
    free().TurnAbout({0, 1, 0}, -90, Space::World);
    EXPECT_TRUE(Near(free().forward(), {-1, 0, 0}));
    free().TurnAbout({1, 0, 0}, 90, Space::Self);
    EXPECT_TRUE(Near(free().forward(), {0, -1, 0}));
    EXPECT_TRUE(Near(free().position(), {0, 0, 0}));
}

TEST_F(TransformTest, FacingAPointKeepsTheWorldUpAxisUp) {
    struct Case {
        glm::vec3 from, point;
    };
    const Case cases[] = {
        {{1, 1, 1}, {1, 1, 5}},  {{1, 1, 1}, {5, 1, 1}},    {{0, 0, 0}, {-3, 4, -2}},
        {{0, 0, 0}, {0, 0, -1}}, {{2, 0, 0}, {0, 7, 0.5f}}, {{0, 0, 0}, {0, 5, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.point.x << ", " << k.point.y << ", " << k.point.z);
        free().SetEulerAngles({10, 20, 30});
        free().SetPosition(k.from);
        free().FacePoint(k.point);
        EXPECT_TRUE(Near(free().forward(), glm::normalize(k.point - k.from)));
        EXPECT_NEAR(free().right().y, 0.0f, kTolerance);  // no roll
        EXPECT_GE(free().up().y, -kTolerance);
    }
    // Facing the point it stands on changes nothing.
    const glm::quat before = free().rotation();
    free().FacePoint(free().position());
    EXPECT_TRUE(SameRotation(free().rotation(), before));
    // A child faces in world space, whatever its parent's turn.
    child().FacePoint({12, 0, -10});
    EXPECT_TRUE(Near(child().forward(), {0, 0, -1}));
}

TEST_F(TransformTest, EveryPoseChangeIsCounted) {
    const std::uint64_t start = free().changeCount();
    free().SetPosition({1, 0, 0});
    free().SetLocalRotation(QuatFromEuler({0, 10, 0}));
    free().SetLocalScale({2, 2, 2});
    free().Move({1, 0, 0});
    EXPECT_EQ(free().changeCount(), start + 4);
    (void)free().position();
    EXPECT_EQ(free().changeCount(), start + 4);
}

}  // namespace
}  // namespace enginetest
