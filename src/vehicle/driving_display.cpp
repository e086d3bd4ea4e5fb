/*
 * Copies the player vehicle's speed, gear and fuel level into the linked widgets late in each
 * frame, then calls the refresh listeners. Without a player vehicle it does neither, and the
 * widgets keep their last values. Listeners are shared entries, so that one removed during a round
 * can still be marked for the copy being walked.
 */
#include "vehicle/driving_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "vehicle/vehicle.h"

namespace platform {

namespace {

std::string GearName(int gear) {
    if (gear == Gearbox::kReverse) return "R";
    if (gear == Gearbox::kNeutral) return "N";
    return std::to_string(gear);
}

}  // namespace

void DrivingDisplay::Describe(TypeBuilder<DrivingDisplay>& t) {
    t.Field("speedText", &DrivingDisplay::speedText)
        .Field("gearText", &DrivingDisplay::gearText)
        .Field("fuelGauge", &DrivingDisplay::fuelGauge);
}

// The owner is held weakly, so listening does not keep it alive. Adding twice for one owner makes
// two entries, both called.
void DrivingDisplay::AddRefreshListener(Component& owner, RefreshListener listener) {
    listeners_.value.push_back(
        std::make_shared<Listener>(Listener{owner.shared_from_this(), std::move(listener)}));
}

void DrivingDisplay::RemoveRefreshListeners(const Component& owner) {
    std::erase_if(listeners_.value, [&](const std::shared_ptr<Listener>& l) {
        if (l->owner.lock().get() != &owner) return false;
        // A round under way walks its own copy of the list, which erasing does not touch; this
        // mark makes it skip the entry.
        l->removed = true;
        return true;
    });
}

void DrivingDisplay::OnLateFrame() {
    Vehicle* vehicle = Vehicle::ActivePlayerVehicle(engine());
    if (!vehicle) return;
    Show(*vehicle);
    CallListeners(*vehicle);
}

void DrivingDisplay::Show(const Vehicle& vehicle) {
    // The sign goes before rounding: -12.6 shows as "13".
    if (Text* text = speedText.get()) text->text = std::to_string(std::lround(std::fabs(vehicle.speed())));
    if (Text* text = gearText.get()) text->text = GearName(vehicle.gear());
    if (Image* gauge = fuelGauge.get())
        gauge->SetFillAmount(vehicle.fuelCapacity > 0 ? vehicle.fuelTank / vehicle.fuelCapacity : 0);
}

void DrivingDisplay::CallListeners(Vehicle& vehicle) {
    std::erase_if(listeners_.value, [](const std::shared_ptr<Listener>& l) {
        const std::shared_ptr<Component> owner = l->owner.lock();
        return !owner || HasLeft(*owner);
    });
    // A listener may add or remove listeners, switch this display off or put the bus away while
    // the others wait their turn.
    Engine& e = engine();
    // The copy keeps the loop valid while listeners_ changes; a listener added during the round
    // waits for the next refresh.
    const auto listeners = listeners_.value;
    const std::shared_ptr<Vehicle> held = vehicle.Self<Vehicle>();
    for (const auto& l : listeners) {
        if (!liveAndEnabled() || !held->liveAndEnabled()) return;
        const std::shared_ptr<Component> owner = l->owner.lock();
        // An owner that is merely disabled is passed over but keeps its entry.
        if (l->removed || !owner || !owner->liveAndEnabled()) continue;
        e.Guard(owner.get(), "driving display listener", [&] { l->call(*held); });
    }
}

}  // namespace platform
