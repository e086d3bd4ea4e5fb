/*
 * Takes the player from the opening advertisement and offer, through the instruction picture, to a
 * chosen mode and the next scene. The profile's Instruction value is the gate: while it is 0 the
 * picture opens and the mode buttons are held back, and choosing a mode sets it to 1. The choice
 * travels in a static, which outlives this screen and is read by the gameplay code.
 */
#include "menus/GameModeSelection.h"

#include "ads/MaxSdkManager.h"
#include "menus/SimpleSceneFader.h"
#include "menus/screen_links.h"
#include "profile/Preferences.h"

namespace {

// Free and open-world modes have no level selection.
constexpr const char* kLoadingScene = "LoadingScene";

}  // namespace

int GameModeSelection::mode = GameMode::Free;

void GameModeSelection::Describe(platform::TypeBuilder<GameModeSelection>& t) {
    // Being static, mode would carry over from one run to the next in the same process; the
    // new-run hook puts Free back.
    t.Field("NextSceneName", &GameModeSelection::NextSceneName)
        .Field("PreviousSceneName", &GameModeSelection::PreviousSceneName)
        .Static("mode", &GameModeSelection::mode)
        .Field("parkingLevelText", &GameModeSelection::parkingLevelText)
        .Field("CareerLevelText", &GameModeSelection::CareerLevelText)
        .Field("HurdleLevelText", &GameModeSelection::HurdleLevelText)
        .Field("OpenWorldText", &GameModeSelection::OpenWorldText)
        .Field("instructionimage", &GameModeSelection::instructionimage)
        .Field("Modesbutton", &GameModeSelection::Modesbutton)
        .Operation("SelectedMode", &GameModeSelection::SelectedMode)
        .Operation("showInstruction", &GameModeSelection::showInstruction)
        .Operation("CloseInstruction", &GameModeSelection::CloseInstruction)
        .Operation("PreviousScene", &GameModeSelection::PreviousScene)
        .OnNewRun([] { mode = GameMode::Free; });
}

void GameModeSelection::OnCreated() {
    // A RemoveAds value of 0 means that advertisements are still shown.
    if (Preferences::Instance()->RemoveAds() == 0) screen_links::Ads().InterstitialAd->Present();
    screen_links::OfferUnlessAllUnlocked();
}

void GameModeSelection::OnFirstFrame() {
    showInstruction();
    const auto profile = Preferences::Instance();
    parkingLevelText->text = std::to_string(profile->ParkingLevelUnlock());
    CareerLevelText->text = std::to_string(profile->LevelUnlock());
    OpenWorldText->text = std::to_string(profile->LevelUnlock());
    HurdleLevelText->text = std::to_string(profile->HurdleLevelUnlock());
}

void GameModeSelection::showInstruction() {
    // Closing the picture does not change this value, so a player who closes it and leaves without
    // choosing a mode sees it again on the next visit.
    if (Preferences::Instance()->Instruction() != 0) return;
    instructionimage->SetActive(true);
    SetModeButtons(false);
}

void GameModeSelection::CloseInstruction() {
    instructionimage->SetActive(false);
    SetModeButtons(true);
}

void GameModeSelection::SelectedMode(int _mode) {
    // Stored before the fade starts, so the next scene finds the new mode. Career (1) goes to
    // NextSceneName and OpenWorld (4) to the loading scene; a number outside GameMode would also
    // take the NextSceneName branch.
    mode = _mode;
    if (_mode == GameMode::Free || _mode == GameMode::OpenWorld)
        SimpleSceneFader::ChangeSceneWithFade(kLoadingScene);
    else
        SimpleSceneFader::ChangeSceneWithFade(NextSceneName);
    Preferences::Instance()->Instruction(1);
}

void GameModeSelection::PreviousScene() {
    SimpleSceneFader::ChangeSceneWithFade(PreviousSceneName);
}

// Changes only whether the buttons respond; they stay on screen.
void GameModeSelection::SetModeButtons(bool interactable) {
    for (const auto& button : Modesbutton) button->interactable = interactable;
}
