/*
 * Checks a built scene's data against what the game's code relies on: lists long enough for the
 * indexes used, references that are set, objects that carry the components asked of them, and
 * partner objects present somewhere in the scene. BrokenLimits flattens the object trees into a
 * Findings, which serves both as the index the checks search by type and as the collector they
 * report into. A check records a break and goes on, so one pass lists many faults. The level count
 * is worked out first because the cutscene checks measure their lists against it.
 */
#include "scenario/scene_limits.h"

#include <algorithm>
#include <typeinfo>

#include "base/error.h"
#include "cutscenes/ScriptCutscen.h"
#include "cutscenes/Walk.h"
#include "engine/scene_object.h"
#include "level_objects/CollectCoins.h"
#include "level_objects/DropPassengerScript.h"
#include "level_objects/FuelFilling.h"
#include "level_objects/FuelStation.h"
#include "level_objects/LeftIndicatorCheck.h"
#include "level_objects/MovePassenger.h"
#include "level_objects/MovePeople.h"
#include "level_objects/ParkPoint.h"
#include "level_objects/PickUpPoint.h"
#include "level_objects/RewardChker.h"
#include "level_objects/RightIndicatorCheck.h"
#include "level_objects/ScriptDropPoint.h"
#include "level_objects/TrigerStayScriptSignals.h"
#include "level_objects/stop_zone.h"
#include "level_play/GameManager.h"
#include "physics/rigid_body.h"
#include "profile/RewardedManager.h"
#include "services/minimap.h"
#include "ui/widgets.h"

namespace scenario {

namespace {

using platform::Component;
using platform::ObjectRef;
using platform::SceneObject;

// Open-world mode draws its level from 0 to 8.
constexpr std::size_t kOpenWorldLevels = 9;
// The intro's three camera shots.
constexpr std::size_t kShots = 3;

// The name comes from the component type registry rather than from typeid's own text, which
// differs between compilers.
template <typename T>
std::string TypeName() {
    return platform::ComponentTypeNameOf(typeid(T));
}

// "1 level", "10 levels".
std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Builds the field path shown in a break. Nested calls give paths such as
// LevelThings[0].PickupPeople[2].
std::string Entry(const std::string& list, std::size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

// The scene's components and the breaks found so far.
class Findings {
public:
    // Only raw pointers to the components are kept, so the roots must outlive this object.
    explicit Findings(const std::vector<std::shared_ptr<SceneObject>>& roots) {
        for (const auto& root : roots) Collect(*root);
    }

    template <typename T>
    std::vector<T*> All() const {
        // The cast also matches types derived from T. Results keep the order of collection, which
        // fixes the order of the printed lines.
        std::vector<T*> found;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
        return found;
    }
    template <typename T>
    bool Any() const {
        return !All<T>().empty();
    }

    // An empty field means the break concerns the component or its object as a whole; the printed
    // line then has no dot after the component.
    void Break(const Component& c, std::string field, std::string problem) {
        breaks_.push_back({c.object().path(), c.typeName(), std::move(field), std::move(problem)});
    }
    // A list the game indexes up to needed - 1, for the reason given.
    void Covers(const Component& c, const std::string& field, const std::string& list, std::size_t size,
                std::size_t needed, const std::string& why) {
        // The index reported is the first one lacking, which equals the size: with 2 entries and 3
        // needed, the text names index 2. A list gives one break however many entries it is short,
        // and none when needed is 0.
        if (size < needed)
            Break(c, field, platform::IndexErrorText(list, static_cast<long long>(size), size) + ": " + why);
    }
    // A reference the game follows without a test; the object it names, or nullptr.
    SceneObject* Set(const Component& c, const std::string& field, const ObjectRef& ref) {
        if (SceneObject* o = ref.get()) return o;
        Break(c, field, platform::MissingReferenceText("the field", "scene object"));
        return nullptr;
    }
    // An object the game asks for a component of that type.
    template <typename T>
    void Carries(const Component& c, const std::string& field, const SceneObject* object) {
        // A null object is passed over, because Set has already recorded the unset reference; one
        // fault thus gives one line, not two.
        if (object && !object->Get<T>()) Break(c, field, platform::NoComponentText(TypeName<T>(), *object));
    }
    // The form for a reference not yet tested: Set records it if it is unset, and only an object
    // that is there is asked for its component.
    template <typename T>
    void Carries(const Component& c, const std::string& field, const ObjectRef& ref) {
        Carries<T>(c, field, Set(c, field, ref));
    }
    void Template(const Component& c, const std::string& field, const platform::TemplateRef& ref) {
        if (!ref) Break(c, field, platform::kNoTemplateSet);
    }

    // Moves the list out, so it has to be the last call on the findings.
    std::vector<LimitBreak> Take() { return std::move(breaks_); }

private:
    // Depth first, an object's own components before its children's. Neither the active flag of an
    // object nor the enabled flag of a component is looked at, so switched-off parts are checked
    // too.
    void Collect(SceneObject& object) {
        for (const auto& c : object.components()) components_.push_back(c.get());
        for (const auto& child : object.children()) Collect(*child);
    }

    std::vector<Component*> components_;
    std::vector<LimitBreak> breaks_;
};

// The number of levels the scene plays: the level records of its controller.
std::size_t LevelCount(const Findings& f) {
    std::size_t levels = 0;
    // With several controllers the longest list counts. With none the result is 0, and the
    // per-level lists of a cutscene then need no entries.
    for (const GameManager* gm : f.All<GameManager>()) levels = std::max(levels, gm->LevelThings.size());
    return levels;
}

// Checks one level's record; l must be a valid index into LevelThings. Its fields are reported
// under that entry, so a designer can find the level from the line.
void CheckLevelRecord(Findings& f, const GameManager& gm, std::size_t l) {
    const LeveleData& d = gm.LevelThings[l];
    const std::string at = Entry("LevelThings", l);
    f.Set(gm, at + ".SpawnPoints", d.SpawnPoints);
    f.Set(gm, at + ".PickupBusPos", d.PickupBusPos);
    f.Set(gm, at + ".DropBusPos", d.DropBusPos);
    f.Set(gm, at + ".PickUpPoints", d.PickUpPoints);
    f.Set(gm, at + ".DropPoints", d.DropPoints);
    f.Set(gm, at + ".PickUpPeaopleParent", d.PickUpPeaopleParent);
    // The drop walks all four lists with one counter.
    const std::size_t dropping = d.DropPeople.size();
    const std::string why = "DropPeople has " + Count(dropping, "passenger", "passengers");
    // The number of DropPeople sets the length for the other three: with 3 passengers and 2
    // delays, DropDelay is reported at index 2. Longer lists are accepted.
    f.Covers(gm, at + ".PickupPeople", "PickupPeople", d.PickupPeople.size(), dropping, why);
    f.Covers(gm, at + ".DropPeoplposition", "DropPeoplposition", d.DropPeoplposition.size(), dropping, why);
    f.Covers(gm, at + ".DropDelay", "DropDelay", d.DropDelay.size(), dropping, why);
    for (std::size_t i = 0; i < d.PickupPeople.size(); ++i) {
        const std::string field = Entry(at + ".PickupPeople", i);
        // The object is fetched once for both component tests; if it is unset, Set's line is the
        // only one for this entry.
        SceneObject* person = f.Set(gm, field, d.PickupPeople[i]);
        f.Carries<platform::Animator>(gm, field, person);
        f.Carries<MovePeople>(gm, field, person);
    }
    for (std::size_t i = 0; i < dropping; ++i)
        f.Carries<platform::Animator>(gm, Entry(at + ".DropPeople", i), d.DropPeople[i]);
}

void CheckGameManager(Findings& f, const GameManager& gm) {
    const std::size_t levels = gm.LevelThings.size();
    // An empty list gives this line and also the open-world one below, since 0 is less than 9 as
    // well.
    if (levels == 0) f.Break(gm, "LevelThings", "no level records: every level that can be played needs one");
    const std::string every_level = "LevelThings holds " + Count(levels, "level", "levels");
    f.Covers(gm, "LevelThings", "LevelThings", levels, kOpenWorldLevels,
             "open-world mode draws levels 0 to 8");
    // Needs the larger of the two counts: 4 levels still need 9 entries, and 12 levels need 12.
    f.Covers(gm, "Instruction", "Instruction", gm.Instruction.size(), std::max(levels, kOpenWorldLevels),
             every_level + " and open-world mode draws levels 0 to 8");
    f.Covers(gm, "HurdleModeLevels", "HurdleModeLevels", gm.HurdleModeLevels.size(), levels, every_level);
    f.Covers(gm, "HurdleSpawnPoints", "HurdleSpawnPoints", gm.HurdleSpawnPoints.size(), levels, every_level);
    f.Covers(gm, "EndCutScens", "EndCutScens", gm.EndCutScens.size(), levels, every_level);
    for (std::size_t l = 0; l < levels; ++l) CheckLevelRecord(f, gm, l);

    // The door lists run parallel to Buses, one entry per bus. With no buses they need nothing, so
    // only the empty Buses list is reported.
    const std::size_t buses = gm.Buses.size();
    if (buses == 0) f.Break(gm, "Buses", "no buses: the garage's chosen bus needs one");
    const std::string every_bus = "Buses holds " + Count(buses, "bus", "buses");
    f.Covers(gm, "DoorCameras", "DoorCameras", gm.DoorCameras.size(), buses, every_bus);
    f.Covers(gm, "Doors", "Doors", gm.Doors.size(), buses, every_bus);
    f.Covers(gm, "OpenDoorPos", "OpenDoorPos", gm.OpenDoorPos.size(), buses, every_bus);
    f.Covers(gm, "CloseDoorPos", "CloseDoorPos", gm.CloseDoorPos.size(), buses, every_bus);
    for (std::size_t b = 0; b < buses; ++b)
        f.Carries<platform::RigidBody>(gm, Entry("Buses", b), gm.Buses[b]);

    // Both references must be set, and the component must sit on the named object itself, not on a
    // child.
    f.Carries<FuelFilling>(gm, "fuelPanel", gm.fuelPanel);
    f.Carries<platform::CanvasGroup>(gm, "lowFuelImg", gm.lowFuelImg);
}

// The three stop zones hand the stop to the scene's controller and take their own marker off.
template <typename Zone>
void CheckZones(Findings& f) {
    for (const Zone* zone : f.All<Zone>()) {
        if (!zone->object().template Get<platform::MinimapMarker>())
            f.Break(*zone, "",
                    platform::NoComponentText(TypeName<platform::MinimapMarker>(), zone->object()));
        // Reported on each zone of the type, so a scene with three such zones and no controller
        // gives three lines.
        if (!f.Any<GameManager>()) f.Break(*zone, "", kNoStopController);
    }
}

// The per-level lists are measured against the levels passed in, which come from the scene's
// controllers; the camera lists need a fixed number of shots whatever the level count.
void CheckCutscene(Findings& f, const ScriptCutscen& cut, std::size_t levels) {
    if (cut.TicketPeople.empty())
        f.Break(cut, "TicketPeople", "no ticket people: nobody pays, and only a skip ends the cutscene");
    bool handed_over = false;
    for (std::size_t i = 0; i < cut.TicketPeople.size(); ++i) {
        const std::string field = Entry("TicketPeople", i);
        SceneObject* person = f.Set(cut, field, cut.TicketPeople[i]);
        f.Carries<Walk>(cut, field, person);
        // No walker here means that the person or its Walk has been reported above, so there is
        // nothing more to read from it.
        if (const Walk* walk = person ? person->Get<Walk>() : nullptr) {
            // One person marked islast is enough, at whatever place in the list.
            handed_over = handed_over || walk->islast;
            f.Template(*walk, "CurrencyCanvas", walk->CurrencyCanvas);
        }
    }
    // An empty list is left out because it has its own line above.
    if (!cut.TicketPeople.empty() && !handed_over)
        f.Break(cut, "TicketPeople", "no ticket person is marked islast: only a skip ends the cutscene");
    const std::string every_level = "LevelThings holds " + Count(levels, "level", "levels");
    f.Covers(cut, "price", "price", cut.price.size(), levels, every_level);
    f.Covers(cut, "Route", "Route", cut.Route.size(), levels, every_level);
    f.Covers(cut, "Capacity", "Capacity", cut.Capacity.size(), levels, every_level);
    f.Covers(cut, "DriverRating", "DriverRating", cut.DriverRating.size(), levels, every_level);
    f.Covers(cut, "Pos", "Pos", cut.Pos.size(), kShots, "the intro has three camera shots");
    f.Covers(cut, "rot", "rot", cut.rot.size(), kShots, "the intro has three camera shots");
}

// The alert banner's first child carries the text of every message the player is told.
void CheckCoinKeeper(Findings& f, const RewardedManager& keeper) {
    if (!keeper.coinsText)
        f.Break(keeper, "coinsText", platform::MissingReferenceText("the field", "component"));
    const SceneObject* banner = f.Set(keeper, "alertMessage", keeper.alertMessage);
    // The unset reference is already recorded, and the tests below need the object.
    if (!banner) return;
    // Tested before front() is called, which is undefined on an empty list. The break reads as
    // index 0 of a list of size 0.
    if (banner->children().empty())
        f.Break(keeper, "alertMessage",
                platform::IndexErrorText("the children of " + banner->path(), 0, 0) +
                    ": the alert's text goes there");
    else
        f.Carries<platform::Text>(keeper, "alertMessage", banner->children().front().get());
}

}  // namespace

// Lines come out grouped by check, in the order of the calls below, not by object. The roots are
// only read, and a scene that breaks nothing gives an empty list.
std::vector<LimitBreak> BrokenLimits(const std::vector<std::shared_ptr<SceneObject>>& roots) {
    Findings f(roots);
    const std::size_t levels = LevelCount(f);
    for (const GameManager* gm : f.All<GameManager>()) CheckGameManager(f, *gm);
    CheckZones<PickUpPoint>(f);
    CheckZones<ScriptDropPoint>(f);
    CheckZones<ParkPoint>(f);
    for (const ScriptCutscen* cut : f.All<ScriptCutscen>()) CheckCutscene(f, *cut, levels);
    for (const RewardedManager* keeper : f.All<RewardedManager>()) CheckCoinKeeper(f, *keeper);
    // The fuel panel fills the player's bus directly when no station is registered; a scene with
    // the panel is still expected to have a station to drive into.
    if (f.Any<FuelFilling>() && !f.Any<FuelStation>())
        for (const FuelFilling* panel : f.All<FuelFilling>())
            f.Break(*panel, "",
                    "no FuelStation in the scene: the panel can open but no station can fill the bus");
    for (const CollectCoins* coin : f.All<CollectCoins>()) {
        f.Template(*coin, "canvas", coin->canvas);
        // What the scene as a whole lacks is reported on each coin that relies on it: 10 coins
        // without a controller give 10 such lines.
        if (!f.Any<GameManager>()) f.Break(*coin, "", CollectCoins::kNoController);
        if (!f.Any<RewardedManager>()) f.Break(*coin, "", CollectCoins::kNoCoinKeeper);
        // The body is looked for on the coin's own object, so the field is left empty.
        f.Carries<platform::RigidBody>(*coin, "", &coin->object());
    }
    for (const RewardChker* checker : f.All<RewardChker>()) {
        f.Template(*checker, "CurrencyCanvas", checker->CurrencyCanvas);
        // The two indicator zones are tested separately, so a scene lacking both gives two lines
        // per checker.
        if (!f.Any<LeftIndicatorCheck>()) f.Break(*checker, "", RewardChker::kNoLeftZone);
        if (!f.Any<RightIndicatorCheck>()) f.Break(*checker, "", RewardChker::kNoRightZone);
    }
    for (const TrigerStayScriptSignals* hint : f.All<TrigerStayScriptSignals>())
        if (!f.Any<GameManager>()) f.Break(*hint, "", TrigerStayScriptSignals::kNoController);
    // The passengers' walkers: where they go, and the animator that walks them.
    for (const MovePeople* walker : f.All<MovePeople>()) {
        // The destination only has to be set; no component is asked of it.
        f.Set(*walker, "destination", walker->destination);
        f.Carries<platform::Animator>(*walker, "", &walker->object());
    }
    for (const MovePassenger* volume : f.All<MovePassenger>()) f.Set(*volume, "NextPos", volume->NextPos);
    for (const DropPassengerScript* volume : f.All<DropPassengerScript>())
        f.Set(*volume, "NextPos", volume->NextPos);
    return f.Take();
}

}  // namespace scenario
