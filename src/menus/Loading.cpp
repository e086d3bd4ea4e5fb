/*
 * Restores normal game speed, then runs a routine that waits twice and fades to NextSceneName; a
 * TimeDelay of 3 gives 3.2 seconds before the fade starts.
 */
#include "menus/Loading.h"

#include "engine/engine.h"
#include "menus/SimpleSceneFader.h"

namespace {

constexpr double kLastWait = 0.2;  // seconds after `TimeDelay` before the fade

}  // namespace

void Loading::Describe(platform::TypeBuilder<Loading>& t) {
    t.Field("NextSceneName", &Loading::NextSceneName).Field("TimeDelay", &Loading::TimeDelay);
}

void Loading::OnFirstFrame() {
    engine().SetTimeScale(1);
    StartRoutine(MoveOn());
}

platform::Routine Loading::MoveOn() {
    co_await platform::Wait(TimeDelay);
    co_await platform::Wait(kLastWait);
    SimpleSceneFader::ChangeSceneWithFade(NextSceneName);
}
