// The pose of scene objects: world and local position and rotation through scaled and turned
// parents, Euler angles in degrees, moves and turns in the world's axes or the object's own, facing
// a point with the world's up axis kept up, and kept world values that follow every change above.

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using platform::QuatFromEuler;
using platform::Space;

// Checks Transform in two ways: against poses worked out by hand, and against poses multiplied out
// afresh from the local values up the parent chain. Near and SameRotation do the comparing, and
// MatchesFreshWorldPose builds on both to test an object's matrix, position and rotation together.
// The chain tests depend on order: world values are read first so that they are kept, then
// something is changed, then they are read again. The Euler tests call the conversion functions
// directly and need no engine. This tolerance applies to each component of a vector, and to the
// dot product of two rotations.
constexpr float kTolerance = 1e-4f;

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected) {
    // The difference must be below the tolerance in all three components. A NaN fails too, since
    // comparing it gives false.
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
    // The dot product of two unit quaternions is the cosine of half the angle between them, so a
    // shortfall of 1e-4 from 1 means the rotations are about 1.6 degrees apart.
    return ::testing::AssertionFailure() << "the rotations differ";
}

// Child and Grandchild have no turn or scale of their own, so what they show in the world comes
// from Parent. Free is a root at the origin for tests that need no parent.
class TransformTest : public EngineTest {
protected:
    // Parent at (10, 0, 0), turned 90 degrees about Y (its forward is the world's +X), scaled 2.
    void SetUp() override {
        LoadJson(
            R"({"objects": [{"name": "Parent", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
          "children": [{"name": "Child", "position": [0, 0, 1], "children": [{"name": "Grandchild", "position": [0, 1, 0]}]}]},
          {"name": "Free"}]})");
    }
    // These accessors look the object up by path on each call, so they stop fitting once a test
    // gives the object another parent.
    platform::Transform& parent() { return Obj("/Parent").transform(); }
    platform::Transform& child() { return Obj("/Parent/Child").transform(); }
    platform::Transform& free() { return Obj("/Free").transform(); }
};

TEST_F(TransformTest, WorldPoseComesThroughTheParents) {
    EXPECT_TRUE(Near(child().position(), {12, 0, 0}));  // one unit forward, scaled by 2
    // One unit up from Child, doubled by Parent's scale: (12, 0, 0) + (0, 2, 0).
    EXPECT_TRUE(Near(Obj("/Parent/Child/Grandchild").transform().position(), {12, 2, 0}));
    EXPECT_TRUE(Near(child().forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(child().right(), {0, 0, -1}));
    EXPECT_TRUE(Near(child().up(), {0, 1, 0}));
    EXPECT_TRUE(Near(glm::vec3(child().worldMatrix() * glm::vec4(0, 0, 0, 1)), child().position()));

    child().SetPosition({10, 4, 3});
    // The world offset from Parent is (0, 4, 3). Turned back by 90 degrees about Y it is (-3, 4,
    // 0), and halving it for the scale gives (-1.5, 2, 0).
    EXPECT_TRUE(Near(child().localPosition(), {-1.5f, 2, 0}));
    EXPECT_TRUE(Near(child().position(), {10, 4, 3}));

    child().SetRotation(QuatFromEuler({0, 0, 0}));
    // Parent's 90 has to be cancelled for the world rotation to be none, so the local turn is -90.
    EXPECT_TRUE(SameRotation(child().localRotation(), QuatFromEuler({0, -90, 0})));
    EXPECT_TRUE(SameRotation(child().rotation(), glm::quat(1, 0, 0, 0)));
    child().SetLocalEulerAngles({0, 45, 0});
    // Parent's 90 plus the local 45, both about Y.
    EXPECT_TRUE(Near(child().eulerAngles(), {0, 135, 0}));

    // Moving the parent carries the child.
    parent().SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(child().position(), {0, 4, 3}));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPose) {
    const glm::vec3 position = child().position();
    const glm::quat rotation = child().rotation();
    // The path changes with the parent, so the pose is saved beforehand and the object is looked
    // up under its new path afterwards.
    Obj("/Parent/Child").SetParent(&Obj("/Free"));
    EXPECT_TRUE(Near(Obj("/Free/Child").transform().position(), position));
    EXPECT_TRUE(SameRotation(Obj("/Free/Child").transform().rotation(), rotation));
    Obj("/Free/Child").SetParent(nullptr);
    // A root has nothing above it, so its local position must equal the saved world position.
    EXPECT_TRUE(Near(Obj("/Child").transform().localPosition(), position));
}

TEST(EulerTest, DegreesRoundTrip) {
    // Angles come back in 0..360, with the tilt about X within 90 of level.
    const glm::vec3 exact[] = {{0, 0, 0},    {10, 20, 30},   {45, 0, 0},    {0, 270, 0},
                               {350, 10, 5}, {80, 300, 200}, {300, 359, 1}, {0, 0, 180}};
    // These come back unchanged because their X tilt is within 90 of level: 350 is the same as
    // -10, and 300 the same as -60.
    for (const glm::vec3& e : exact) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
        EXPECT_TRUE(Near(platform::EulerFromQuat(QuatFromEuler(e)), e));
    }
    // Other angles come back as other angles for the same rotation.
    const glm::vec3 equivalent[] = {{100, 0, 0},  {-30, -40, -50}, {90, 30, 0},
                                    {90, 30, 20}, {270, 10, 40},   {720, 0, 0}};
    // {100, 0, 0} tips over the top and is the same rotation as {80, 180, 180}. With X at 90 or
    // 270 the Y and Z turns share one axis, so {90, 30, 20} equals {90, 10, 0} and many triples
    // fit. That is why rotations are compared here, not angles.
    for (const glm::vec3& e : equivalent) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
        const glm::vec3 back = platform::EulerFromQuat(QuatFromEuler(e));
        EXPECT_TRUE(SameRotation(QuatFromEuler(back), QuatFromEuler(e)));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // 360 itself is outside the range; a full turn has to come back as 0.
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // The tilt of -30 is within 90 of level, so each angle merely has 360 added.
    EXPECT_TRUE(Near(platform::EulerFromQuat(QuatFromEuler({-30, -40, -50})), {330, 320, 310}));
}

TEST(EulerTest, TurnsAboutZThenXThenY) {
    const glm::quat q = QuatFromEuler({90, 90, 0});
    // Tilted 90 about X the forward axis points down; then turned about Y it stays down.
    EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), {0, -1, 0}));
    // Tilting about X takes up to (0, 0, 1), and the turn about Y then takes that to (1, 0, 0).
    // With the order swapped, up would end at (0, 0, 1).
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
    // Parent's turn counts but its scale does not: forward is the world's +X, and one unit takes X
    // from 12 to 13, not 14.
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
    // Among these are a point straight behind the unturned forward axis and, last, one straight
    // up, where the facing direction lies along the very axis that is to be kept up.
    const Case cases[] = {
        {{1, 1, 1}, {1, 1, 5}},  {{1, 1, 1}, {5, 1, 1}},    {{0, 0, 0}, {-3, 4, -2}},
        {{0, 0, 0}, {0, 0, -1}}, {{2, 0, 0}, {0, 7, 0.5f}}, {{0, 0, 0}, {0, 5, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.point.x << ", " << k.point.y << ", " << k.point.z);
        // Starts each case tilted and rolled, so any roll carried over from the old rotation would
        // show in the checks.
        free().SetEulerAngles({10, 20, 30});
        free().SetPosition(k.from);
        free().FacePoint(k.point);
        EXPECT_TRUE(Near(free().forward(), glm::normalize(k.point - k.from)));
        EXPECT_NEAR(free().right().y, 0.0f, kTolerance);  // no roll
        // Facing straight up leaves the object's up axis level, with a Y of 0, so rounding may put
        // it slightly below.
        EXPECT_GE(free().up().y, -kTolerance);
    }
    // Facing the point it stands on changes nothing.
    const glm::quat before = free().rotation();
    // The vector from the object to the point has length zero here and gives no direction to face.
    free().FacePoint(free().position());
    EXPECT_TRUE(SameRotation(free().rotation(), before));
    // A child faces in world space, whatever its parent's turn.
    child().FacePoint({12, 0, -10});
    EXPECT_TRUE(Near(child().forward(), {0, 0, -1}));
}

// The world matrix worked out afresh from the local poses up the chain, with nothing kept.
glm::mat4 FreshWorldMatrix(const platform::SceneObject& o) {
    const platform::Transform& t = o.transform();
    // Read from right to left: a point is scaled, then turned, then moved. Another order would let
    // the scale or the turn act on the translation as well.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                            glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.0f), t.localScale());
    // The parent's matrix goes on the left so that it acts on the already placed local point. A
    // root ends the recursion with the identity.
    return (o.parent() ? FreshWorldMatrix(*o.parent()) : glm::mat4(1.0f)) * local;
}

// Multiplies rotations alone instead of taking them from the matrix: an uneven scale above a
// turned object skews the matrix axes, and they no longer describe a pure rotation.
glm::quat FreshRotation(const platform::SceneObject& o) {
    const glm::quat parent = o.parent() ? FreshRotation(*o.parent()) : glm::quat(1, 0, 0, 0);
    return glm::normalize(parent * o.transform().localRotation());
}

::testing::AssertionResult MatchesFreshWorldPose(const platform::SceneObject& o) {
    const platform::Transform& t = o.transform();
    const glm::mat4 fresh = FreshWorldMatrix(o);
    // Columns 0 to 2 hold the turned and scaled axes, column 3 the translation. The bottom row is
    // dropped, being 0, 0, 0, 1 for matrices built this way.
    for (int column = 0; column < 4; ++column)
        if (!Near(glm::vec3(t.worldMatrix()[column]), glm::vec3(fresh[column])))
            return ::testing::AssertionFailure() << o.path() << ": the world matrix is out of date";
    // Position and rotation are asked for on their own as well, since a correct matrix does not
    // prove that these getters are up to date.
    if (!Near(t.position(), glm::vec3(fresh[3])))
        return ::testing::AssertionFailure() << o.path() << ": the world position is out of date";
    if (!SameRotation(t.rotation(), FreshRotation(o)))
        return ::testing::AssertionFailure() << o.path() << ": the world rotation is out of date";
    return ::testing::AssertionSuccess();
}

// A free root, and a turned and scaled parent over a child over a grandchild, built anew per case.
struct Chain {
    // Plain pointers to objects made through the engine; the struct frees nothing. Unlike paths,
    // they still reach the objects after a change of parent.
    platform::SceneObject *free, *parent, *child, *grandchild;
    std::vector<platform::SceneObject*> all() const { return {free, parent, child, grandchild}; }
};

// The suffix tells the roots of different cases apart, from each other and from the fixture's own
// Free and Parent. Child and Grandchild need none, being under a parent of their own.
Chain MakeChain(platform::Engine& engine, const std::string& suffix) {
    Chain c;
    c.free = &engine.CreateObject("Free" + suffix);
    c.free->transform().SetLocalPosition({0, -5, 2});
    c.free->transform().SetLocalEulerAngles({0, 0, 90});
    // An uneven scale together with a turn, so that an object moved under this root gets local
    // values quite unlike its world ones.
    c.free->transform().SetLocalScale({3, 1, 1});
    c.parent = &engine.CreateObject("Parent" + suffix);
    c.parent->transform().SetLocalPosition({10, 0, 0});
    c.parent->transform().SetLocalEulerAngles({0, 90, 0});
    c.parent->transform().SetLocalScale({2, 2, 2});
    c.child = &engine.CreateObject("Child", c.parent);
    c.child->transform().SetLocalPosition({0, 0, 1});
    c.grandchild = &engine.CreateObject("Grandchild", c.child);
    c.grandchild->transform().SetLocalPosition({0, 1, 0});
    return c;
}

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeUpTheChain) {
    struct Case {
        const char* name;
        // The const covers the struct's pointers, not the objects behind them, so a case can still
        // change those.
        std::function<void(const Chain&)> change;
    };
    const Case cases[] = {
        {"parent moved",
         [](const Chain& c) {
             // The change must reach two levels down: Child goes to (-2, 3, 8) and Grandchild to
             // (-2, 5, 8).
             c.parent->transform().SetLocalPosition({-4, 3, 8});
         }},
        {"parent moved in world terms",
         [](const Chain& c) {
             c.parent->transform().Move({0, 0, 2});
         }},
        {"parent turned",
         [](const Chain& c) {
             c.parent->transform().SetLocalEulerAngles({30, 10, 70});
         }},
        {"parent turned in world terms",
         [](const Chain& c) {
             c.parent->transform().Turn({0, 45, 0}, Space::World);
         }},
        {"parent scaled",
         [](const Chain& c) {
             // Scaling Parent moves the objects below it as well: Child goes from (12, 0, 0) to
             // (10.5, 0, 0), and Grandchild from (12, 2, 0) to (10.5, 3, 0).
             c.parent->transform().SetLocalScale({1, 3, 0.5f});
         }},
        {"parent given a parent", [](const Chain& c) { c.parent->SetParent(c.free); }},
        {"child given another parent", [](const Chain& c) { c.child->SetParent(c.free); }},
        {"child made a root", [](const Chain& c) { c.child->SetParent(nullptr); }},
        {"child moved",
         [](const Chain& c) {
             c.child->transform().SetPosition({1, 2, 3});
         }},
        {"child turned",
         [](const Chain& c) {
             // Child turns in place, but Grandchild stands off from it and has to swing round with
             // it.
             c.child->transform().SetRotation(QuatFromEuler({5, 6, 7}));
         }},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new chain for each case, so one change does not build on another. Earlier chains stay
        // in the engine, hence the running number.
        const Chain chain = MakeChain(engine, std::to_string(n++));
        // Read every world value first, so that what the change must reach is kept.
        for (const platform::SceneObject* o : chain.all()) ASSERT_TRUE(MatchesFreshWorldPose(*o));
        // All four objects are checked again afterwards, including those above or beside the
        // change, whose values must still be right.
        k.change(chain);
        for (const platform::SceneObject* o : chain.all()) EXPECT_TRUE(MatchesFreshWorldPose(*o));
    }
}

TEST_F(TransformTest, WorldWritesUnderATurnedUnevenlyScaledChainComeBack) {
    // No scale factor here is zero, so the parent chain can be undone and each world position has
    // a local one that gives it.
    parent().SetLocalScale({2, 0.5f, 4});
    parent().SetLocalEulerAngles({20, 75, -30});
    child().SetLocalScale({1, 3, 1});
    child().SetLocalEulerAngles({0, 0, 40});
    const glm::vec3 points[] = {{0, 0, 0}, {12, -3, 7.5f}, {-100, 40, 0.25f}};
    const glm::vec3 turns[] = {{0, 0, 0}, {10, 200, 30}, {-80, 5, 170}};
    // Child goes first and keeps its last written pose, so Grandchild is then tested under a
    // parent at (-100, 40, 0.25) that is turned as well.
    for (const char* path : {"/Parent/Child", "/Parent/Child/Grandchild"}) {
        SCOPED_TRACE(path);
        platform::Transform* t = &Obj(path).transform();
        for (const glm::vec3& p : points) {
            t->SetPosition(p);
            EXPECT_TRUE(Near(t->position(), p));
            // A write that merely stored the world position would pass the check above; this one
            // works the pose out again from the local values.
            EXPECT_TRUE(MatchesFreshWorldPose(Obj(path)));
        }
        for (const glm::vec3& e : turns) {
            t->SetRotation(QuatFromEuler(e));
            // Only the turns up the chain take part in a world rotation, so it comes back despite
            // the uneven scales.
            EXPECT_TRUE(SameRotation(t->rotation(), QuatFromEuler(e)));
        }
    }
}

TEST_F(TransformTest, EveryPoseChangeIsCounted) {
    // The count is compared with its starting value because loading the scene may already have
    // added to it.
    const std::uint64_t start = free().changeCount();
    free().SetPosition({1, 0, 0});
    free().SetLocalRotation(QuatFromEuler({0, 10, 0}));
    free().SetLocalScale({2, 2, 2});
    free().Move({1, 0, 0});
    // One count for each of the four calls, whether it sets a world value, sets a local value or
    // moves by an offset.
    EXPECT_EQ(free().changeCount(), start + 4);
    (void)free().position();
    // Reading a world value after a change must not count as a change, even if it has to be worked
    // out first.
    EXPECT_EQ(free().changeCount(), start + 4);
}

}  // namespace
}  // namespace enginetest
