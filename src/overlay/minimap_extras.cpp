/*
 * Paints a top-down map beneath the frame picture: ground colour, box quads, markers, then the bus
 * arrow, clipped to the frame's opening. Prepare must run before the widgets of each frame; it
 * stores the engine, reads the bus pose and marks the boxes as stale. Before acts just on the
 * widget that shows the frame picture, and the first such widget gathers and sorts the boxes, so a
 * frame without a minimap never walks the scene and a second minimap reuses the list.
 */
#include "overlay/minimap_extras.h"

#include <algorithm>
#include <cmath>

#include "services/minimap.h"
#include "ui/widgets.h"
#include "vehicle/vehicle.h"

namespace overlay {

namespace {

// The frame picture's opening, as a share of its side.
constexpr float kInset = 14.0f / 220.0f;
constexpr platform::Color kGround{0.2f, 0.32f, 0.2f, 1};
constexpr platform::Color kBus{1, 1, 1, 1};
constexpr platform::Color kOutline{0.05f, 0.05f, 0.1f, 1};

glm::vec2 Ground(const glm::vec3& p) {
    return {p.x, p.z};
}

}  // namespace

void MinimapExtras::Prepare(platform::Engine& engine) {
    engine_ = &engine;
    gathered_ = false;
    hasBus_ = false;
    if (const platform::Vehicle* bus = platform::Vehicle::ActivePlayerVehicle(engine)) {
        const platform::Transform& pose = bus->object().transform();
        bus_ = Ground(pose.position());
        const glm::vec2 forward = Ground(pose.forward());
        // A bus pointing straight up or down leaves almost no length on the ground, and
        // normalizing that would give NaN, so north stands in.
        heading_ = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec2(0, 1);
        hasBus_ = true;
    }
}

void MinimapExtras::Gather(const platform::SceneObject& object) {
    // Returning here also skips the children, so one object that is not live hides everything
    // below it.
    if (!object.live()) return;
    const auto* shape = object.Get<platform::Shape>();
    if (shape && shape->enabled() && shape->shape == "box" && shape->color.a > 0) {
        const glm::mat4 m = object.transform().worldMatrix();
        Footprint box{};
        // The corners go round the square in order, as the quad fill needs; swapping two would
        // make the edges cross. They lie on the box's top face, half a unit up in its own space.
        const glm::vec2 corner[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        for (int i = 0; i < 4; ++i)
            box.corners[i] = Ground(glm::vec3(m * glm::vec4(corner[i].x, 0.5f, corner[i].y, 1)));
        box.top = (m * glm::vec4(0, 0.5f, 0, 1)).y;
        box.colour = shape->color;
        boxes_.push_back(box);
    }
    for (const auto& child : object.children()) Gather(*child);
}

void MinimapExtras::Before(PaintKit& kit, const LaidWidget& widget) {
    const auto* frame = widget.object->Get<platform::Image>();
    if (!frame || frame->picture != kMinimapFrame || !engine_) return;
    if (!gathered_) {
        boxes_.clear();
        for (platform::SceneObject* root : engine_->Roots()) Gather(*root);
        // Lower tops are painted first and get covered by higher ones. Being stable, the sort
        // leaves boxes of equal height in scene order, so their overlap looks the same every
        // frame.
        std::stable_sort(boxes_.begin(), boxes_.end(),
                         [](const Footprint& a, const Footprint& b) { return a.top < b.top; });
        gathered_ = true;
    }
    const glm::vec2 inset = widget.rect.size() * kInset;
    const WindowRect map{widget.rect.min + inset, widget.rect.max - inset};
    const float metres = kMinimapSpan;
    // Pixels per metre, from the shorter side. A 220-pixel frame loses 14 on each side, leaving
    // 192, so k is about 1.07 and a point 45 metres east of the view lands 48 pixels right of the
    // centre.
    const float k = std::min(map.size().x, map.size().y) / metres;
    const glm::vec2 centre = map.centre();
    // With no active bus the map centres on the world's origin.
    const glm::vec2 view = hasBus_ ? bus_ : glm::vec2(0);
    // x east to the right, z north upwards.
    const auto on_map = [&](glm::vec2 ground) {
        return glm::vec2(centre.x + (ground.x - view.x) * k, centre.y - (ground.y - view.y) * k);
    };
    const float a = widget.alpha;
    kit.list.PushClipRect(Im(map.min), Im(map.max), true);
    kit.list.AddRectFilled(Im(map.min), Im(map.max), Packed(kGround, a));
    for (const Footprint& box : boxes_) {
        ImVec2 p[4];
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 q = on_map(box.corners[i]);
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
            p[i] = Im(q);
        }
        // Compares the quad's bounding rectangle with the map. The clip would hide such a quad
        // anyway; this spares the draw list its vertices.
        if (hi.x < map.min.x || lo.x > map.max.x || hi.y < map.min.y || lo.y > map.max.y) continue;
        kit.list.AddQuadFilled(p[0], p[1], p[2], p[3], Packed(box.colour, a));
    }

    const float s = widget.scale;
    if (const auto* minimap = engine_->service<platform::Minimap>()) {
        // The margin equals the outline's radius, so a marker held at the edge still shows whole.
        // Each axis is clamped by itself, so a distant marker may sit off its true direction.
        const glm::vec2 edge_lo = map.min + 8 * s, edge_hi = map.max - 8 * s;
        for (const platform::MinimapMarkerView& marker : minimap->Markers()) {
            const glm::vec2 at = glm::clamp(on_map(Ground(marker.position)), edge_lo, edge_hi);
            kit.list.AddCircleFilled(Im(at), 8 * s, Packed(kOutline, a));
            kit.list.AddCircleFilled(Im(at), 6.5f * s, Packed(marker.color, a));
            kit.list.AddCircle(Im(at), 6.5f * s, IM_COL32(255, 255, 255, 220 * a), 0, 1.5f * s);
        }
    }
    if (hasBus_) {
        const glm::vec2 f(heading_.x, -heading_.y);  // forward on the map, y down
        const glm::vec2 side(-f.y, f.x);
        const float len = 11 * s;
        const glm::vec2 tip = centre + f * len, back = centre - f * len * 0.7f;
        // A dart with a notch in its tail. At scale 1 the tip is 11 pixels ahead, the wings 7.7
        // behind and 8.25 to either side, the notch 3.3 behind.
        const ImVec2 arrow[4] = {Im(tip), Im(back + side * len * 0.75f), Im(centre - f * len * 0.3f),
                                 Im(back - side * len * 0.75f)};
        kit.list.AddPolyline(arrow, 4, Packed(kOutline, a), ImDrawFlags_Closed, 4 * s);
        // The dart is concave, so it is filled as two triangles sharing the line from tip to
        // notch. They come after the outline and cover its inner half.
        kit.list.AddTriangleFilled(arrow[0], arrow[1], arrow[2], Packed(kBus, a));
        kit.list.AddTriangleFilled(arrow[0], arrow[2], arrow[3], Packed(kBus, a));
    }
    kit.list.PopClipRect();
}

}  // namespace overlay
