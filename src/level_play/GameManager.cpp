// GameManager: registration, the level-start advertisement and the set-up by mode.

#include "level_play/GameManager.h"

#include "ads/MaxSdkManager.h"
#include "base/error.h"
#include "engine/engine.h"
#include "menus/GameModeSelection.h"
#include "menus/HandOver.h"
#include "profile/Preferences.h"

platform::ComponentRef<GameManager> GameManager::Instance;
int GameManager::LevelCheck = 0;

namespace {

constexpr const char* kTestPathLine = "----------------------------------Working-------------------------";
// Open world draws its level among the first nine.
constexpr int kOpenWorldLevels = 9;

}  // namespace

// Binds the names used by scene data to the members: Static for what all controllers share, Field
// for what each one holds, Operation for what scene events can call.
void GameManager::Describe(platform::TypeBuilder<GameManager>& t) {
    t.Static("Instance", &GameManager::Instance)
        .Field("Instruction", &GameManager::Instruction)
        .Field("InstructionText", &GameManager::InstructionText)
        .Field("StartEngineButton", &GameManager::StartEngineButton)
        .Field("Notification", &GameManager::Notification)
        .Field("LevelcompletePanel", &GameManager::LevelcompletePanel)
        .Field("LevelPausePanel", &GameManager::LevelPausePanel)
        .Field("LevelFialedPaned", &GameManager::LevelFialedPaned)
        .Field("GameplayBtn", &GameManager::GameplayBtn)
        .Field("ControllerBtn", &GameManager::ControllerBtn)
        .Field("DashboardBtn", &GameManager::DashboardBtn)
        .Field("FadePanel", &GameManager::FadePanel)
        .Field("OpenDoorButton", &GameManager::OpenDoorButton)
        .Field("ControlButtons", &GameManager::ControlButtons)
        .Field("CutScene", &GameManager::CutScene)
        .Field("Instructionpanel", &GameManager::Instructionpanel)
        .Field("LoadingScreen", &GameManager::LoadingScreen)
        .Field("EnginStartSprite", &GameManager::EnginStartSprite)
        .Field("EngineKillSprite", &GameManager::EngineKillSprite)
        .Field("EngineStartSound", &GameManager::EngineStartSound)
        .Field("Buses", &GameManager::Buses)
        .Field("HurdleModeLevels", &GameManager::HurdleModeLevels)
        .Field("HurdleSpawnPoints", &GameManager::HurdleSpawnPoints)
        .Field("MiniMap", &GameManager::MiniMap)
        .Field("nextButton", &GameManager::nextButton)
        .Field("PauseCoinTxt", &GameManager::PauseCoinTxt)
        .Field("CompleteCointxt", &GameManager::CompleteCointxt)
        .Field("DoorCameras", &GameManager::DoorCameras)
        .Field("BusRotateCamera", &GameManager::BusRotateCamera)
        .Field("Doors", &GameManager::Doors)
        .Field("OpenDoorPos", &GameManager::OpenDoorPos)
        .Field("CloseDoorPos", &GameManager::CloseDoorPos)
        .Field("LevelThings", &GameManager::LevelThings)
        .Field("DriveCamera", &GameManager::DriveCamera)
        .Field("FueFillingImg", &GameManager::FueFillingImg)
        .Field("fuelPanel", &GameManager::fuelPanel)
        .Field("lowFuelImg", &GameManager::lowFuelImg)
        .Field("FreeModeCoins", &GameManager::FreeModeCoins)
        .Field("HurdleMode", &GameManager::HurdleMode)
        .Field("testLevel", &GameManager::testLevel)
        .Field("LevelNo", &GameManager::LevelNo)
        .Field("bus", &GameManager::bus)
        .Field("isDrop", &GameManager::isDrop)
        .Static("LevelCheck", &GameManager::LevelCheck)
        .Field("EndCutScens", &GameManager::EndCutScens)
        .Field("LeftImage", &GameManager::LeftImage)
        .Field("RightImage", &GameManager::RightImage)
        .Field("IntroTimeLine", &GameManager::IntroTimeLine)
        .Field("pauseBtn", &GameManager::pauseBtn)
        .Field("storeTlTime", &GameManager::storeTlTime)
        .Field("StoreRmTime", &GameManager::StoreRmTime)
        .Field("StoreTlText", &GameManager::StoreTlText)
        .Field("StoreRmTxt", &GameManager::StoreRmTxt)
        .Field("TotalCoin", &GameManager::TotalCoin)
        .Field("TotalReward", &GameManager::TotalReward)
        .Operation("swapSprite", &GameManager::swapSprite)
        .Operation("StopBusForPickUp", &GameManager::StopBusForPickUp)
        .Operation("StopBusForDrop", &GameManager::StopBusForDrop)
        .Operation("OpenDoor", &GameManager::OpenDoor)
        .Operation("TurnOffFadePanel", &GameManager::TurnOffFadePanel)
        .Operation("StopBusForParking", &GameManager::StopBusForParking)
        .Operation("OnLevelClear", &GameManager::OnLevelClear)
        .Operation("OnlevelFailed", &GameManager::OnlevelFailed)
        .Operation("LevelCompletePanel", &GameManager::LevelCompletePanel)
        .Operation("CountTimerValue", &GameManager::CountTimerValue)
        .OnNewRun([] {
            // Static members outlive the controller that used them, so both go back to their
            // starting values; otherwise a LevelCheck of 1 could carry over into the new run.
            Instance.reset();
            LevelCheck = 0;
        });
    // The same builder is passed on, so the controls and the refuelling add their entries to this
    // type.
    DescribeControls(t);
    DescribeRefuelling(t);
}

// Registration comes before the advertisement because Ads() throws when no wrapper is loaded; by
// then Instance is set and level objects can still reach the controller. With RemoveAds other than
// 0 the wrapper is not looked up at all.
void GameManager::OnCreated() {
    Instance = Self<GameManager>();
    if (AdsShown()) Ads().InterstitialAd->Present();
}

MaxSdkManager& GameManager::Ads() {
    MaxSdkManager* ads = MaxSdkManager::Instance();
    if (!ads) throw platform::GameError("no MaxSdkManager in the loaded scenes");
    return *ads;
}

// Reads the profile at each call, so a change of RemoveAds counts from the next check.
bool GameManager::AdsShown() {
    return Preferences::Instance()->RemoveAds() == 0;
}

// Returns a reference into LevelThings, so a write through it changes the table itself. Once the
// profile's level changes, the next call gives another record, while a reference taken earlier
// still points to the old one.
LeveleData& GameManager::CurrentLevel() {
    return platform::At(LevelThings, Preferences::Instance()->Level(), "LevelThings");
}

// Indexes the table by the bus chosen in HandOver, not by the `bus` field, which serves the test
// path. The name is handed to the lookup along with the index.
template <typename T>
T& GameManager::AtBus(std::vector<T>& table, const char* name) {
    return platform::At(table, HandOver::ChosenBus(), name);
}
// The template's body is in this source file, so the two element types of the per-bus tables are
// instantiated here for callers in other source files. A per-bus table of another element type
// needs its own line.
template platform::ObjectRef& GameManager::AtBus(std::vector<platform::ObjectRef>&, const char*);
template glm::vec3& GameManager::AtBus(std::vector<glm::vec3>&, const char*);

// Copies position and rotation only; the bus keeps its own scale.
void GameManager::PlaceBus(platform::SceneObject& bus_object, const platform::SceneObject& pose) {
    bus_object.transform().SetPosition(pose.transform().position());
    bus_object.transform().SetRotation(pose.transform().rotation());
}

// Works in a fixed order: settle the level, switch on its first stop, activate and place the bus,
// then add the mode's own part, the engine picture and the latch. SetUpByMode relies on the stop
// being switched on already, since Free mode switches it off again.
void GameManager::OnFirstFrame() {
    const int mode = GameModeSelection::mode;
    // Open world plays a level drawn now, before anything is placed or switched on, so that the
    // bus, its stops, its passengers and its instruction all belong to that one level. The test
    // path names its own level and draws none.
    if (mode == GameMode::OpenWorld && !testLevel)
        Preferences::Instance()->Level(engine().random().Range(0, kOpenWorldLevels));
    // Read after the draw above, which may just have stored a new level.
    int level = Preferences::Instance()->Level();
    if (testLevel) {
        engine().log().Write(kTestPathLine);
        LeveleData& stored = platform::At(LevelThings, level, "LevelThings");
        (stored.parkOnly ? stored.DropPoints : stored.PickUpPoints)->SetActive(true);
        platform::SceneObject& test_bus = *platform::At(Buses, bus, "Buses");
        test_bus.SetActive(true);
        PlaceBus(test_bus, *platform::At(LevelThings, LevelNo, "LevelThings").SpawnPoints);
        // SetUpByMode is given `level`, while CurrentLevel() reads the profile, so both are moved
        // to LevelNo. Changing only one would let the set-up and the later stops work on different
        // levels.
        Preferences::Instance()->Level(LevelNo);
        level = LevelNo;
    } else {
        LeveleData& d = platform::At(LevelThings, level, "LevelThings");
        // parkOnly is tested first and outweighs the mode: such a level starts at DropPoints even
        // in Parking. Other levels start at ParkingPoints in Parking and at PickUpPoints in the
        // remaining modes, Free and Hurdle included.
        const platform::ObjectRef& start = d.parkOnly                  ? d.DropPoints
                                           : mode == GameMode::Parking ? d.ParkingPoints
                                                                       : d.PickUpPoints;
        start->SetActive(true);
        platform::SceneObject& chosen = *AtBus(Buses, "Buses");
        chosen.SetActive(true);
        // Hurdle has a per-level table of start poses: level 3 takes entry 3 of HurdleSpawnPoints,
        // where the other modes take SpawnPoints from entry 3 of LevelThings.
        PlaceBus(chosen, mode == GameMode::Hurdle
                             ? *platform::At(HurdleSpawnPoints, level, "HurdleSpawnPoints")
                             : *d.SpawnPoints);
    }
    // Scene data missing for the mode's own part (an instruction, an obstacle course) is one error
    // line; the engine button and the latch are still set up, so the level plays on.
    engine().Guard(this, "mode set-up", [this, level] { SetUpByMode(level); });
    swapSprite();
    // Being static, the latch keeps its value from one scene to the next; a 1 left by an ended
    // level would block this one's clear, failure and pause.
    LevelCheck = 0;
}

// Switches on what belongs to one mode alone. The steps of a case run in order under the caller's
// guard, so a missing table entry ends the case there and keeps what was done before it: a hurdle
// level without a course still has its panel, its text and HurdleMode on.
void GameManager::SetUpByMode(int level) {
    switch (GameModeSelection::mode) {
        case GameMode::Free:
            Instructionpanel->SetActive(true);
            // Free and Hurdle use a fixed text, so their levels need no entry in Instruction.
            InstructionText->text = "Collect Coins And Explore City";
            FreeModeCoins->SetActive(true);
            // Free has no stop of its own in OnFirstFrame's choice, so a level that is not
            // parkOnly has just had its pick-up stop switched on; it is taken away again here.
            platform::At(LevelThings, level, "LevelThings").PickUpPoints->SetActive(false);
            break;
        case GameMode::Career:
            engine().log().Write("LevelNUm" + std::to_string(level));
            // Levels count from 0: level 0 logs "LevelNUm0" and plays the intro, level 1 logs
            // "LevelNUm1" and goes straight to the instruction.
            if (level == 0) {
                engine().log().Write("TimLineIntro");
                IntroTimeLine->SetActive(true);
            }
            Instructionpanel->SetActive(true);
            // The passengers come before the text lookup, so a level without an instruction entry
            // still has people to pick up.
            platform::At(LevelThings, level, "LevelThings").PickUpPeaopleParent->SetActive(true);
            InstructionText->text = platform::At(Instruction, level, "Instruction");
            break;
        case GameMode::Hurdle:
            Instructionpanel->SetActive(true);
            InstructionText->text = "Clear Hurdles And Be a Pro";
            HurdleMode->SetActive(true);
            // HurdleMode is one object for all hurdle levels, while the course is the level's own;
            // both are switched on.
            platform::At(HurdleModeLevels, level, "HurdleModeLevels")->SetActive(true);
            break;
        case GameMode::OpenWorld:  // the level was drawn before the set-up began
            // The same steps as Career without the intro, so drawing level 0 does not start the
            // timeline.
            Instructionpanel->SetActive(true);
            platform::At(LevelThings, level, "LevelThings").PickUpPeaopleParent->SetActive(true);
            InstructionText->text = platform::At(Instruction, level, "Instruction");
            break;
        // The parking stop needs nothing more here, as OnFirstFrame has already switched it on.
        default:  // parking, and modes the game does not know, have nothing of their own
            break;
    }
}
