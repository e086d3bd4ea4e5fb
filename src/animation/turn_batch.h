#pragma once
// The turns of many tweens worked out together: for each, the point on its arc at its share of
// the way, and the local rotation a transform keeps for that point. Each does what glm does for
// one rotation, operation for operation (the four components of a quaternion side by side), with
// the sines of four turns at a time (lane_sine.h): a point is glm::slerp's but for those sines,
// and what is kept for it has the bits Transform::SetLocalRotation or SetRotation give.

#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "animation/short_arc.h"

namespace platform {

class TurnBatch {
public:
    static constexpr std::size_t kCapacity = 64;
    // Local turns are kept as normalized; world turns are taken through the parent's inverse
    // rotation first, as SetRotation takes them.
    enum class Terms { Local, World };

    explicit TurnBatch(Terms terms) : terms_(terms) {}

    void Clear() { count_ = 0; }
    // Add the point at share `a` of arc; returns the turn's lane. At most kCapacity turns between
    // Clears.
    std::size_t Add(const ShortArc& arc, float a) {
        const std::size_t lane = count_++;
        froms_[lane] = arc.from;
        towards_[lane] = arc.toward;
        shares_[lane] = a;
        angles_[lane] = arc.angle;
        sinAngles_[lane] = arc.sinAngle;
        return lane;
    }
    // The same for world terms, under a parent of that inverse rotation.
    std::size_t Add(const ShortArc& arc, float a, const glm::quat& parent_inverse) {
        inverses_[count_] = parent_inverse;
        return Add(arc, a);
    }
    // Work out the point and what the transform keeps for every turn added since Clear.
    void Run();

    // The point on the arc (what glm::slerp gives, with the sines of lane_sine.h).
    const glm::quat& point(std::size_t lane) const { return points_[lane]; }
    // What the transform keeps for it: glm::normalize(point), or in world terms
    // glm::normalize(glm::normalize(parentInverse * point)).
    const glm::quat& local(std::size_t lane) const { return locals_[lane]; }
    // The parent's inverse rotation a world turn was added with.
    const glm::quat& parentInverse(std::size_t lane) const { return inverses_[lane]; }

    // What SetRotation(world) keeps under a parent of that inverse rotation.
    static glm::quat LocalUnder(const glm::quat& parent_inverse, const glm::quat& world);

private:
    Terms terms_;
    std::size_t count_ = 0;
    // Each turn's arc and share, four turns to a vector in Run.
    std::array<glm::quat, kCapacity> froms_{}, towards_{};
    std::array<float, kCapacity> shares_{}, angles_{}, sinAngles_{};
    std::array<glm::quat, kCapacity> points_{}, locals_{}, inverses_{};
};

}  // namespace platform
