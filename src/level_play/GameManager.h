#pragma once
// The controller of the level being played, one per gameplay scene: it sets the level up for the
// chosen mode on its first frame, runs the stops of a trip (pick-up, drop, parking), ends the
// level with a clear or a failure and their panels, and carries the level's own controls (pause,
// the engine button's picture, the ways out of a level). Level objects reach it through `Instance`.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "level_play/LeveleData.h"
#include "ui/widgets.h"

class MaxSdkManager;

class GameManager : public platform::Component {
public:
    // The GameManager of the current gameplay scene; replaced by the next one created, none once
    // its scene has gone.
    static platform::ComponentRef<GameManager> Instance;

    std::vector<std::string> Instruction;  // per level: the instruction of career and open world
    platform::ComponentRef<platform::Text> InstructionText;
    platform::ObjectRef StartEngineButton;  // carries the engine button's image
    platform::ObjectRef Notification;       // set in the scene, used by no operation
    platform::ObjectRef LevelcompletePanel;
    platform::ObjectRef LevelPausePanel;
    platform::ObjectRef LevelFialedPaned;
    platform::ObjectRef GameplayBtn;
    platform::ObjectRef ControllerBtn;
    platform::ObjectRef DashboardBtn;
    platform::ObjectRef FadePanel;       // shown for 2 s at each stop
    platform::ObjectRef OpenDoorButton;  // offered at a stop
    platform::ObjectRef ControlButtons;  // the driving controls hidden during stops and parking
    platform::ObjectRef CutScene;        // set in the scene, used by no operation
    platform::ObjectRef Instructionpanel;
    platform::ObjectRef LoadingScreen;  // set in the scene, used by no operation
    std::string EnginStartSprite;       // the engine button's picture while the engine runs
    std::string EngineKillSprite;       // ... and while it is off
    platform::ComponentRef<platform::SoundSource> EngineStartSound;
    std::vector<platform::ObjectRef> Buses;             // per bus: every playable bus, each with a rigid body
    std::vector<platform::ObjectRef> HurdleModeLevels;  // per level: its obstacle course
    std::vector<platform::ObjectRef> HurdleSpawnPoints;  // per level: the bus's hurdle start pose
    platform::ObjectRef MiniMap;
    platform::ObjectRef nextButton;
    platform::ComponentRef<platform::Text> PauseCoinTxt;  // set in the scene, used by no operation
    platform::ComponentRef<platform::Text> CompleteCointxt;
    std::vector<platform::ObjectRef> DoorCameras;      // per bus
    std::vector<platform::ObjectRef> BusRotateCamera;  // per bus: the parking showcase camera
    std::vector<platform::ObjectRef> Doors;            // per bus: moved by its local position
    std::vector<glm::vec3> OpenDoorPos;                // per bus: the door's local position, open
    std::vector<glm::vec3> CloseDoorPos;               // per bus: ... and closed
    std::vector<LeveleData> LevelThings;               // per level
    platform::ObjectRef DriveCamera;  // the driving camera, off while the bus stands at a stop
    platform::ObjectRef FueFillingImg;
    platform::ObjectRef fuelPanel;
    platform::ObjectRef lowFuelImg;  // has a canvas group
    platform::ObjectRef FreeModeCoins;
    platform::ObjectRef HurdleMode;
    bool testLevel = false;  // set up LevelNo with bus instead of the profile's level and the chosen bus
    int LevelNo = 0;
    int bus = 0;
    bool isDrop = false;  // true while the bus stands at a pick-up stop, false at a drop stop
    // 1 once the level is cleared or failed and while the pause panel is open; then clears,
    // failures and pauses do nothing. Every set-up puts it back to 0.
    static int LevelCheck;
    std::vector<platform::ObjectRef> EndCutScens;  // per level: activated by the clear
    platform::ObjectRef LeftImage;
    platform::ObjectRef RightImage;
    platform::ObjectRef IntroTimeLine;  // shown at the first career level
    platform::ObjectRef pauseBtn;
    int storeTlTime = 0;  // the level-complete panel's two random figures, last shown
    int StoreRmTime = 0;
    platform::ComponentRef<platform::Text> StoreTlText;
    platform::ComponentRef<platform::Text> StoreRmTxt;
    platform::ComponentRef<platform::Text> TotalCoin;
    platform::ComponentRef<platform::Text> TotalReward;

    // The level-clear reward in coins.
    static constexpr int kClearReward = 100;

    // Shows the engine button's picture for the player vehicle's engine state.
    void swapSprite();
    // The bus has entered the pick-up zone: hold it at the stop pose and offer the open door.
    void StopBusForPickUp();
    // The bus has entered the drop zone: the same, for the drop.
    void StopBusForDrop();
    // The open-door button: passengers get on (at a pick-up) or off (at a drop).
    void OpenDoor();
    // Shows the fade panel for 2 seconds.
    void TurnOffFadePanel();
    // The bus has entered the parking bay: the showcase after 1 s, the clear after 6 s.
    void StopBusForParking();
    // The level is cleared: reward, unlock, end cutscene. Only the first clear or failure counts.
    void OnLevelClear();
    // The level is failed: the failed panel after 1 s. Only the first clear or failure counts.
    void OnlevelFailed();
    // Called by the scene when the end cutscene is over: the level-complete panel after 1 s.
    void LevelCompletePanel();
    // Fills the level-complete panel's figures.
    void CountTimerValue();

    // --- The level's own controls, bound to its buttons and scene events ---
    // The instruction's close control: hides the instruction and first shows the engine button.
    void CloseInstruction();
    // The intro's end: shows the pause button, the instruction and the minimap, in that order.
    void SkipFunction();
    // A scene event: the engine button's picture for the engine state, as swapSprite sets it.
    void showEngineOffNotify();
    // The engine button: its picture for the engine state; the start sound while the engine is off.
    void SwapEngineSprite();
    // The pause button: the pause panel, the driving controls hidden, and the pause advertisements.
    // Does nothing once the level has ended or while it is paused.
    void OnPause();
    // The pause panel's resume control: the banner hidden, back to driving.
    void OnResume();
    // Hides the medium rectangle and, half a second later, fades to the main menu.
    void Home();
    // Plays the same level again, through the loading scene.
    void Replay();
    // Stores the next level of the mode, unless this is its last, and goes on through the loading
    // scene.
    void Next();

    static void Describe(platform::TypeBuilder<GameManager>& t);

protected:
    // Registers this controller and shows the level-start advertisement.
    void OnCreated() override;
    // Sets the level up for the chosen mode.
    void OnFirstFrame() override;

private:
    // The registered ads wrapper, or a GameError when the loaded scenes hold none.
    static MaxSdkManager& Ads();
    // Whether advertisements are shown: the profile's RemoveAds is 0.
    static bool AdsShown();
    // The record of the level being played, read afresh from the profile.
    LeveleData& CurrentLevel();
    // One of the per-bus tables at the chosen bus.
    template <typename T>
    T& AtBus(std::vector<T>& table, const char* name);
    void HoldBusAt(const platform::ObjectRef& pose);
    // Movement locks of every bus, the inactive ones too.
    void SetBusLocks(unsigned locks);
    // A stop routine that failed part-way gives the bus back: unlocked, seen from the driving
    // camera, with its controls shown; the failure itself is still logged as the routine's.
    void ReleaseBusAfterFailure();
    void SetUpByMode(int level);
    void PlaceBus(platform::SceneObject& bus, const platform::SceneObject& pose);

    platform::Routine waitForPassengersPickUp();
    platform::Routine waitForPassengersDrop();
    platform::Routine OffFadePanel();
    platform::Routine waitForParking();
    platform::Routine WaitForLevelPanel();
    platform::Routine WaitForLevelFailedPanel();

    // --- The level's own controls ---
    static void DescribeControls(platform::TypeBuilder<GameManager>& t);
    // Shows the engine button's picture for the player vehicle's engine state; returns that state.
    bool ShowEngineState();
    platform::Routine WaitForHome();

    // --- Refuelling (GameManagerFuel.cpp) ---
public:
    // Opens the fuel panel and hides the driving controls; the bus is frozen half a second later.
    void FreezeBusforFuel();
    // A full tank has been bought: the engine is off and the filling picture shown for 5 seconds,
    // then the bus drives on.
    void FillingFuel();
    // Releases the bus and shows the driving controls again.
    void UnFreezeBusforFuel();

protected:
    // Hooks the fuel watch to the scene's driving display.
    void OnEnabled() override;

private:
    static void DescribeRefuelling(platform::TypeBuilder<GameManager>& t);
    // The fuel watch, right after every refresh of the driving display, given the player
    // vehicle's tank: the low-fuel warning, and the fuel panel for as long as the tank is empty
    // while the level is played (not once it has ended, nor while it is paused).
    void WatchFuel(float tank);
    platform::Routine waitForFreeze();
    platform::Routine WaitForFilling();
};
