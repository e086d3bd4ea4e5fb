#pragma once
// A right-turn zone on the road: while the bus is inside, `RightCheck` is true and the prompt asks for
// the right indicator; the right indicator control (RewardChker) pays for a press meanwhile.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"
#include "physics/collider.h"

class RightIndicatorCheck : public platform::Component {
public:
    // The right-turn zone created last, the only one the control pays for; none once its scene has gone.
    static platform::ComponentRef<RightIndicatorCheck> Instance;
    bool RightCheck = false;                         // the bus is inside and not yet paid for this pass
    platform::ObjectRef RightIndicatorNotification;  // the prompt shown while RightCheck is true

    static void Describe(platform::TypeBuilder<RightIndicatorCheck>& t);

protected:
    // Becomes Instance.
    void OnCreated() override;
    // A collider tagged "Player": the flag up and the prompt shown.
    void OnTriggerEntry(platform::Collider& other) override;
    // A collider tagged "Player": the flag down and the prompt hidden.
    void OnTriggerLeave(platform::Collider& other) override;
};
