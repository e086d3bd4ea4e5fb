// The window's pointer on a touch area: the mouse going down on it starts the showroom's drag and
// letting go ends it, wherever the pointer is by then; a button without an area just clicks.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "input/desktop_input.h"
#include "sdl_test_events.h"
#include "setup/game_setup.h"
#include "ui/widgets.h"

namespace {

constexpr glm::ivec2 kWindow{1280, 720};

// A touch area in the window's left half bound to the drag control, which turns the pivot about
// the world's up axis by a tenth of a degree per pixel across.
constexpr const char* kScene = R"({"objects": [
  {"name": "Pivot"},
  {"name": "Showroom", "components": [{"type": "RotateCamera", "targetObject": "/Pivot", "speed": 0.1,
    "horizontal": true, "toRotate": true, "rotateY": true, "globalRotation": true}]},
  {"name": "Area", "components": [{"type": "Button"}, {"type": "TouchArea",
    "onPressDown": [{"object": "/Showroom", "component": "RotateCamera", "operation": "TouchpadActivate", "args": []}],
    "onRelease": [{"object": "/Showroom", "component": "RotateCamera", "operation": "TouchpadDeactivate", "args": []}]}]}
]})";

class TouchAreaInputTest : public ::testing::Test {
protected:
    TouchAreaInputTest() {
        SetUpGame();
        engine_.SetFrameDuration(platform::Engine::kPhysicsStep);
        EXPECT_TRUE(engine_.library().AddScene("Showroom", kScene).ok());
        EXPECT_TRUE(engine_.LoadScene("Showroom").ok());
        engine_.RunFrame();
        platform::Button* area = engine_.Find("/Area")->Get<platform::Button>();
        input_.SetButtonHitTest([area](platform::Engine&, glm::vec2 p, glm::ivec2) -> platform::Button* {
            return p.x < 640 ? area : nullptr;
        });
    }

    void Send(const SDL_Event& event) { input_.Handle(event, engine_, kWindow); }
    float Degrees() {
        const glm::vec3 forward = engine_.Find("/Pivot")->transform().rotation() * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(forward.x, forward.z));
    }

    platform::Engine engine_;
    input::DesktopInput input_;
};

TEST_F(TouchAreaInputTest, TheDragLastsFromTheMouseGoingDownOnTheAreaToItsRelease) {
    Send(MouseEvent(SDL_MOUSEMOTION, 100, 300));
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 100, 300));
    Send(MouseEvent(SDL_MOUSEMOTION, 130, 300));
    engine_.RunFrame();
    EXPECT_NEAR(Degrees(), 3, 1e-3) << "30 pixels across, held";
    // Dragged off the area, the hold goes on until the button comes up, far off it.
    Send(MouseEvent(SDL_MOUSEMOTION, 900, 300));
    engine_.RunFrame();
    EXPECT_NEAR(Degrees(), 80, 1e-3);
    Send(MouseEvent(SDL_MOUSEBUTTONUP, 900, 300));
    Send(MouseEvent(SDL_MOUSEMOTION, 1000, 300));
    engine_.RunFrame();
    EXPECT_NEAR(Degrees(), 80, 1e-3) << "let go: moving turns nothing";
}

TEST_F(TouchAreaInputTest, AMouseGoingDownOffTheAreaHoldsNothing) {
    Send(MouseEvent(SDL_MOUSEMOTION, 700, 300));
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 700, 300));
    Send(MouseEvent(SDL_MOUSEMOTION, 600, 300));
    engine_.RunFrame();
    Send(MouseEvent(SDL_MOUSEBUTTONUP, 600, 300));
    EXPECT_NEAR(Degrees(), 0, 1e-3);
}

}  // namespace
