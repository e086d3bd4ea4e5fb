#pragma once
// Tweens under test: objects built in code with a starting pose, frames run until a tween ends, and
// readable failure output for GLM values.

#include <ostream>

#include "animation/tween.h"
#include "engine_fixture.h"

namespace glm {
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const quat& q, std::ostream* os) {
    *os << "quat(w " << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")";
}
}  // namespace glm

namespace enginetest {

class TweenTest : public EngineTest {
public:
    // A new object with a local pose (Euler degrees).
    platform::SceneObject& Make(const std::string& name, glm::vec3 position = glm::vec3(0.0f),
                                glm::vec3 euler = glm::vec3(0.0f), platform::SceneObject* parent = nullptr) {
        platform::SceneObject& o = engine.CreateObject(name, parent);
        o.transform().SetLocalPosition(position);
        o.transform().SetLocalEulerAngles(euler);
        return o;
    }
    // A parent away from the origin, turned and scaled, so world and local values differ.
    platform::SceneObject& TurnedParent(const std::string& name = "Parent") {
        platform::SceneObject& p = Make(name, {10, 1, -3}, {0, 90, 0});
        p.transform().SetLocalScale({2, 2, 2});
        return p;
    }
    // Frames until the tween is no longer active; the frames run, or -1 if it never ends in limit.
    int RunUntilDone(const platform::TweenHandle& tween, int limit = 1000) {
        for (int frames = 1; frames <= limit; ++frames) {
            engine.RunFrame();
            if (!tween.active()) return frames;
        }
        return -1;
    }
};

// The angle in degrees between two rotations.
inline float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(std::min(d, 1.0f)));
}

}  // namespace enginetest
