#pragma once
// The parking bay: when the bus drives in, the level's controller shows the fade panel and starts
// its parking wait (the showcase after 1 s, the clear after 6 s), the zone's minimap marker goes,
// and a second later `parkPoint` is switched off.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "physics/collider.h"

class ParkPoint : public platform::Component {
public:
    platform::ObjectRef parkPoint;  // switched off 1 second after the bus enters

    static void Describe(platform::TypeBuilder<ParkPoint>& t);

protected:
    // A collider tagged "Player" starts the parking stop; every entry does, there is no latch.
    void OnTriggerEntry(platform::Collider& other) override;

private:
    platform::Routine disableParkPoint();
};
