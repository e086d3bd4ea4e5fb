/*
 * Adds captions, a gauge track and an engine lamp around the driving display's own widgets.
 * `Prepare` has to run first: it notes which scene objects are the speed, gear and gauge widgets
 * and copies the vehicle's state. `Before` and `After` then compare each widget they are handed
 * with those objects, one painting beneath the widget and the other on top of or beside it.
 */
#include "overlay/driving_display_extras.h"

#include <algorithm>

#include "vehicle/driving_display.h"
#include "vehicle/vehicle.h"

namespace overlay {

namespace {

constexpr platform::Color kCaption{0.75f, 0.85f, 1, 0.85f};
constexpr platform::Color kTrack{0, 0, 0, 0.55f};
constexpr platform::Color kLampOn{0.3f, 1, 0.4f, 1};
constexpr platform::Color kLampOff{1, 0.3f, 0.25f, 1};
constexpr platform::Color kLow{1, 0.35f, 0.2f, 1};
constexpr float kLowFuel = 0.2f;

template <typename W>
const platform::SceneObject* ObjectOf(const platform::ComponentRef<W>& ref) {
    const W* widget = ref.get();
    return widget ? widget->objectOrNull() : nullptr;
}

// A strip of the given height (in the widget's scale) just below rect.
WindowRect Below(const WindowRect& rect, float height, float scale) {
    // Starts 2 units above the widget's bottom edge, so the strip overlaps it slightly. With
    // height 18 and scale 1.5 it runs from 3 pixels above that edge to 24 below.
    return {{rect.min.x, rect.max.y - 2 * scale}, {rect.max.x, rect.max.y + (height - 2) * scale}};
}

}  // namespace

void DrivingDisplayExtras::Prepare(platform::Engine& engine) {
    // Cleared before the early return, so that objects found earlier are not matched once the
    // display or the player's vehicle is gone.
    speed_ = gear_ = gauge_ = nullptr;
    const auto* display = engine.FindComponent<platform::DrivingDisplay>();
    const platform::Vehicle* vehicle = platform::Vehicle::ActivePlayerVehicle(engine);
    if (!display || !display->enabled() || !vehicle) return;
    speed_ = ObjectOf(display->speedText);
    gear_ = ObjectOf(display->gearText);
    gauge_ = ObjectOf(display->fuelGauge);
    running_ = vehicle->engineRunning;
    // The level is held between 0 and 1, and a vehicle without a capacity counts as empty instead
    // of dividing by zero.
    fuel_ = vehicle->fuelCapacity > 0 ? std::clamp(vehicle->fuelTank / vehicle->fuelCapacity, 0.0f, 1.0f) : 0;
}

void DrivingDisplayExtras::Before(PaintKit& kit, const LaidWidget& widget) {
    if (widget.object != gauge_) return;
    const WindowRect& r = widget.rect;
    const float pad = 3 * widget.scale;
    // Half the gauge's height plus the padding is half the track's own height, which makes its
    // ends full half circles.
    const float round = r.size().y * 0.5f + pad;
    kit.list.AddRectFilled(Im(r.min - pad), Im(r.max + pad), Packed(kTrack, widget.alpha), round);
}

void DrivingDisplayExtras::After(PaintKit& kit, const LaidWidget& widget) {
    const float s = widget.scale;
    const WindowRect& r = widget.rect;
    if (widget.object == speed_)
        DrawText(kit, "km/h", Below(r, 18, s), 14 * s, Packed(kCaption, widget.alpha));
    if (widget.object == gear_)
        DrawText(kit, "GEAR", Below(r, 18, s), 14 * s, Packed(kCaption, widget.alpha));
    if (widget.object != gauge_) return;

    const WindowRect label{{r.min.x, r.min.y - 22 * s}, {r.max.x, r.min.y - 4 * s}};
    // The limit itself is not low: 9 of 50 is 0.18 and turns the label to the warning, while a
    // quarter tank does not.
    const bool low = fuel_ < kLowFuel;
    DrawText(kit, low ? "FUEL LOW" : "FUEL", label, 14 * s, Packed(low ? kLow : kCaption, widget.alpha));

    const WindowRect lamp_row = Below(r, 30, s);
    const glm::vec2 lamp{r.min.x + 10 * s, lamp_row.centre().y + 4 * s};
    const platform::Color lamp_colour = running_ ? kLampOn : kLampOff;
    // The wide, dim disc goes first as a glow; drawn after the bright one it would cover it.
    kit.list.AddCircleFilled(Im(lamp), 9 * s, Packed(Scaled(lamp_colour, 0.4f), widget.alpha * 0.6f));
    kit.list.AddCircleFilled(Im(lamp), 5.5f * s, Packed(lamp_colour, widget.alpha));
    const WindowRect words{{lamp.x + 12 * s, lamp.y - 9 * s}, {r.max.x + 20 * s, lamp.y + 9 * s}};
    DrawText(kit, running_ ? "ENGINE ON" : "ENGINE OFF", words, 14 * s, Packed(kCaption, widget.alpha),
             Align::Left);
}

}  // namespace overlay
