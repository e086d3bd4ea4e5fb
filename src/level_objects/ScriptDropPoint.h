#pragma once
// The drop zone of a trip: when the bus drives in, the zone's minimap marker goes first, then the
// level's controller shows the fade panel and holds the bus at the stop, and a second later
// `Drop_Point` is switched off.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "physics/collider.h"

class ScriptDropPoint : public platform::Component {
public:
    platform::ObjectRef Drop_Point;  // switched off 1 second after the bus enters

    static void Describe(platform::TypeBuilder<ScriptDropPoint>& t);

protected:
    // A collider tagged "Player" starts the drop stop; every entry does, there is no latch.
    void OnTriggerEntry(platform::Collider& other) override;

private:
    platform::Routine disableDropPoint();
};
