#pragma once
// A left-turn zone on the road: while the bus is inside, `LeftCheck` is true and the prompt asks for
// the left indicator; the left indicator control (RewardChker) pays for a press meanwhile.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"
#include "physics/collider.h"

class LeftIndicatorCheck : public platform::Component {
public:
    // The left-turn zone created last, the only one the control pays for; none once its scene has gone.
    static platform::ComponentRef<LeftIndicatorCheck> Instance;
    bool LeftCheck = false;                         // the bus is inside and not yet paid for this pass
    platform::ObjectRef LeftIndicatorNotification;  // the prompt shown while LeftCheck is true

    static void Describe(platform::TypeBuilder<LeftIndicatorCheck>& t);

protected:
    // Becomes Instance.
    void OnCreated() override;
    // A collider tagged "Player": the flag up and the prompt shown.
    void OnTriggerEntry(platform::Collider& other) override;
    // A collider tagged "Player": the flag down and the prompt hidden.
    void OnTriggerLeave(platform::Collider& other) override;
};
