#pragma once
// Keeps a panel out of sight while another object is live: its canvas group is clear, so it shows
// nothing and takes no clicks, while `cover` is live, and opaque otherwise. The route panel waits
// so behind the ticket-sale cutscene: the set-up opens it at once, and the player meets it when the
// cutscene hands over to driving.

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

class HiddenWhile : public platform::Component {
public:
    platform::ObjectRef cover;                            // while live, the group is hidden
    platform::ComponentRef<platform::CanvasGroup> group;  // the panel's own fade; none: switched off

    static void Describe(platform::TypeBuilder<HiddenWhile>& t);

protected:
    // Late in the frame, after the routines and timelines that switch the cover off.
    void OnLateFrame() override;
};
