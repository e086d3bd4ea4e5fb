// Turns worked out in a batch give, bit for bit, what glm::slerp and the transform's own rotation
// writes give one at a time: on a root and under turned parents, along arcs and along chords, from
// either side of the sphere, over a batch filled nearly to its capacity.

#include "animation/turn_batch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using platform::ShortArc;
using platform::TurnBatch;

::testing::AssertionResult SameBits(const glm::quat& a, const glm::quat& b) {
    if (std::memcmp(&a, &b, sizeof a) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "quat(" << a.w << ", " << a.x << ", " << a.y << ", " << a.z << ") is not, to the bit, quat("
           << b.w << ", " << b.x << ", " << b.y << ", " << b.z << ")";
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
    return turns;  // 61
}

TEST(TurnBatchTest, LocalTurnsAreWhatSlerpGivesAndWhatTheTransformKeeps) {
    const std::vector<Turn> turns = Turns();
    ASSERT_LE(turns.size(), TurnBatch::kCapacity);
    TurnBatch batch(TurnBatch::Terms::Local);
    for (const Turn& t : turns) batch.Add(ShortArc::Between(t.from, t.to), t.share);
    batch.Run();
    for (std::size_t lane = 0; lane < turns.size(); ++lane) {
        SCOPED_TRACE("turn " + std::to_string(lane));
        const Turn& t = turns[lane];
        const glm::quat point = glm::slerp(t.from, t.to, t.share);
        EXPECT_TRUE(SameBits(batch.point(lane), point));
        EXPECT_TRUE(SameBits(batch.local(lane), glm::normalize(point)));
        EXPECT_TRUE(SameBits(ShortArc::Between(t.from, t.to).end(), t.to));
    }
}

class TurnBatchUnderParentsTest : public EngineTest {};

TEST_F(TurnBatchUnderParentsTest, WorldTurnsKeepWhatSetRotationKeeps) {
    const std::vector<Turn> turns = Turns();
    // A root, and children under a turned parent and under a turned, unevenly scaled grandparent.
    platform::SceneObject& grandparent = engine.CreateObject("Grandparent");
    grandparent.transform().SetLocalEulerAngles({30, 200, 10});
    grandparent.transform().SetLocalScale({1, 3, 0.5f});
    platform::SceneObject& parent = engine.CreateObject("Parent", &grandparent);
    parent.transform().SetLocalEulerAngles({-20, 45, 80});
    std::vector<platform::SceneObject*> objects = {&engine.CreateObject("Root"),
                                                   &engine.CreateObject("Child", &grandparent),
                                                   &engine.CreateObject("Grandchild", &parent)};
    TurnBatch batch(TurnBatch::Terms::World);
    for (std::size_t lane = 0; lane < turns.size(); ++lane) {
        const platform::Transform& o = objects[lane % objects.size()]->transform();
        batch.Add(ShortArc::Between(turns[lane].from, turns[lane].to), turns[lane].share,
                  o.parentInverseRotation());
    }
    batch.Run();
    for (std::size_t lane = 0; lane < turns.size(); ++lane) {
        SCOPED_TRACE("turn " + std::to_string(lane));
        platform::Transform& o = objects[lane % objects.size()]->transform();
        EXPECT_TRUE(SameBits(batch.parentInverse(lane), o.parentInverseRotation()));
        o.SetRotation(glm::slerp(turns[lane].from, turns[lane].to, turns[lane].share));
        EXPECT_TRUE(SameBits(batch.local(lane), o.localRotation()));
        o.SetNormalizedLocalRotation(batch.local(lane));
        EXPECT_TRUE(SameBits(batch.local(lane), o.localRotation()));
    }
}

}  // namespace
}  // namespace enginetest
