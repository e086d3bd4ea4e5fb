// GameManager: the level's own controls — the instruction and the intro's end, the engine button's
// picture, pause and resume, and the three ways out of a level (home, replay, next).

#include "ads/MaxSdkManager.h"
#include "base/error.h"
#include "engine/engine.h"
#include "level_play/GameManager.h"
#include "menus/HandOver.h"
#include "menus/SimpleSceneFader.h"
#include "profile/Preferences.h"
#include "vehicle/vehicle.h"

namespace {

constexpr const char* kMainMenu = "MainMenu";
// Replay and the next level go through the loading scene, which moves on to the gameplay scene.
constexpr const char* kLoadingScene = "LoadingScene";
constexpr double kHomeDelay = 0.5;

}  // namespace

void GameManager::DescribeControls(platform::TypeBuilder<GameManager>& t) {
    t.Operation("CloseInstruction", &GameManager::CloseInstruction)
        .Operation("SkipFunction", &GameManager::SkipFunction)
        .Operation("showEngineOffNotify", &GameManager::showEngineOffNotify)
        .Operation("SwapEngineSprite", &GameManager::SwapEngineSprite)
        .Operation("OnPause", &GameManager::OnPause)
        .Operation("OnResume", &GameManager::OnResume)
        .Operation("Home", &GameManager::Home)
        .Operation("Replay", &GameManager::Replay)
        .Operation("Next", &GameManager::Next);
}

void GameManager::CloseInstruction() {
    Instructionpanel->SetActive(false);
    StartEngineButton->SetActive(true);
}

void GameManager::SkipFunction() {
    pauseBtn->SetActive(true);
    Instructionpanel->SetActive(true);
    MiniMap->SetActive(true);
}

bool GameManager::ShowEngineState() {
    platform::Vehicle* vehicle = platform::Vehicle::ActivePlayerVehicle(engine());
    if (!vehicle) throw platform::GameError("no player vehicle to read the engine state from");
    const bool running = vehicle->engineRunning;
    StartEngineButton->Require<platform::Image>().picture = running ? EnginStartSprite : EngineKillSprite;
    return running;
}

void GameManager::swapSprite() {
    ShowEngineState();
}

void GameManager::showEngineOffNotify() {
    ShowEngineState();
}

void GameManager::SwapEngineSprite() {
    if (!ShowEngineState()) EngineStartSound->Play();
}

void GameManager::OnPause() {
    if (LevelCheck == 1) return;
    GameplayBtn->SetActive(false);
    ControllerBtn->SetActive(false);
    DashboardBtn->SetActive(false);
    LevelPausePanel->SetActive(true);
    if (AdsShown()) {
        Ads().InterstitialAd->Present();
        Ads().ShowABanner();
    }
    LevelCheck = 1;
}

void GameManager::OnResume() {
    // Whether or not the pause showed one: a banner left by anything else goes too.
    Ads().HideABanner();
    LevelPausePanel->SetActive(false);
    GameplayBtn->SetActive(true);
    ControllerBtn->SetActive(true);
    DashboardBtn->SetActive(true);
    LevelCheck = 0;
}

void GameManager::Home() {
    Ads().HideABanner();
    StartRoutine(WaitForHome());
}

platform::Routine GameManager::WaitForHome() {
    co_await platform::Wait(kHomeDelay);
    SimpleSceneFader::ChangeSceneWithFade(kMainMenu);
}

void GameManager::Replay() {
    // The stored level is left as it is, so the loading scene brings the same level back.
    engine().LoadScene(kLoadingScene);
}

void GameManager::Next() {
    const int level = Preferences::Instance()->Level();
    if (level + 1 < HandOver::LevelCount(static_cast<int>(LevelThings.size())))
        Preferences::Instance()->Level(level + 1);
    engine().LoadScene(kLoadingScene);
}
