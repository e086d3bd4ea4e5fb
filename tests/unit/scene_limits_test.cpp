// The shipped gameplay scene with one of its limits broken at a time: the designer's check names
// the broken limit with its object, component and field, and playing into it logs one error in the
// same words, after which the game goes on (the rest of the step done, the payment kept, the
// controls back).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "scenario/runner.h"
#include "scenario/scene_check.h"
#include "setup/game_setup.h"

namespace {

using nlohmann::json;

// Reads and parses the file anew on each call, so every case edits its own document and none sees
// another's breakage. If the file can't be opened, the parse throws on the empty input and the
// test fails there.
json ShippedGameplay() {
    std::ifstream in(std::string(CITYBUS_ASSETS_DIR) + "/scenes/Gameplay.json");
    return json::parse(in);
}

// The object record at an absolute path of the scene.
json& ObjectAt(json& scene, std::string_view path) {
    // list is the array searched at the current level and found is the match in it. For
    // "/HUD/AlertPanel" the first round searches the scene's roots for HUD, the second searches
    // HUD's children for AlertPanel.
    json* list = &scene["objects"];
    json* found = nullptr;
    while (!path.empty()) {
        // Drops the leading slash without looking at it, so the path has to be absolute: "HUD"
        // would be searched for as "UD".
        path.remove_prefix(1);
        // For the last name find gives npos and substr takes all that is left. Otherwise the slash
        // after the name stays in path, ready for the next round to drop.
        const std::string_view name = path.substr(0, path.find('/'));
        path.remove_prefix(name.size());
        // Cleared at each level, or a name missing here would pass unnoticed and the parent's
        // record would be returned in its place.
        found = nullptr;
        // The search doesn't stop at a match, so among siblings of the same name the last one
        // wins.
        for (json& o : *list)
            if (o["name"] == name) found = &o;
        if (!found) throw std::runtime_error("no object " + std::string(name) + " in the scene");
        // Goes down only while names remain, so the object asked for needs no "children" list of
        // its own. One on the way that lacks the list makes at() throw.
        if (!path.empty()) list = &found->at("children");
    }
    // This refers into the scene itself, so edits through it change the document. The path must
    // name at least one object, because found is set only inside the loop.
    return *found;
}

// Gives the first component of the type as a reference into scene, which lets a case assign or
// erase fields in place. ObjectAt throws first if the object itself is not there.
json& ComponentOf(json& scene, std::string_view path, std::string_view type) {
    for (json& c : ObjectAt(scene, path)["components"])
        if (c["type"] == type) return c;
    // Throwing keeps a case honest: if the shipped scene loses this component, the test fails here
    // and doesn't go on with a scene that was never broken.
    throw std::runtime_error("no " + std::string(type) + " on " + std::string(path));
}

// Takes out the first component of the type and leaves the object and its other components as they
// were.
void RemoveComponent(json& scene, std::string_view path, std::string_view type) {
    json& components = ObjectAt(scene, path)["components"];
    for (auto it = components.begin(); it != components.end(); ++it)
        if ((*it)["type"] == type) {
            // Erasing from the array invalidates the iterator, so the loop must not go on after
            // it.
            components.erase(it);
            return;
        }
    throw std::runtime_error("no " + std::string(type) + " on " + std::string(path));
}

// The start of a career level with its ticket sale skipped.
std::string CareerLevel(int level) {
    // The mode and level are set before the load, and one frame runs before the skip button is
    // pressed. The level counts from 0, as the lists do: CareerLevel(9) plays the entry at index
    // 9. The text ends in a newline so that a case can append its own commands directly.
    return "set GameModeSelection.mode 1\nprofile Level " + std::to_string(level) +
           "\nload Gameplay\nframes 1\npress /CutScene/TicketScreen/SkipButton\n";
}

// One row of the table below: a single edit to the scene and what it must lead to, both in the
// check and in play.
struct BrokenLimit {
    // Serves as the scenario's name and as the test's name suffix, so it must be unique and hold
    // only letters, digits and underscores.
    const char* name;
    // Edits the parsed scene in place. The result must still be accepted by AddScene, since both
    // halves of the test expect that to succeed.
    std::function<void(json&)> breakIt;
    std::string checkLine;  // one of the lines the check prints
    std::string play;       // a scenario that plays into the limit: its error line and what follows
};

// What the check prints for the scene text as the gameplay scene.
std::string CheckOutput(const std::string& text) {
    // A new engine per call, so no scene text or state carries over from an earlier check.
    platform::Engine engine;
    EXPECT_TRUE(engine.library().AddScene("Gameplay", text).ok());
    std::ostringstream out;
    // The check writes one line per finding to out, and a scene that holds every limit leaves it
    // empty.
    scenario::CheckScene(engine.library(), "Gameplay", out);
    return out.str();
}

class SceneLimits : public ::testing::TestWithParam<BrokenLimit> {
protected:
    // Runs before each case's body, and so before any engine is made.
    SceneLimits() { SetUpGame(); }
};

// The baseline for the cases below: as the unedited scene prints nothing, a line printed for an
// edited one comes from its edit.
TEST(SceneLimitsShipped, TheShippedGameplaySceneHoldsEveryLimit) {
    // A plain TEST has no fixture to do this set-up for it.
    SetUpGame();
    EXPECT_EQ(CheckOutput(ShippedGameplay().dump()), "");
}

TEST_P(SceneLimits, TheCheckNamesItAndPlayLogsItAndGoesOn) {
    const BrokenLimit& c = GetParam();
    json scene = ShippedGameplay();
    // Must come before the dump, which copies the scene into text. The check and the play-through
    // then both get that same text.
    c.breakIt(scene);
    const std::string text = scene.dump();

    std::istringstream lines(CheckOutput(text));
    std::vector<std::string> printed;
    for (std::string line; std::getline(lines, line);) printed.push_back(line);
    // Compares whole lines but lets others stand beside the expected one, since one edit may break
    // more than one limit. A miss doesn't end the test, so the play half still reports.
    EXPECT_THAT(printed, ::testing::Contains(c.checkLine));

    scenario::RunOptions options;
    // Puts the broken text in under the name Gameplay, which is the scene the scenario loads. text
    // is captured by reference, which holds because RunScenarios is called while it is in scope.
    // The ASSERT leaves only this lambda: it marks the test failed but doesn't stop it.
    options.prepare = [&text](platform::Engine& engine) {
        ASSERT_TRUE(engine.library().AddScene("Gameplay", text).ok());
    };
    std::ostringstream out;
    // A result of 0 means the scenario's expectations held; the runner's output is shown only when
    // they did not.
    EXPECT_EQ(scenario::RunScenarios({{c.name, c.play}}, options, out), 0) << out.str();
}

// Each row becomes a test named after its name field. The numbers in the messages follow from the
// edits: erasing index 9 of ten entries leaves 9, so index 9, the last level, is the first one out
// of range.
INSTANTIATE_TEST_SUITE_P(
    EachLimit, SceneLimits,
    ::testing::Values(
        BrokenLimit{
            "a_level_without_its_end_cutscene",
            [](json& s) { ComponentOf(s, "/GameManager", "GameManager")["EndCutScens"].erase(9); },
            "Gameplay.json: /GameManager: GameManager.EndCutScens: index 9 is out of range of EndCutScens "
            "(9 entries): LevelThings holds 10 levels",
            CareerLevel(9) + "call GameManager.OnLevelClear\n"
                             "expect log \"error: GameManager on /GameManager, scenario call: index 9 is out "
                             "of range of EndCutScens (9 entries)\"\n"
                             "expect profile Cash 100\n"},
        BrokenLimit{
            "a_level_without_its_instruction",
            [](json& s) { ComponentOf(s, "/GameManager", "GameManager")["Instruction"].erase(9); },
            "Gameplay.json: /GameManager: GameManager.Instruction: index 9 is out of range of Instruction "
            "(9 entries): LevelThings holds 10 levels and open-world mode draws levels 0 to 8",
            // The latch left set by an earlier level is cleared all the same.
            "set GameModeSelection.mode 1\nprofile Level 9\nset GameManager.LevelCheck 1\nload Gameplay\n"
            "frames 1\n"
            "expect log \"error: GameManager on /GameManager, mode set-up: index 9 is out of range of "
            "Instruction (9 entries)\"\n"
            "expect value GameManager.LevelCheck 0\n"
            "expect live @GameManager.LevelThings[9].PickUpPeaopleParent true\n"},
        BrokenLimit{
            "a_drop_delay_short_of_its_passengers",
            [](json& s) {
                // Removes the third of three delays. Passengers 0 and 1 still have theirs and get
                // off; the routine fails on reaching index 2.
                ComponentOf(s, "/GameManager", "GameManager")["LevelThings"][0]["DropDelay"].erase(2);
            },
            "Gameplay.json: /GameManager: GameManager.LevelThings[0].DropDelay: index 2 is out of range "
            "of DropDelay (2 entries): DropPeople has 3 passengers",
            CareerLevel(0) + "call GameManager.StopBusForDrop\npress /HUD/OpenDoorButton\nrun 10\n"
                             "expect log \"error: GameManager on /GameManager, timed routine: index 2 is out "
                             "of range of DropDelay (2 entries)\"\n"
                             // The passengers already off walk on.
                             "expect log \"Leaver2\"\n"},
        BrokenLimit{"a_walker_without_its_destination",
                    [](json& s) {
                        // Null keeps the field but unsets it, and for this one passenger only; the
                        // others keep their destinations.
                        ComponentOf(s, "/Levels/Level0/PickupStop/WaitingPassengers/Passenger1",
                                    "MovePeople")["destination"] = nullptr;
                    },
                    "Gameplay.json: /Levels/Level0/PickupStop/WaitingPassengers/Passenger1: "
                    "MovePeople.destination: the "
                    "field names no scene object (unset, or it has left the scene)",
                    // The others board and the pick-up ends as always.
                    CareerLevel(0) +
                        "call GameManager.StopBusForPickUp\npress /HUD/OpenDoorButton\nrun 12\n"
                        "expect log \"error: MovePeople on /Levels/Level0/PickupStop/WaitingPassengers/"
                        "Passenger1, timed routine: MovePeople.destination names no scene object (unset, or "
                        "it has left the scene)\"\n"
                        "expect live /HUD/ControlButtons true\n"},
        BrokenLimit{
            "a_pick_up_zone_without_its_marker",
            [](json& s) { RemoveComponent(s, "/Levels/Level0/PickupStop/Zone", "MinimapMarker"); },
            "Gameplay.json: /Levels/Level0/PickupStop/Zone: PickUpPoint: no MinimapMarker component on "
            "/Levels/Level0/PickupStop/Zone",
            CareerLevel(0) + "drive 1 0 8\n"
                             "expect log \"error: PickUpPoint on /Levels/Level0/PickupStop/Zone, minimap "
                             "marker: no MinimapMarker component on /Levels/Level0/PickupStop/Zone\"\n"
                             "expect live /HUD/OpenDoorButton true\n"},
        BrokenLimit{
            "a_drop_zone_without_its_marker",
            [](json& s) { RemoveComponent(s, "/Levels/Level0/DropStop/Zone", "MinimapMarker"); },
            "Gameplay.json: /Levels/Level0/DropStop/Zone: ScriptDropPoint: no MinimapMarker component on "
            "/Levels/Level0/DropStop/Zone",
            // The drop takes its marker off first; the bus is held and the door offered all the same.
            CareerLevel(0) +
                "activate @GameManager.LevelThings[0].DropPoints true\nteleport /CityBus 3 1.25 50\n"
                "frames 3\n"
                "expect log \"error: ScriptDropPoint on /Levels/Level0/DropStop/Zone, minimap "
                "marker: no MinimapMarker component on /Levels/Level0/DropStop/Zone\"\n"
                "expect value GameManager.isDrop false\nexpect live /HUD/OpenDoorButton true\n"},
        BrokenLimit{"a_ticket_person_without_its_pop_up",
                    [](json& s) {
                        // The pop-up fails but the fare still counts: cash goes from 100 to 135.
                        ComponentOf(s, "/CutScene/TicketPeople/Person1", "Walk")["CurrencyCanvas"] = nullptr;
                    },
                    "Gameplay.json: /CutScene/TicketPeople/Person1: Walk.CurrencyCanvas: no template is set",
                    "set GameModeSelection.mode 1\nprofile Level 3\nprofile Cash 100\nload Gameplay\n"
                    "enable /CutScene/TicketPeople/Person1:Walk true\nframes 1\nrun 3\n"
                    "expect log \"error: Walk on /CutScene/TicketPeople/Person1, ticket payment: no template "
                    "is set\"\n"
                    "expect profile Cash 135\n"},
        BrokenLimit{"an_alert_banner_without_its_text",
                    [](json& s) { RemoveComponent(s, "/HUD/AlertPanel/AlertBanner/AlertText", "Text"); },
                    "Gameplay.json: /Economy: RewardedManager.alertMessage: no Text component on "
                    "/HUD/AlertPanel/AlertBanner/AlertText",
                    CareerLevel(0) +
                        "call RewardedManager.ShowAlert \"Not Enough Coins\"\n"
                        "expect log \"error: RewardedManager on /Economy, scenario call: no Text "
                        "component on /HUD/AlertPanel/AlertBanner/AlertText\"\n"
                        "expect live /HUD/AlertPanel true\n"},
        BrokenLimit{
            "a_cutscene_without_ticket_people",
            [](json& s) { ComponentOf(s, "/CutScene", "ScriptCutscen")["TicketPeople"] = json::array(); },
            "Gameplay.json: /CutScene: ScriptCutscen.TicketPeople: no ticket people: nobody pays, and "
            "only a skip ends the cutscene",
            "set GameModeSelection.mode 1\nprofile Level 0\nload Gameplay\nrun 60\n"
            "expect live /HUD/ControlButtons false\npress /CutScene/TicketScreen/SkipButton\n"
            "expect live /HUD/ControlButtons true\nexpect profile Cash 0\n"},
        BrokenLimit{
            "a_fuel_panel_without_a_station",
            [](json& s) {
                // The panel keeps its FuelFilling component, so the scenario can still call Fill:
                // the 100 in cash is spent and the panel closes with no station there.
                RemoveComponent(s, "/FuelStation", "FuelStation");
                // The filling picture's timeline calls the station; it goes with it.
                RemoveComponent(s, "/HUD/FueFillingImg", "TimelinePlayer");
            },
            "Gameplay.json: /HUD/fuelPanel: FuelFilling: no FuelStation in the scene: the panel can open "
            "but no station can fill the bus",
            CareerLevel(0) + "profile Cash 100\nactivate /HUD/fuelPanel true\ncall FuelFilling.Fill\n"
                             "expect profile Cash 0\nexpect live /HUD/fuelPanel false\n"}),
    [](const ::testing::TestParamInfo<BrokenLimit>& info) { return std::string(info.param.name); });

}  // namespace
