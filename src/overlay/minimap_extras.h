#pragma once
// The minimap, drawn inside the scene's minimap frame (the live image whose picture is
// kMinimapFrame): the city's boxes seen from above, lowest first, so the roads lie on the ground
// and the buildings stand on them; the minimap service's markers, kept on the map's edge when
// they are further off; the player's bus in the middle as an arrow along its heading. North
// (+z) is up.

#include <glm/glm.hpp>
#include <vector>

#include "overlay/widget_extras.h"

namespace overlay {

inline constexpr const char* kMinimapFrame = "minimap_frame";
// Metres of the city across the map.
inline constexpr float kMinimapSpan = 180;

class MinimapExtras : public WidgetExtras {
public:
    void Prepare(platform::Engine& engine) override;
    void Before(PaintKit& kit, const LaidWidget& widget) override;
    void After(PaintKit&, const LaidWidget&) override {}

private:
    // A box seen from above: its top's corners on the ground (x, z) and its top's height.
    struct Footprint {
        glm::vec2 corners[4];
        float top;
        platform::Color colour;
    };

    void Gather(const platform::SceneObject& object);

    platform::Engine* engine_ = nullptr;
    bool hasBus_ = false;
    glm::vec2 bus_{0, 0};      // the player vehicle's place on the ground
    glm::vec2 heading_{0, 1};  // and its forward direction
    std::vector<Footprint> boxes_;
    bool gathered_ = false;  // this frame's boxes are gathered (only when a frame is drawn)
};

}  // namespace overlay
