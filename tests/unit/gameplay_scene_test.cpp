// The gameplay scene as the level controller needs it: every limit its lists and objects must hold
// (the controller tests none of its indexes), every button's calls, the open-world draw over many
// seeds, and the level-complete panel's figures over many draws.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animation/timeline_player.h"
#include "engine/binding_call.h"
#include "engine/engine.h"
#include "gameplay_fixture.h"
#include "level_objects/MovePassenger.h"
#include "level_objects/MovePeople.h"
#include "level_play/GameManager.h"
#include "menus/GameModeSelection.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "profile/Preferences.h"
#include "services/minimap.h"
#include "setup/game_setup.h"
#include "ui/widgets.h"
#include "vehicle/vehicle.h"

namespace {

using platform::ObjectRef;
using platform::SceneObject;
using ::testing::IsEmpty;

// A fresh run with the gameplay scene loaded for a mode and a stored level, before its first frame.
class GameplayScene : public GameplayRun {
protected:
    // Each call goes through NewRun, so the engine, the statics and the manager start anew and one
    // test can load many times over, as the open-world draw does for each seed. References taken
    // from manager() before a second call are dead after it.
    void Load(int mode, int level, unsigned long long seed = 1) { LoadGameplay(mode, level, seed); }
};

// The limits' findings: one line per fault, naming the list entry or object.
class Findings {
public:
    // Faults are gathered instead of asserted, so one run names all the broken entries and not
    // just the first. The text is built by the caller even when the limit holds, so it must be
    // possible to build it for good entries too.
    void Check(bool holds, const std::string& what) {
        if (!holds) lines_.push_back(what);
    }
    // The reference names an object; returns it or nullptr.
    SceneObject* Object(const ObjectRef& ref, const std::string& what) {
        // A missing object is recorded here and still comes back as nullptr, so callers test the
        // result before using it but need not report it again.
        Check(static_cast<bool>(ref), what + " names no object");
        return ref.get();
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    // Stays empty as long as the limits hold, which is what each test expects at its end.
    std::vector<std::string> lines_;
};

// Calls nest to name an entry within an entry: At("LevelThings", 3) gives "LevelThings[3]", and At
// of that plus ".PickupPeople" with 0 gives "LevelThings[3].PickupPeople[0]".
std::string At(const std::string& list, std::size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

// A walking passenger: an animator on the root, a kinematic body that lets its walk set off
// trigger volumes, and a collider with the tag on a direct child.
void CheckPassenger(Findings& f, const SceneObject& person, const std::string& tag, const std::string& what) {
    f.Check(person.Get<platform::Animator>() != nullptr, what + " has no animator");
    const auto* body = person.Get<platform::RigidBody>();
    f.Check(body && body->isKinematic, what + " has no kinematic rigid body");
    // The collider and the tag must sit on the same direct child. A tagged child without a
    // collider, or a collider deeper down, does not count; one matching child is enough.
    bool tagged_child = false;
    for (const auto& child : person.children())
        if (child->Get<platform::Collider>() && child->CompareTag(tag)) tagged_child = true;
    f.Check(tagged_child, what + " has no child with a collider tagged " + tag);
}

// Looks the component up by its registered name, so a zone's type can be passed as plain text. The
// name must be one the registry knows, because the result of Find is dereferenced untested.
bool CarriesType(const SceneObject& object, const char* type) {
    return object.GetOfType(*platform::Types().Find(type)) != nullptr;
}

// A stop zone: an inactive trigger volume with a minimap marker and the zone's component.
void CheckZone(Findings& f, const SceneObject* zone, const char* type, const std::string& what) {
    // A missing zone is no new fault here: for the pick-up and drop zones the caller's Object call
    // has already recorded it, and a parking bay is passed in only when there is one.
    if (!zone) return;
    f.Check(!zone->activeSelf(), what + " is active in the scene");
    f.Check(zone->Get<platform::MinimapMarker>() != nullptr, what + " has no minimap marker");
    const auto* volume = zone->Get<platform::Collider>();
    f.Check(volume && volume->isTrigger, what + " is no trigger volume");
    f.Check(CarriesType(*zone, type), what + " has no " + type);
}

// No frame is run after the load, so the active flags are those of the scene itself. The first
// frame sets the level up and would change some of them.
TEST_F(GameplayScene, EveryBusHasItsBodyDoorAndCameras) {
    Load(1, 0);
    GameManager& gm = manager();
    Findings f;
    // Buses gives the length that the other per-bus lists must match exactly, since one bus number
    // picks the bus, its cameras, its door and the door's poses.
    const std::size_t buses = gm.Buses.size();
    f.Check(buses >= 5, "fewer buses than the garage offers");
    f.Check(gm.DoorCameras.size() == buses, "DoorCameras is not one per bus");
    f.Check(gm.BusRotateCamera.size() == buses, "BusRotateCamera is not one per bus");
    f.Check(gm.Doors.size() == buses, "Doors is not one per bus");
    f.Check(gm.OpenDoorPos.size() == buses, "OpenDoorPos is not one per bus");
    f.Check(gm.CloseDoorPos.size() == buses, "CloseDoorPos is not one per bus");
    for (std::size_t i = 0; i < buses; ++i) {
        SceneObject* bus = f.Object(gm.Buses[i], At("Buses", i));
        // The missing bus is already recorded, and everything below reads through the pointer.
        if (!bus) continue;
        f.Check(!bus->activeSelf(), At("Buses", i) + " is active in the scene");
        f.Check(bus->Get<platform::RigidBody>() != nullptr, At("Buses", i) + " has no rigid body");
        f.Check(bus->Get<platform::Vehicle>() != nullptr, At("Buses", i) + " has no vehicle");
        // Every collider of the bus carries the tag on its own object.
        std::vector<const SceneObject*> parts{bus};
        // The list grows while it is walked, so the loop reaches the whole tree under the bus,
        // level by level. It goes by index because push_back may move the vector's storage and
        // would invalidate iterators.
        for (std::size_t k = 0; k < parts.size(); ++k) {
            if (parts[k]->Get<platform::Collider>())
                f.Check(parts[k]->CompareTag("Player"),
                        parts[k]->path() + ": a bus collider not tagged Player");
            for (const auto& child : parts[k]->children()) parts.push_back(child.get());
        }
        // A list shorter than Buses was recorded above, so here it is only skipped to keep the
        // index within bounds.
        for (auto* table : {&gm.DoorCameras, &gm.BusRotateCamera, &gm.Doors}) {
            if (i >= table->size()) continue;
            SceneObject* part = f.Object((*table)[i], "a per-bus entry of " + bus->path());
            // The parent must be this very bus. If two doors were swapped between buses, both
            // references would still name objects and the lengths would still agree, and only this
            // comparison would notice.
            f.Check(part && part->parent() == bus, bus->path() + ": a door or camera that is not its own");
        }
        // Only the two camera lists must start hidden; a door's active flag is not looked at.
        if (i < gm.DoorCameras.size() && gm.DoorCameras[i])
            f.Check(!gm.DoorCameras[i]->activeSelf(), At("DoorCameras", i) + " is active in the scene");
        if (i < gm.BusRotateCamera.size() && gm.BusRotateCamera[i])
            f.Check(!gm.BusRotateCamera[i]->activeSelf(),
                    At("BusRotateCamera", i) + " is active in the scene");
    }
    EXPECT_THAT(f.lines(), IsEmpty());
}

TEST_F(GameplayScene, EveryLevelHoldsItsZonesPassengersAndCutscene) {
    Load(1, 0);
    GameManager& gm = manager();
    Findings f;
    // The level number indexes all of these lists, so each needs at least as many entries as
    // LevelThings; a longer one passes.
    const std::size_t levels = gm.LevelThings.size();
    f.Check(levels >= 10, "fewer than ten levels");
    f.Check(gm.Instruction.size() >= levels, "Instruction does not cover every level");
    f.Check(gm.HurdleModeLevels.size() >= levels, "HurdleModeLevels does not cover every level");
    f.Check(gm.HurdleSpawnPoints.size() >= levels, "HurdleSpawnPoints does not cover every level");
    f.Check(gm.EndCutScens.size() >= levels, "EndCutScens does not cover every level");
    // These two are gathered over all levels and tested after the loop, as they are demands on the
    // whole set and not on a single level.
    bool park_only = false;
    int parking = 0;
    for (std::size_t l = 0; l < levels; ++l) {
        const LeveleData& d = gm.LevelThings[l];
        const std::string at = At("LevelThings", l);
        park_only = park_only || d.parkOnly;
        f.Object(d.SpawnPoints, at + ".SpawnPoints");
        f.Object(d.PickupBusPos, at + ".PickupBusPos");
        f.Object(d.DropBusPos, at + ".DropBusPos");
        SceneObject* pickup = f.Object(d.PickUpPoints, at + ".PickUpPoints");
        SceneObject* drop = f.Object(d.DropPoints, at + ".DropPoints");
        CheckZone(f, pickup, "PickUpPoint", at + ".PickUpPoints");
        CheckZone(f, drop, "ScriptDropPoint", at + ".DropPoints");
        // The bay is optional, so it is read with get() and not through Object, which would record
        // a fault for each level without one.
        if (SceneObject* bay = d.ParkingPoints.get()) {
            ++parking;
            CheckZone(f, bay, "ParkPoint", at + ".ParkingPoints");
        }
        SceneObject* waiting = f.Object(d.PickUpPeaopleParent, at + ".PickUpPeaopleParent");
        f.Check(!waiting || !waiting->activeSelf(), at + ".PickUpPeaopleParent is active in the scene");
        // The drop indexes all four lists with one counter.
        f.Check(d.PickupPeople.size() >= d.DropPeople.size(), at + ": fewer PickupPeople than DropPeople");
        // Longer lists pass, shorter ones do not: with four DropPeople, three positions would
        // leave the last counter value, 3, past the end.
        f.Check(d.DropPeoplposition.size() >= d.DropPeople.size(),
                at + ": fewer DropPeoplposition than DropPeople");
        f.Check(d.DropDelay.size() >= d.DropPeople.size(), at + ": fewer DropDelay than DropPeople");
        for (std::size_t i = 0; i < d.PickupPeople.size(); ++i) {
            SceneObject* person = f.Object(d.PickupPeople[i], At(at + ".PickupPeople", i));
            if (!person) continue;
            CheckPassenger(f, *person, "Passenger", person->path());
            const auto* walker = person->Get<MovePeople>();
            // The walker must be present but switched off, so that nobody sets off when the scene
            // starts, and its destination must already be set for when it is switched on.
            f.Check(walker && !walker->enabled() && walker->destination,
                    person->path() + ": no resting walker with a destination");
            // Waiting passengers are hidden through their common parent, whose flag is checked
            // above. One placed elsewhere would escape that check, as its own flag is not tested.
            f.Check(person->parent() == waiting, person->path() + " does not wait under PickUpPeaopleParent");
        }
        for (std::size_t i = 0; i < d.DropPeople.size(); ++i) {
            SceneObject* person = f.Object(d.DropPeople[i], At(at + ".DropPeople", i));
            if (!person) continue;
            CheckPassenger(f, *person, "DropPassenger", person->path());
            // Unlike the waiting passengers, those who get off must each be hidden by their own
            // flag; no common parent is checked for them.
            f.Check(!person->activeSelf(), person->path() + " is active in the scene");
            f.Object(d.DropPeoplposition[i], At(at + ".DropPeoplposition", i));
        }
        // A level with passengers has a boarding volume among them that takes them into the bus.
        if (waiting && !d.PickupPeople.empty()) {
            bool boards = false;
            for (const auto& child : waiting->children())
                if (const auto* volume = child->Get<MovePassenger>())
                    boards = static_cast<bool>(volume->NextPos);
            f.Check(boards, at + ": no boarding volume with a NextPos among the waiting passengers");
        }
        // The length was checked before the loop, which only records a shortage and goes on, so
        // the index still needs its own test here.
        if (l < gm.EndCutScens.size()) {
            SceneObject* cut = f.Object(gm.EndCutScens[l], At("EndCutScens", l));
            const auto* timeline = cut ? cut->Get<platform::TimelinePlayer>() : nullptr;
            bool calls_panel = false;
            // It is not enough that a signal names LevelCompletePanel: its target must be the
            // object that carries this scene's GameManager. One such signal among the timeline's
            // others is enough.
            if (timeline)
                for (const auto& signal : timeline->signals)
                    calls_panel = calls_panel || (signal.call.operation == "LevelCompletePanel" &&
                                                  signal.call.object.get() == &gm.object());
            f.Check(
                cut && !cut->activeSelf() && calls_panel,
                At("EndCutScens", l) + ": no inactive timeline whose signal calls this LevelCompletePanel");
        }
        if (l < gm.HurdleModeLevels.size()) f.Object(gm.HurdleModeLevels[l], At("HurdleModeLevels", l));
        if (l < gm.HurdleSpawnPoints.size()) f.Object(gm.HurdleSpawnPoints[l], At("HurdleSpawnPoints", l));
    }
    f.Check(park_only, "no level without a pick-up leg");
    f.Check(parking >= 3, "fewer than three parking levels");
    EXPECT_THAT(f.lines(), IsEmpty());
}

TEST_F(GameplayScene, PanelsAndControlsStartAsTheSetUpExpects) {
    Load(1, 0);
    GameManager& gm = manager();
    Findings f;
    struct Start {
        const char* name;
        // Points at the manager's own field, so the table is only good while the loaded scene
        // lives.
        ObjectRef* object;
        bool active;  // its own active flag in the scene
    };
    // Hidden objects come first, shown ones after. A further panel or control is covered by adding
    // a row.
    const std::vector<Start> starts = {{"Instructionpanel", &gm.Instructionpanel, false},
                                       {"StartEngineButton", &gm.StartEngineButton, false},
                                       {"OpenDoorButton", &gm.OpenDoorButton, false},
                                       {"FadePanel", &gm.FadePanel, false},
                                       {"LevelcompletePanel", &gm.LevelcompletePanel, false},
                                       {"LevelFialedPaned", &gm.LevelFialedPaned, false},
                                       {"LevelPausePanel", &gm.LevelPausePanel, false},
                                       {"fuelPanel", &gm.fuelPanel, false},
                                       {"FueFillingImg", &gm.FueFillingImg, false},
                                       {"lowFuelImg", &gm.lowFuelImg, false},
                                       {"LeftImage", &gm.LeftImage, false},
                                       {"RightImage", &gm.RightImage, false},
                                       {"IntroTimeLine", &gm.IntroTimeLine, false},
                                       {"FreeModeCoins", &gm.FreeModeCoins, false},
                                       {"HurdleMode", &gm.HurdleMode, false},
                                       {"Notification", &gm.Notification, false},
                                       {"LoadingScreen", &gm.LoadingScreen, false},
                                       {"CutScene", &gm.CutScene, true},
                                       {"ControlButtons", &gm.ControlButtons, true},
                                       {"GameplayBtn", &gm.GameplayBtn, true},
                                       {"ControllerBtn", &gm.ControllerBtn, true},
                                       {"DashboardBtn", &gm.DashboardBtn, true},
                                       {"MiniMap", &gm.MiniMap, true},
                                       {"pauseBtn", &gm.pauseBtn, true},
                                       {"DriveCamera", &gm.DriveCamera, true},
                                       {"nextButton", &gm.nextButton, true}};
    for (const Start& start : starts) {
        SceneObject* object = f.Object(*start.object, start.name);
        // A missing object passes this check, because Object has just recorded it; each row
        // therefore yields one finding at most.
        f.Check(!object || object->activeSelf() == start.active,
                std::string(start.name) + (start.active ? " is hidden" : " is active") + " in the scene");
    }
    f.Check(gm.StartEngineButton && gm.StartEngineButton->Get<platform::Image>(),
            "StartEngineButton has no image");
    f.Check(gm.lowFuelImg && gm.lowFuelImg->Get<platform::CanvasGroup>(), "lowFuelImg has no canvas group");
    // The braced list compiles only while all its entries are the same type of reference; a field
    // of another type needs a check of its own.
    for (const auto* text : {&gm.InstructionText, &gm.PauseCoinTxt, &gm.CompleteCointxt, &gm.StoreTlText,
                             &gm.StoreRmTxt, &gm.TotalCoin, &gm.TotalReward})
        f.Check(static_cast<bool>(*text), "a panel text names no text widget");
    f.Check(static_cast<bool>(gm.EngineStartSound), "EngineStartSound names no sound");
    f.Check(!gm.EnginStartSprite.empty() && !gm.EngineKillSprite.empty(),
            "an engine button picture is unnamed");
    EXPECT_THAT(f.lines(), IsEmpty());
}

// Unlike a timeline's signals, a button's calls are not checked when the scene loads: each must
// name an object carrying the component and an operation taking its arguments.
TEST_F(GameplayScene, EveryButtonCallsWhatIsThere) {
    Load(1, 0);
    Findings f;
    std::vector<const SceneObject*> objects;
    for (const SceneObject* root : engine().Roots()) objects.push_back(root);
    // A walk over the whole scene in a list that grows as it goes. No active flag is tested, so
    // buttons on panels that start hidden are checked as well.
    for (std::size_t k = 0; k < objects.size(); ++k) {
        for (const auto& child : objects[k]->children()) objects.push_back(child.get());
        const auto* button = objects[k]->Get<platform::Button>();
        if (!button) continue;
        for (std::size_t b = 0; b < button->onClick.size(); ++b) {
            // Each call is checked by itself, so a button with several reports the index of the
            // bad one, as in "onClick[1]". The error text is read for good calls too, since the
            // message is built before Check decides.
            const platform::Status problem = platform::BindingProblem(button->onClick[b]);
            f.Check(problem.ok(), At(objects[k]->path() + " onClick", b) + ": " + problem.error());
        }
    }
    EXPECT_THAT(f.lines(), IsEmpty());
}

TEST_F(GameplayScene, OpenWorldDrawsEachOfTheFirstNineLevels) {
    std::set<int> drawn;
    // The seeds are fixed, and the messages name them, so a failing draw can be repeated by
    // loading with that seed alone.
    for (unsigned long long seed = 1; seed <= 60; ++seed) {
        Load(4, 6, seed);
        engine().RunFrame();
        // The draw replaces the stored level, 6 at the load, so the profile tells which level was
        // drawn once the first frame has run.
        const int level = Preferences::Instance()->Level();
        // These stop the test instead of noting a failure, because the level indexes LevelThings
        // further down.
        ASSERT_GE(level, 0) << "seed " << seed;
        ASSERT_LE(level, 8) << "seed " << seed;
        drawn.insert(level);
        // The drawn level is set up whole, whatever level was stored before: only its passengers
        // and its route start (the drop zone of a level with no pick-up leg), the bus at its spawn
        // point.
        for (std::size_t l = 0; l < manager().LevelThings.size(); ++l) {
            const LeveleData& d = manager().LevelThings[l];
            const bool is_drawn = static_cast<int>(l) == level;
            EXPECT_EQ(d.PickUpPeaopleParent->live(), is_drawn) << "seed " << seed << ", level " << l;
            // For the drawn level exactly one of the two zones is live: the pick-up zone normally,
            // the drop zone when parkOnly is set. For the other levels both must be off, which
            // also catches leftovers of stored level 6.
            EXPECT_EQ(d.PickUpPoints->live(), is_drawn && !d.parkOnly) << "seed " << seed << ", level " << l;
            EXPECT_EQ(d.DropPoints->live(), is_drawn && d.parkOnly) << "seed " << seed << ", level " << l;
        }
        const glm::vec3 spawn = manager().LevelThings[level].SpawnPoints->transform().position();
        // The positions are compared exactly, so a bus that has moved even slightly by the end of
        // the first frame fails.
        EXPECT_EQ(engine().Find("/CityBus")->transform().position(), spawn) << "seed " << seed;
    }
    // The draws lie in 0 to 8, so nine different values mean that each level came up.
    EXPECT_EQ(drawn.size(), 9u);
}

TEST_F(GameplayScene, PanelFiguresStayInTheirRanges) {
    Load(1, 0);
    engine().RunFrame();
    std::set<int> first, second;
    // With even draws, the chance that 3000 of them miss one of 100 figures is about 100 ×
    // 0.99^3000, far below one in a billion, so the counts after the loop do not fail by bad luck.
    for (int draw = 0; draw < 3000; ++draw) {
        manager().CountTimerValue();
        ASSERT_GE(manager().storeTlTime, 150);
        ASSERT_LE(manager().storeTlTime, 249);
        ASSERT_GE(manager().StoreRmTime, 25);
        ASSERT_LE(manager().StoreRmTime, 89);
        // Compared after each draw, so a text left over from the draw before is noticed.
        ASSERT_EQ(manager().StoreTlText->text, std::to_string(manager().storeTlTime));
        ASSERT_EQ(manager().StoreRmTxt->text, std::to_string(manager().StoreRmTime));
        first.insert(manager().storeTlTime);
        second.insert(manager().StoreRmTime);
    }
    // Every figure of both ranges comes up, the ends included.
    EXPECT_EQ(first.size(), 100u);
    // Both ends count: 25 to 89 is 89 - 25 + 1 = 65 figures, just as 150 to 249 is 100.
    EXPECT_EQ(second.size(), 65u);
    // Read after the last of the 3000 calls, so these also show that the totals do not pile up
    // from one call to the next.
    EXPECT_EQ(manager().TotalCoin->text, "100");
    EXPECT_EQ(manager().TotalReward->text, "100");
}

}  // namespace
