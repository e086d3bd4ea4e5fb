/*
 * Turns the unlock counter of the mode in GameModeSelection::mode into the state of the level
 * buttons on the first frame: which respond, which lose their lock, how they are labelled and
 * which one is marked. A press then runs the other way: the zero-based level goes into
 * Preferences, the highlight moves, and a delayed call to NextScene starts the fade. The scene
 * names and the button list are registered as fields in Describe, and the buttons are looked up by
 * child name or child position, so the scene's layout and this code must change together.
 */
#include "menus/LevelSelection.h"

#include <optional>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "menus/GameModeSelection.h"
#include "menus/SimpleSceneFader.h"
#include "menus/screen_links.h"
#include "profile/Preferences.h"
#include "profile/RewardedManager.h"

namespace {

constexpr int kLevelsReward = 200;     // coins the screen's rewarded video pays
constexpr double kMoveOnDelay = 0.01;  // seconds from a level press to NextScene
constexpr long long kMarkerChild = 3;  // the newest-level marker's place among a button's children

// A named child of a level button; a GameError when the button has none.
platform::SceneObject& ChildOf(const platform::Button& button, const char* name) {
    platform::SceneObject* child = button.object().FindChild(name);
    if (!child)
        throw platform::GameError("level button " + button.object().path() + " has no child \"" + name +
                                  "\"");
    return *child;
}

// The unlock counter of a mode, or none for open world, which has no level selection.
std::optional<int> CounterOf(int mode, const Preferences& profile) {
    switch (mode) {
        case GameMode::Free:
            return profile.SchoolLevelUnlock();
        case GameMode::Career:
            return profile.LevelUnlock();
        case GameMode::Parking:
            return profile.ParkingLevelUnlock();
        case GameMode::Hurdle:
            return profile.HurdleLevelUnlock();
        // A mode without a case here also ends up with no counter, and OnFirstFrame then leaves
        // the buttons untouched.
        default:
            return std::nullopt;
    }
}

}  // namespace

std::shared_ptr<LevelSelection> LevelSelection::Instance;

void LevelSelection::Describe(platform::TypeBuilder<LevelSelection>& t) {
    t.Static("Instance", &LevelSelection::Instance)
        .Field("Instructions", &LevelSelection::Instructions)
        .Field("levels", &LevelSelection::levels)
        .Field("NextSceneName", &LevelSelection::NextSceneName)
        .Field("PreviousSceneName", &LevelSelection::PreviousSceneName)
        .Operation("btnSelectLevel", &LevelSelection::btnSelectLevel)
        .Operation("NextScene", &LevelSelection::NextScene)
        .Operation("PreviousScene", &LevelSelection::PreviousScene)
        .Operation("GiveReward", &LevelSelection::GiveReward)
        .Operation("UnlockAllLevels", &LevelSelection::UnlockAllLevels)
        .OnNewRun([] { Instance.reset(); });
}

void LevelSelection::OnCreated() {
    Instance = Self<LevelSelection>();
    screen_links::OfferUnlessAllUnlocked();
}

void LevelSelection::OnFirstFrame() {
    const auto profile = Preferences::Instance();
    engine().log().Write("_______LevelUnlock_____" + std::to_string(profile->LevelUnlock()));
    engine().SetTimeScale(1);
    const std::optional<int> counter = CounterOf(GameModeSelection::mode, *profile);
    if (!counter) return;
    // Career buttons keep the label text they already have; the other modes get "Level1", "Level2"
    // and so on.
    const bool numbered = GameModeSelection::mode != GameMode::Career;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        platform::Button& button = *levels[i];
        // The counter is a count, not an index: 3 unlocks buttons 0, 1 and 2, and 0 unlocks none.
        // Both sides are signed, because in an unsigned comparison the -1 from a counter of 0
        // would become huge and unlock everything.
        const bool unlocked = static_cast<long long>(i) <= *counter - 1LL;
        button.SetEnabled(unlocked);
        // Locks are only ever hidden here, so a locked button shows whatever lock state it came
        // with.
        if (unlocked) ChildOf(button, "lock").SetActive(false);
        if (numbered)
            button.object().Child(0).Require<platform::Text>().text = "Level" + std::to_string(i + 1);
    }
    // The newest unlocked level; none when the counter is past either end of the buttons.
    const long long newest = *counter - 1LL;
    // With 10 buttons a counter of 10 marks button 9, while 11 unlocks all ten and marks none.
    // Hurdle mode has no marker.
    if (GameModeSelection::mode == GameMode::Hurdle || newest < 0 ||
        newest >= static_cast<long long>(levels.size()))
        return;
    levels[static_cast<std::size_t>(newest)]->object().Child(kMarkerChild).SetActive(true);
}

void LevelSelection::btnSelectLevel(int levelNum) {
    Preferences::Instance()->Level(levelNum);
    // Visiting every button clears the earlier highlight; a number that matches no button leaves
    // none highlighted.
    for (std::size_t i = 0; i < levels.size(); ++i)
        ChildOf(*levels[i], "SelectedImage").SetActive(static_cast<long long>(i) == levelNum);
    // The string has to match the name under which Describe registers NextScene.
    CallLater("NextScene", kMoveOnDelay);
}

void LevelSelection::NextScene() {
    SimpleSceneFader::ChangeSceneWithFade(NextSceneName);
}

void LevelSelection::PreviousScene() {
    SimpleSceneFader::ChangeSceneWithFade(PreviousSceneName);
}

void LevelSelection::GiveReward() {
    screen_links::CoinKeeper().ShowRewarded(0, kLevelsReward);
}

void LevelSelection::UnlockAllLevels() {
    screen_links::CoinKeeper().OnAllLevelUnlocked();
}
