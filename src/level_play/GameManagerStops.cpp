// GameManager: the stops of a trip — holding the bus at a stop, the open door, passengers getting
// on and off, and the fade panel.

#include "animation/tween.h"
#include "base/error.h"
#include "engine/engine.h"
#include "level_objects/MovePeople.h"
#include "level_play/GameManager.h"
#include "menus/GameModeSelection.h"
#include "physics/rigid_body.h"

namespace {

// State name handed to Play for a leaving passenger in the drop routine.
constexpr const char* kWalkState = "Take 001";
// True in career mode only. Elsewhere the stop routines still run their door, camera and closing
// waits, but switch on no walkers and show nobody getting off.
bool PassengersWalk() {
    return GameModeSelection::mode == GameMode::Career;
}

}  // namespace

// Locking comes before the move, so physics does not push a bus while it is being placed. The
// position is eased to the stop and the rotation is set at once; neither is waited for. The locks
// stay on until a stop routine, or its failure path, calls SetBusLocks with kLockNone.
void GameManager::HoldBusAt(const platform::ObjectRef& pose) {
    DriveCamera->SetActive(false);
    AtBus(DoorCameras, "DoorCameras")->SetActive(true);
    const platform::Transform& stop = pose->transform();
    // Every bus, the inactive ones too, so whichever is driven stands at the stop.
    for (platform::ObjectRef& bus_object : Buses) {
        bus_object->Require<platform::RigidBody>().SetLocks(platform::kLockAll);
        platform::MovePosition(*bus_object, stop.position(), 0.1);
        bus_object->transform().SetRotation(stop.rotation());
    }
}

// Goes through all buses because HoldBusAt locks all of them; releasing only the driven one would
// leave the others held.
void GameManager::SetBusLocks(unsigned locks) {
    for (platform::ObjectRef& bus_object : Buses) bus_object->Require<platform::RigidBody>().SetLocks(locks);
}

// Both stop routines call this from their catch block. The stop has locked the buses and hidden
// the controls, so without it an error halfway would leave the player unable to drive.
void GameManager::ReleaseBusAfterFailure() {
    // Step by step, so one broken reference does not keep the others from the player.
    engine().Guard(this, "bus release after a failed stop", [this] { SetBusLocks(platform::kLockNone); });
    engine().Guard(this, "driving camera after a failed stop", [this] { DriveCamera->SetActive(true); });
    engine().Guard(this, "controls after a failed stop", [this] { ControlButtons->SetActive(true); });
}

void GameManager::StopBusForPickUp() {
    HoldBusAt(CurrentLevel().PickupBusPos);
    // The flag tells OpenDoor which routine to run, and reads opposite to its name: true starts
    // the pick-up, false the drop.
    isDrop = true;
    OpenDoorButton->SetActive(true);
    ControlButtons->SetActive(false);
}

void GameManager::StopBusForDrop() {
    HoldBusAt(CurrentLevel().DropBusPos);
    isDrop = false;
    OpenDoorButton->SetActive(true);
    ControlButtons->SetActive(false);
}

// The routine is chosen at the moment of the press, from the flag set by the last stop. Hiding the
// button afterwards keeps a second press from starting a second routine for the same stop.
void GameManager::OpenDoor() {
    StartRoutine(isDrop ? waitForPassengersPickUp() : waitForPassengersDrop());
    OpenDoorButton->SetActive(false);
}

void GameManager::TurnOffFadePanel() {
    StartRoutine(OffFadePanel());
}

// Used on its own through TurnOffFadePanel and by the drop routine, which starts it separately and
// carries on without waiting the 2 seconds.
platform::Routine GameManager::OffFadePanel() {
    FadePanel->SetActive(true);
    co_await platform::Wait(2);
    FadePanel->SetActive(false);
}

// From the button press to free driving takes 2 + 0.5 + 8 = 10.5 seconds. The times are fixed:
// nothing checks that the passengers have reached the bus before their parent object is hidden.
platform::Routine GameManager::waitForPassengersPickUp() {
    try {
        co_await platform::Wait(2);
        CurrentLevel().PickUpPoints->SetActive(false);
        AtBus(DoorCameras, "DoorCameras")->SetActive(true);
        platform::MoveLocalPosition(*AtBus(Doors, "Doors"), AtBus(OpenDoorPos, "OpenDoorPos"), 1);
        co_await platform::Wait(0.5);
        if (PassengersWalk())
            for (platform::ObjectRef& passenger : CurrentLevel().PickupPeople) {
                passenger->Require<platform::Animator>().SetEnabled(true);
                passenger->Require<MovePeople>().SetEnabled(true);
            }
        co_await platform::Wait(8);
        // Fetched after the last wait, so the reference is not carried across a suspension in
        // which the level's data could change.
        LeveleData& d = CurrentLevel();
        d.PickUpPeaopleParent->SetActive(false);
        d.PickUpPoints->SetActive(false);
        d.DropPoints->SetActive(true);
        AtBus(DoorCameras, "DoorCameras")->SetActive(false);
        // The door is still closing when the locks come off, since its move is not waited for.
        platform::MoveLocalPosition(*AtBus(Doors, "Doors"), AtBus(CloseDoorPos, "CloseDoorPos"), 1);
        DriveCamera->SetActive(true);
        SetBusLocks(platform::kLockNone);
        ControlButtons->SetActive(true);
    } catch (...) {
        // A catch block cannot contain co_await, so the release has to be plain calls that finish
        // before the rethrow.
        ReleaseBusAfterFailure();
        throw;  // still logged as the routine's failure
    }
}

// Runs the drop and ends the level. With parkOnly set, the passenger part is skipped and the clear
// comes 0.1 + 0.5 = 0.6 seconds after the button press; otherwise the passengers get off one after
// another, and a further 8 seconds let the last of them walk away.
platform::Routine GameManager::waitForPassengersDrop() {
    try {
        co_await platform::Wait(0.1);
        CurrentLevel().DropPoints->SetActive(false);
        AtBus(DoorCameras, "DoorCameras")->SetActive(true);
        platform::MoveLocalPosition(*AtBus(Doors, "Doors"), AtBus(OpenDoorPos, "OpenDoorPos"), 1);
        co_await platform::Wait(0.5);
        if (!CurrentLevel().parkOnly) {
            // The level and its lists are read afresh after every wait.
            for (int i = 0; i < static_cast<int>(CurrentLevel().DropPeople.size()); ++i) {
                // Outside career mode this passes over each entry without waiting, so the loop
                // adds no time.
                if (!PassengersWalk()) continue;
                co_await platform::Wait(0.5);
                // Index i ties together DropPeople, PickupPeople, DropDelay and DropPeoplposition,
                // so each list needs an entry for every passenger in DropPeople. With a DropDelay
                // of 1.5, a passenger takes 0.5 + 1.5 = 2 seconds before the next one's turn; the
                // walk itself is not waited for, so walks can overlap.
                platform::At(CurrentLevel().DropPeople, i, "DropPeople")->SetActive(true);
                platform::SceneObject& boarded =
                    *platform::At(CurrentLevel().PickupPeople, i, "PickupPeople");
                boarded.Require<platform::Animator>().SetEnabled(true);
                boarded.Require<MovePeople>().SetEnabled(true);
                co_await platform::Wait(platform::At(CurrentLevel().DropDelay, i, "DropDelay"));
                LeveleData& d = CurrentLevel();
                // Looked up again rather than kept from before the DropDelay wait, for the same
                // reason as the level record.
                platform::SceneObject& leaving = *platform::At(d.DropPeople, i, "DropPeople");
                platform::MovePosition(
                    leaving,
                    platform::At(d.DropPeoplposition, i, "DropPeoplposition")->transform().position(), 5);
                platform::Animator& walk = leaving.Require<platform::Animator>();
                walk.SetEnabled(true);
                walk.Play(kWalkState);
            }
            co_await platform::Wait(8);
            LeveleData& d = CurrentLevel();
            d.PickUpPoints->SetActive(false);
            d.DropPoints->SetActive(false);
            AtBus(DoorCameras, "DoorCameras")->SetActive(false);
            StartRoutine(OffFadePanel());
            DriveCamera->SetActive(true);
            platform::MoveLocalPosition(*AtBus(Doors, "Doors"), AtBus(CloseDoorPos, "CloseDoorPos"), 1);
        }
        // Called while the bus is still locked. If the level has already ended it returns early,
        // and the lines below still free the bus; if it throws, the catch block does.
        OnLevelClear();
        SetBusLocks(platform::kLockNone);
        ControlButtons->SetActive(true);
    } catch (...) {
        ReleaseBusAfterFailure();
        throw;  // still logged as the routine's failure
    }
}
