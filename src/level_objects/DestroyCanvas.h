#pragma once
// A short-lived pop-up that shows what a reward paid: on its first frame each copy writes "+$" and
// the level's reward amount into `CurrencyText`, and it removes itself `Delay` seconds later.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

class DestroyCanvas : public platform::Component {
public:
    platform::ComponentRef<platform::Text> CurrencyText;  // receives "+$" and the reward amount
    float Delay = 0;                                      // seconds each copy lives

    static void Describe(platform::TypeBuilder<DestroyCanvas>& t);

protected:
    // Shows the reward read now and starts the copy's countdown. A reward that cannot be read is
    // one log line: the text stays as it is and the copy still goes.
    void OnFirstFrame() override;

private:
    platform::Routine Destroy();
};
