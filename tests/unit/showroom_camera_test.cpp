// The showroom's drag control: which axes a drag moves, scales and turns, in which frame and in
// which order, one physics step at a time.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "menus/RotateCamera.h"
#include "setup/game_setup.h"

namespace {

// The target starts turned a quarter about the world's up axis (so its own x is the world's -z),
// unless the test gives another rotation.
std::string Scene(const std::string& flags, const std::string& rotation = "[0, 90, 0]") {
    return R"({"objects": [
  {"name": "Target", "rotation": )" +
           rotation + R"(},
  {"name": "Showroom", "components": [{"type": "RotateCamera", "targetObject": "/Target", "speed": 0.1)" +
           (flags.empty() ? "" : ", " + flags) + R"(}]}
]})";
}

struct Pose {
    glm::vec3 position;
    glm::vec3 scale;
    glm::quat rotation;
};

class ShowroomCameraTest : public ::testing::Test {
protected:
    ShowroomCameraTest() { SetUpGame(); }

    // Loads the scene with those flags, holds the touch area at (100, 100), moves the pointer by
    // delta and runs the one physics step that applies it.
    Pose Drag(const std::string& flags, glm::vec2 delta) {
        Load(Scene(flags));
        engine_->SetPointerPosition({100, 100});
        engine_->FindComponent<RotateCamera>()->TouchpadActivate();
        engine_->SetPointerPosition(glm::vec2(100, 100) + delta);
        engine_->RunFrame();
        const platform::Transform& t = engine_->Find("/Target")->transform();
        return {t.position(), t.localScale(), t.rotation()};
    }

    // A new run with the scene loaded and its first frame run, one physics step a frame.
    void Load(const std::string& scene) {
        engine_ = std::make_unique<platform::Engine>();
        engine_->SetFrameDuration(platform::Engine::kPhysicsStep);
        EXPECT_TRUE(engine_->library().AddScene("Showroom", scene).ok());
        EXPECT_TRUE(engine_->LoadScene("Showroom").ok());
        engine_->RunFrame();
    }

    std::unique_ptr<platform::Engine> engine_;
};

const glm::quat kStart = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

glm::quat Turned(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4) << what << " [" << i << "]";
}

void ExpectSameTurn(const glm::quat& actual, const glm::quat& expected) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0, 1e-6);
}

TEST_F(ShowroomCameraTest, EachFlagPicksItsAxesAndFrame) {
    struct Case {
        const char* name;
        std::string flags;
        glm::vec2 delta;
        glm::vec3 position;
        glm::vec3 scale;
        glm::quat rotation;
    };
    const Case cases[] = {
        // Moves go along the target's own axes: its x is the world's -z.
        {"move own x",
         R"("horizontal": true, "toMove": true, "movementX": true)",
         {10, 20},
         {0, 0, -1},
         {1, 1, 1},
         kStart},
        {"move own y by the vertical movement only",
         R"("vertical": true, "toMove": true, "movementY": true)",
         {10, 20},
         {0, 2, 0},
         {1, 1, 1},
         kStart},
        {"move own z by both",
         R"("horizontal": true, "vertical": true, "toMove": true, "movementZ": true)",
         {10, 20},
         {3, 0, 0},
         {1, 1, 1},
         kStart},
        {"scale x and z by both",
         R"("horizontal": true, "vertical": true, "toScale": true, "scaleX": true, "scaleZ": true)",
         {10, 20},
         {0, 0, 0},
         {4, 1, 4},
         kStart},
        {"scale uniform",
         R"("horizontal": true, "toScale": true, "scaleUniform": true)",
         {10, 20},
         {0, 0, 0},
         {2, 2, 2},
         kStart},
        {"scale without a floor",
         R"("horizontal": true, "toScale": true, "scaleY": true)",
         {-30, 0},
         {0, 0, 0},
         {1, -2, 1},
         kStart},
        {"turn about the own x",
         R"("horizontal": true, "toRotate": true, "rotateX": true)",
         {100, 0},
         {0, 0, 0},
         {1, 1, 1},
         kStart * Turned(10, {1, 0, 0})},
        {"turn about the world's x",
         R"("horizontal": true, "toRotate": true, "rotateX": true, "globalRotation": true)",
         {100, 0},
         {0, 0, 0},
         {1, 1, 1},
         Turned(10, {1, 0, 0}) * kStart},
        {"diagonal drag about y",
         R"("horizontal": true, "vertical": true, "toRotate": true, "rotateY": true)",
         {30, 50},
         {0, 0, 0},
         {1, 1, 1},
         Turned(98, {0, 1, 0})},
        // Move, then scale, then turn: the move goes along the own x as it was before the turn.
        {"all three in one step",
         R"("horizontal": true, "toMove": true, "movementX": true, "toScale": true, "scaleUniform": true,
            "toRotate": true, "rotateY": true)",
         {10, 0},
         {0, 0, -1},
         {2, 2, 2},
         Turned(91, {0, 1, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pose pose = Drag(c.flags, c.delta);
        ExpectNear(pose.position, c.position, "position");
        ExpectNear(pose.scale, c.scale, "scale");
        ExpectSameTurn(pose.rotation, c.rotation);
    }
}

TEST_F(ShowroomCameraTest, TheIdleSpinTurnsAboutTheWorldsUpAxisEveryStep) {
    // Tipped forward, so a spin about its own up axis would differ from one about the world's.
    Load(Scene(R"("selfRot": true)", "[30, 0, 0]"));
    const platform::Transform& t = engine_->Find("/Target")->transform();
    const glm::quat before = t.rotation();
    engine_->RunFrames(300);
    ExpectSameTurn(t.rotation(), Turned(-30, {0, 1, 0}) * before);
    // Switched off, and the touch area not held: the target stays as it is.
    engine_->FindComponent<RotateCamera>()->stopSelfRot();
    const glm::quat stopped = t.rotation();
    engine_->RunFrames(5);
    ExpectSameTurn(t.rotation(), stopped);
}

}  // namespace
