/*
 * Looks for an object with the fader's tag and copies the template only when the search finds
 * none.
 */
#include "menus/SSF_Add.h"

#include "engine/engine.h"
#include "menus/SimpleSceneFader.h"

void SSF_Add::Describe(platform::TypeBuilder<SSF_Add>& t) {
    t.Field("SSFTemplate", &SSF_Add::SSFTemplate);
}

void SSF_Add::OnCreated() {
    if (engine().FindWithTag(SimpleSceneFader::kFaderTag)) return;
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    engine().Copy(SSFTemplate, glm::vec3(0), glm::quat(1, 0, 0, 0));
}
