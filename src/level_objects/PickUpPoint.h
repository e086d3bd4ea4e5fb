#pragma once
// The pick-up zone of a trip: when the bus drives in, the level's controller shows the fade panel
// and holds the bus at the stop, the zone's minimap marker goes, and a second later
// `Pick_upPoint` is switched off.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "physics/collider.h"

class PickUpPoint : public platform::Component {
public:
    platform::ObjectRef Pick_upPoint;  // switched off 1 second after the bus enters

    static void Describe(platform::TypeBuilder<PickUpPoint>& t);

protected:
    // A collider tagged "Player" starts the pick-up stop; every entry does, there is no latch.
    void OnTriggerEntry(platform::Collider& other) override;

private:
    platform::Routine disablePickupPoint();
};
