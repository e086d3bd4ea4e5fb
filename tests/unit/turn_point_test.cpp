// What a turn keeps is, within a few units in the last place, what the transform's own rotation
// writes keep for glm::slerp's point: on a root and under turned parents, along arcs and along
// chords, from either side of the sphere. The sine the turns take is checked against the correctly
// rounded one.

#include "animation/turn_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "animation/lane_sine.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

using platform::ShortArc;

::testing::AssertionResult SameBits(const glm::quat& a, const glm::quat& b) {
    if (std::memcmp(&a, &b, sizeof a) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "quat(" << a.w << ", " << a.x << ", " << a.y << ", " << a.z << ") is not, to the bit, quat("
           << b.w << ", " << b.x << ", " << b.y << ", " << b.z << ")";
}

// Floats in order: neighbours differ by one.
std::int64_t Ordinal(float f) {
    std::int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits < 0 ? -static_cast<std::int64_t>(bits & 0x7fffffff) : bits;
}

// Each component within a few units in the last place of glm's, or within a hair of it near zero.
::testing::AssertionResult NearlySlerp(const glm::quat& q, const glm::quat& slerp) {
    for (int i = 0; i < 4; ++i)
        if (std::llabs(Ordinal(q[i]) - Ordinal(slerp[i])) > 8 && std::fabs(q[i] - slerp[i]) > 1e-7f)
            return ::testing::AssertionFailure()
                   << "component " << i << " is " << q[i] << ", glm::slerp gives " << slerp[i];
    return ::testing::AssertionSuccess();
}

struct Turn {
    glm::quat from, to;
    float share;
};

// Turns of every sort: random ones, the same rotation both ends (a chord of no length), the
// opposite sign both ends (the same rotation the other way round), ends a hair apart, ends almost
// half a turn apart, and shares at and near both ends.
std::vector<Turn> Turns() {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), share(0.0f, 1.0f);
    const auto rotation = [&] {
        return glm::normalize(glm::quat(unit(random), unit(random), unit(random), unit(random)));
    };
    std::vector<Turn> turns;
    for (int i = 0; i < 45; ++i) turns.push_back({rotation(), rotation(), share(random)});
    const glm::quat q = rotation();
    const glm::quat nudge = glm::angleAxis(1e-4f, glm::vec3(0, 1, 0));
    const glm::quat half = glm::angleAxis(glm::radians(179.9f), glm::vec3(1, 0, 0));
    for (float a : {0.0f, 1e-6f, 0.5f, 0.999999f}) {
        turns.push_back({q, q, a});
        turns.push_back({q, -q, a});
        turns.push_back({q, q * nudge, a});
        turns.push_back({q, q * half, a});
    }
    return turns;
}

platform::FloatLanes Along(const Turn& t) {
    return platform::turn_point::Along(ShortArc::Between(t.from, t.to), t.share);
}

TEST(TurnPointTest, LocalTurnsKeepSlerpsPointNormalized) {
    for (const Turn& t : Turns()) {
        EXPECT_TRUE(NearlySlerp(platform::turn_point::LocalOf(Along(t)),
                                glm::normalize(glm::slerp(t.from, t.to, t.share))));
        EXPECT_TRUE(SameBits(ShortArc::Between(t.from, t.to).end(), t.to));
    }
}

class TurnPointUnderParentsTest : public EngineTest {};

TEST_F(TurnPointUnderParentsTest, WorldTurnsKeepWhatSetRotationKeepsForSlerpsPoint) {
    // A root, and children under a turned parent and under a turned, unevenly scaled grandparent.
    platform::SceneObject& grandparent = engine.CreateObject("Grandparent");
    grandparent.transform().SetLocalEulerAngles({30, 200, 10});
    grandparent.transform().SetLocalScale({1, 3, 0.5f});
    platform::SceneObject& parent = engine.CreateObject("Parent", &grandparent);
    parent.transform().SetLocalEulerAngles({-20, 45, 80});
    std::vector<platform::SceneObject*> objects = {&engine.CreateObject("Root"),
                                                   &engine.CreateObject("Child", &grandparent),
                                                   &engine.CreateObject("Grandchild", &parent)};
    const std::vector<Turn> turns = Turns();
    for (std::size_t i = 0; i < turns.size(); ++i) {
        SCOPED_TRACE("turn " + std::to_string(i));
        platform::Transform& o = objects[i % objects.size()]->transform();
        const glm::quat kept = platform::turn_point::LocalUnder(o.parentInverseRotation(), Along(turns[i]));
        o.SetRotation(glm::slerp(turns[i].from, turns[i].to, turns[i].share));
        EXPECT_TRUE(NearlySlerp(kept, o.localRotation()));
        EXPECT_NEAR(glm::length(kept), 1.0f, 1e-6f);
    }
}

// Over a quarter turn either way, every 97th float: at most two units in the last place from the
// correctly rounded sine, and exactly the angle itself where the angle is too small for more.
TEST(LaneSineTest, IsWithinTwoUnitsInTheLastPlaceOverAQuarterTurn) {
    const float end = std::numbers::pi_v<float> / 2;
    std::int64_t worst = 0;
    float worstAt = 0;
    std::int32_t last;
    std::memcpy(&last, &end, sizeof last);
    for (std::int32_t bits = 0; bits <= last; bits += 97) {
        float x;
        std::memcpy(&x, &bits, sizeof x);
        const platform::FloatLanes lanes = {x, -x, x, -x};
        const platform::FloatLanes sine = platform::LaneSine(lanes);
        const float exact = static_cast<float>(std::sin(static_cast<double>(x)));
        for (int lane = 0; lane < 4; ++lane) {
            const std::int64_t off = std::llabs(Ordinal(sine[lane]) - Ordinal(lane % 2 ? -exact : exact));
            if (off > worst) worst = off, worstAt = x;
        }
    }
    EXPECT_LE(worst, 2) << "at " << worstAt;
    EXPECT_EQ(platform::LaneSine(platform::FloatLanes{1e-20f, 0, -0.0f, 1e-30f})[0], 1e-20f);
}

}  // namespace
}  // namespace enginetest
