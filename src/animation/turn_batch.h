#pragma once
// The turns of many tweens worked out together, four at a time: for each, the point on its arc at
// its share of the way, and the local rotation a transform keeps for that point (normalized; for a
// world turn taken through the parent's inverse rotation first). Each lane does exactly what glm
// does for one rotation at a time, operation for operation, so every result has the same bits as
// glm::slerp and Transform::SetLocalRotation or SetRotation would give.

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "animation/short_arc.h"

namespace platform {

class TurnBatch {
public:
    static constexpr std::size_t kCapacity = 64;

    void Clear() { count_ = 0; }
    std::size_t size() const { return count_; }
    bool full() const { return count_ == kCapacity; }
    // Add the point at share `a` of arc; a world turn gives its parent's inverse rotation, a local
    // one nullptr. Returns the turn's lane.
    std::size_t Add(const ShortArc& arc, float a, const glm::quat* parent_inverse);
    // Work out every turn added since Clear.
    void Run();

    // The point on the arc (what glm::slerp gives).
    const glm::quat& point(std::size_t lane) const { return points_[lane]; }
    // What the transform keeps for it: glm::normalize(point), or for a world turn
    // glm::normalize(glm::normalize(parentInverse * point)).
    const glm::quat& local(std::size_t lane) const { return locals_[lane]; }
    // The parent's inverse rotation a world turn was added with.
    const glm::quat& parentInverse(std::size_t lane) const { return inverses_[lane]; }

private:
    using Lanes = float __attribute__((vector_size(16)));
    using LaneMask = std::int32_t __attribute__((vector_size(16)));
    static constexpr std::size_t kGroups = kCapacity / 4;
    // Quaternions of kCapacity lanes, one component per array, four lanes to an element.
    struct Quats {
        std::array<Lanes, kGroups> w{}, x{}, y{}, z{};
    };
    static void Set(Quats& q, std::size_t lane, const glm::quat& v);
    static glm::quat Get(const Quats& q, std::size_t lane);

    std::size_t count_ = 0;
    Quats fromLanes_, towardLanes_, inverseLanes_;
    std::array<Lanes, kGroups> share_{}, sinFrom_{}, sinToward_{}, sinAngle_{};
    std::array<LaneMask, kGroups> chord_{}, world_{};
    Quats pointLanes_, localLanes_;
    // The results one turn to an element, as the tweens read them.
    std::array<glm::quat, kCapacity> points_{}, locals_{}, inverses_{};
};

}  // namespace platform
