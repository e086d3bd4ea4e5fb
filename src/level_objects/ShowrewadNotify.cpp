/*
 * Turns a request into a delayed activation: the operation only starts a routine, and the routine
 * shows the notification after its wait.
 */
#include "level_objects/ShowrewadNotify.h"

#include "engine/scene_object.h"

void ShowrewadNotify::Describe(platform::TypeBuilder<ShowrewadNotify>& t) {
    t.Field("delay", &ShowrewadNotify::delay)
        .Field("Noftification", &ShowrewadNotify::Noftification)
        .Operation("ShowNotification", &ShowrewadNotify::ShowNotification);
}

void ShowrewadNotify::ShowNotification() {
    StartRoutine(Show());
}

platform::Routine ShowrewadNotify::Show() {
    co_await platform::Wait(delay);
    Noftification->SetActive(true);
}
