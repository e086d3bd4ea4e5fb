/*
 * Keeps a list of references to marker components in the order they registered, and a queue of
 * removals waiting for their time. A component enters itself when it is created; after that,
 * taking it off only drops its entry from the list and leaves the component alone. Delayed
 * removals are carried out by Advance, and an object leaving the scene clears its entries from
 * both lists.
 */
#include "services/minimap.h"

#include <algorithm>

#include "base/error.h"

namespace platform {

namespace {

// A reference whose component has gone matches no object, so a dead entry never counts as a
// marker.
bool Marks(const ComponentRef<MinimapMarker>& marker, const SceneObject& object) {
    const MinimapMarker* m = marker.get();
    return m && m->objectOrNull() == &object;
}

}  // namespace

// --- The component ---

void MinimapMarker::Remove() {
    Minimap::Of(engine()).RemoveLater(object());
}

void MinimapMarker::RemoveNow() {
    Minimap::Of(engine()).RemoveNow(object());
}

void MinimapMarker::OnCreated() {
    Minimap::Of(engine()).Register(*this);
}

void MinimapMarker::Describe(TypeBuilder<MinimapMarker>& t) {
    t.Field("icon", &MinimapMarker::icon)
        .Field("color", &MinimapMarker::color)
        .Operation("Remove", &MinimapMarker::Remove)
        .Operation("RemoveNow", &MinimapMarker::RemoveNow);
}

void RegisterMinimapTypes(TypeRegistry& registry) {
    registry.Add<MinimapMarker>("MinimapMarker");
}

// --- The service ---

Minimap& Minimap::Of(Engine& engine) {
    if (Minimap* minimap = engine.service<Minimap>()) return *minimap;
    throw GameError("the engine has no minimap");
}

void Minimap::Register(MinimapMarker& marker) {
    markers_.emplace_back(marker.Self<MinimapMarker>());
}

void Minimap::RemoveNow(SceneObject& object) {
    if (HasMarkerToRemove(object)) Take(object);
}

void Minimap::RemoveLater(SceneObject& object) {
    // The marker is checked at the call, not when the time comes. Two calls within a 0.5 second
    // delay queue two removals: the first takes the marker and the second finds nothing to erase.
    if (HasMarkerToRemove(object))
        removals_.push_back({ObjectRef(object), DueTime(engine_, settings_.removalDelay)});
}

bool Minimap::HasMarkerToRemove(const SceneObject& object) {
    if (HasMarker(object)) return true;
    engine_.log().Write("Minimap: no marker to remove for " + object.path());
    return false;
}

bool Minimap::HasMarker(const SceneObject& object) const {
    return std::any_of(markers_.begin(), markers_.end(),
                       [&](const ComponentRef<MinimapMarker>& m) { return Marks(m, object); });
}

std::vector<MinimapMarkerView> Minimap::Markers() const {
    std::vector<MinimapMarkerView> views;
    for (const auto& ref : markers_) {
        const MinimapMarker* m = ref.get();
        if (!m || !m->liveAndEnabled()) continue;
        // Dereferenced unchecked, which relies on liveAndEnabled holding only for a component that
        // has an object.
        SceneObject& object = *m->objectOrNull();
        views.push_back({&object, object.transform().position(), m->icon, m->color});
    }
    return views;
}

void Minimap::Take(const SceneObject& object) {
    // Erases every match, so an object with two marker components loses both at once.
    std::erase_if(markers_, [&](const ComponentRef<MinimapMarker>& m) { return Marks(m, object); });
}

void Minimap::Advance(double) {
    std::vector<PendingRemoval> due;
    std::vector<PendingRemoval> waiting;
    // Splitting into two lists keeps the waiting removals in the order they were asked for.
    for (PendingRemoval& r : removals_) (r.due.Reached(engine_) ? due : waiting).push_back(std::move(r));
    removals_ = std::move(waiting);
    for (const PendingRemoval& r : due)
        if (const SceneObject* object = r.object.get()) Take(*object);
}

void Minimap::OnObjectLeaving(SceneObject& object) {
    Take(object);
    std::erase_if(removals_, [&](const PendingRemoval& r) { return r.object.get() == &object; });
}

}  // namespace platform
