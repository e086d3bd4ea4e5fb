#include "menus/Splash.h"

#include "ads/MaxSdkManager.h"
#include "base/error.h"
#include "engine/engine.h"
#include "menus/SimpleSceneFader.h"
#include "menus/screen_links.h"

namespace {

constexpr double kSplashPause = 0.4;  // seconds between a full image and the fade, splash proper
constexpr double kBannerPause = 5;    // the same for the screen with the medium rectangle

}  // namespace

void Splash::Describe(platform::TypeBuilder<Splash>& t) {
    t.Field("NextSceneName", &Splash::NextSceneName)
        .Field("IsSaplash", &Splash::IsSaplash)
        .Field("image", &Splash::image)
        .Field("fillSpeed", &Splash::fillSpeed);
}

void Splash::OnFirstFrame() {
    if (IsSaplash) return;
    engine().log().Write("ABanner");
    screen_links::Ads().ShowABanner();
}

void Splash::OnFrame() {
    if (!image) {
        // Said once: a splash with nothing to fill would say it every frame.
        SetEnabled(false);
        throw platform::GameError("Splash.image names no image: this splash never moves on");
    }
    platform::Image& progress = *image;
    if (progress.fillAmount() < 1) {
        progress.SetFillAmount(progress.fillAmount() + fillSpeed * static_cast<float>(engine().deltaTime()));
        return;
    }
    if (sceneLoaded) return;
    StartRoutine(LoadNextScene());
    sceneLoaded = true;
}

platform::Routine Splash::LoadNextScene() {
    if (IsSaplash) {
        co_await platform::Wait(kSplashPause);
    } else {
        co_await platform::Wait(kBannerPause);
        screen_links::Ads().HideABanner();
    }
    SimpleSceneFader::ChangeSceneWithFade(NextSceneName);
}
