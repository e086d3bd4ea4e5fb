#pragma once
// The minimap: a marker for each scene object that carries a MinimapMarker component, registered
// when the component is created. A marker that is taken off never comes back, not even when its
// object is activated again; a marker whose object leaves the scene goes with it. The renderer
// draws the markers of live objects.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/due_time.h"
#include "engine/engine.h"
#include "engine/field_types.h"
#include "engine/type_registry.h"

namespace platform {

// Puts its object on the minimap.
class MinimapMarker : public Component {
public:
    std::string icon;
    Color color;

    // Takes this object's marker off the minimap once the minimap's removal delay has passed.
    void Remove();
    // Takes this object's marker off the minimap now.
    void RemoveNow();

    static void Describe(TypeBuilder<MinimapMarker>& t);

protected:
    void OnCreated() override;
};

struct MinimapSettings {
    // Seconds of game time from Remove to the marker going.
    double removalDelay = 0.5;
};

// A marker as the renderer draws it.
struct MinimapMarkerView {
    SceneObject* object;
    glm::vec3 position;  // the object's world position
    std::string icon;
    Color color;
};

class Minimap : public EngineService {
public:
    explicit Minimap(Engine& engine, MinimapSettings settings = {}) : engine_(engine), settings_(settings) {}

    // The engine's minimap; a GameError if it has none.
    static Minimap& Of(Engine& engine);

    MinimapSettings& settings() { return settings_; }

    // Put the marker's object on the minimap. MinimapMarker does this when it is created.
    void Register(MinimapMarker& marker);
    // Take the object's marker off now, or once the removal delay has passed (with the delay, on a
    // later frame in any case). When the object has no marker at the call, nothing changes but one
    // log line, "Minimap: no marker to remove for /Path". A delayed removal that finds its marker
    // already gone does nothing.
    void RemoveNow(SceneObject& object);
    void RemoveLater(SceneObject& object);

    // Whether the object has a marker, drawn or not (an inactive object's marker is drawn once it is live).
    bool HasMarker(const SceneObject& object) const;
    // The markers to draw now: those of live objects whose marker component is enabled, in the
    // order they were registered.
    std::vector<MinimapMarkerView> Markers() const;

    void Advance(double seconds) override;
    void OnObjectLeaving(SceneObject& object) override;

private:
    struct PendingRemoval {
        ObjectRef object;
        DueTime due;
    };

    // Whether the object has a marker; the log line when it has none.
    bool HasMarkerToRemove(const SceneObject& object);
    void Take(const SceneObject& object);

    Engine& engine_;
    MinimapSettings settings_;
    std::vector<ComponentRef<MinimapMarker>> markers_;
    std::vector<PendingRemoval> removals_;
};

// Register the minimap's component type.
void RegisterMinimapTypes(TypeRegistry& registry);

}  // namespace platform
