/*
 * Starts the shared RemoveAfter routine on the first frame, with this component and its Delay.
 */
#include "level_objects/Destroy.h"

#include "level_objects/pop_up.h"

void Destroy::Describe(platform::TypeBuilder<Destroy>& t) {
    t.Field("Delay", &Destroy::Delay);
}

void Destroy::OnFirstFrame() {
    StartRoutine(DestroyCanvas());
}

platform::Routine Destroy::DestroyCanvas() {
    return RemoveAfter(*this, Delay);
}
