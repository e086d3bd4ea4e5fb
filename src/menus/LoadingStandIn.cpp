/*
 * Starts a routine on the first frame that waits TimeDelay once and then fades to NextSceneName,
 * leaving the time scale alone.
 */
#include "menus/LoadingStandIn.h"

#include "menus/SimpleSceneFader.h"

void LoadingStandIn::Describe(platform::TypeBuilder<LoadingStandIn>& t) {
    t.Field("NextSceneName", &LoadingStandIn::NextSceneName).Field("TimeDelay", &LoadingStandIn::TimeDelay);
}

void LoadingStandIn::OnFirstFrame() {
    StartRoutine(MoveOn());
}

platform::Routine LoadingStandIn::MoveOn() {
    co_await platform::Wait(TimeDelay);
    SimpleSceneFader::ChangeSceneWithFade(NextSceneName);
}
