/*
 * On each late frame the group's alpha becomes 0 while the cover is set and live, and 1 otherwise,
 * so an empty cover leaves the panel visible.
 */
#include "level_play/HiddenWhile.h"

#include "engine/scene_object.h"

void HiddenWhile::Describe(platform::TypeBuilder<HiddenWhile>& t) {
    t.Field("cover", &HiddenWhile::cover).Field("group", &HiddenWhile::group);
}

void HiddenWhile::OnLateFrame() {
    if (!group) {
        SetEnabled(false);  // one error line, not one a frame
        group.Require();
    }
    const platform::SceneObject* over = cover.get();
    group->alpha = over && over->live() ? 0.0f : 1.0f;
}
