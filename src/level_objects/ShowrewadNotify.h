#pragma once
// A notification shown a while after it is asked for; the scene binds the request to a control or
// a timeline signal. Nothing here hides it again.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

class ShowrewadNotify : public platform::Component {
public:
    float delay = 0;                    // seconds between the request and the showing
    platform::ObjectRef Noftification;  // the notification shown

    // Shows the notification `delay` seconds from now; each call waits on its own.
    void ShowNotification();

    static void Describe(platform::TypeBuilder<ShowrewadNotify>& t);

private:
    platform::Routine Show();
};
