// The fuel station and the fuel panel as the gameplay scene ships them: every limit the refuelling
// relies on without testing it (the panel carries its FuelFilling, every bus a rigid body, the
// low-fuel warning a canvas group, a station in the scene), where the station stands (over a
// street, off the first level's drive, clear of every stop and bay), the panel's figures, and the
// station's handlers for colliders the scene itself does not hold (untagged, or without a vehicle).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "animation/timeline_player.h"
#include "engine/engine.h"
#include "gameplay_fixture.h"
#include "level_objects/FuelFilling.h"
#include "level_objects/FuelStation.h"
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

using platform::SceneObject;
using ::testing::IsEmpty;

// A world box, axis-aligned. Boxes that only touch (within a centimetre, as rotated boxes come
// out) do not overlap.
struct Box {
    static constexpr float kSlack = 0.01f;
    glm::vec3 min{0.0f}, max{0.0f};
    bool Overlaps(const Box& other) const {
        return glm::all(glm::lessThan(min + kSlack, other.max)) &&
               glm::all(glm::lessThan(other.min + kSlack, max));
    }
    // Whether the other box's ground plan lies inside this one's.
    bool CoversTheGroundOf(const Box& other) const {
        return other.min.x >= min.x - kSlack && other.max.x <= max.x + kSlack &&
               other.min.z >= min.z - kSlack && other.max.z <= max.z + kSlack;
    }
};

// The world box around a local box of an object (its centre and size in the object's own axes).
Box WorldBox(const SceneObject& object, const glm::vec3& center, const glm::vec3& size) {
    const glm::mat4 m = object.transform().worldMatrix();
    Box box{glm::vec3(1e9f), glm::vec3(-1e9f)};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
        const glm::vec3 p = glm::vec3(m * glm::vec4(center + sign * size * 0.5f, 1));
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

Box ColliderBox(const SceneObject& object) {
    const auto* c = object.Get<platform::Collider>();
    return c ? WorldBox(object, c->center, c->size) : Box{};
}

std::vector<SceneObject*> Tree(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> all(roots);
    for (std::size_t i = 0; i < all.size(); ++i)
        for (const auto& child : all[i]->children()) all.push_back(child.get());
    return all;
}

// Whether a call names that operation of that type on that object.
bool Calls(const platform::ClickBinding& call, const SceneObject& object, const char* type, const char* op) {
    return call.object.get() == &object && call.component == type && call.operation == op;
}

// The gameplay scene of a fresh run in career mode, after its first frame.
class FuelScene : public GameplayRun {
protected:
    void SetUp() override {
        LoadGameplay(GameMode::Career, 0);
        if (HasFatalFailure()) return;
        engine_->RunFrame();
        station_ = FuelStation::Instance.get();
        ASSERT_NE(station_, nullptr);
    }

    FuelStation& station() { return *station_; }
    std::vector<SceneObject*> Scene() { return Tree(engine_->Roots()); }

    FuelStation* station_ = nullptr;
};

TEST_F(FuelScene, HoldsEveryLimitTheRefuellingTestsNothingFor) {
    GameManager& gm = manager();
    std::vector<std::string> faults;
    auto check = [&](bool holds, const std::string& what) {
        if (!holds) faults.push_back(what);
    };

    // The panel: hidden until the controller opens it, so its first frame is its first showing.
    SceneObject* panel = gm.fuelPanel.get();
    ASSERT_NE(panel, nullptr) << "fuelPanel names no object";
    check(!panel->activeSelf(), "fuelPanel is active in the scene");
    const FuelFilling* filling = panel->Get<FuelFilling>();
    ASSERT_NE(filling, nullptr) << "fuelPanel carries no FuelFilling";
    check(static_cast<bool>(filling->CurrentCash), "CurrentCash names no text");
    check(static_cast<bool>(filling->CurrentFuel), "CurrentFuel names no text");
    check(static_cast<bool>(filling->CurrentFuelImg), "CurrentFuelImg names no image");
    check(filling->LowFuelInstruction && !filling->LowFuelInstruction->activeSelf(),
          "LowFuelInstruction names no object hidden in the scene");
    bool fill_bound = false, close_bound = false;
    for (SceneObject* o : Tree({panel}))
        if (const auto* button = o->Get<platform::Button>())
            for (const platform::ClickBinding& call : button->onClick) {
                fill_bound = fill_bound || Calls(call, *panel, "FuelFilling", "Fill");
                close_bound = close_bound || Calls(call, *panel, "FuelFilling", "Close");
            }
    check(fill_bound, "no control on the panel calls its Fill");
    check(close_bound, "no control on the panel calls its Close");

    // The bus frozen for the panel is whichever the garage handed over.
    for (std::size_t i = 0; i < gm.Buses.size(); ++i)
        check(gm.Buses[i] && gm.Buses[i]->Get<platform::RigidBody>(),
              "Buses[" + std::to_string(i) + "] has no rigid body");
    check(gm.lowFuelImg && gm.lowFuelImg->Get<platform::CanvasGroup>(), "lowFuelImg has no canvas group");
    check(gm.FueFillingImg && !gm.FueFillingImg->activeSelf(), "FueFillingImg is not hidden in the scene");
    check(static_cast<bool>(gm.ControlButtons), "ControlButtons names no object");

    // One station: every fill goes through the one created last.
    int stations = 0;
    for (SceneObject* o : Scene()) stations += o->Get<FuelStation>() ? 1 : 0;
    check(stations == 1, std::to_string(stations) + " fuel stations in the scene");
    const SceneObject& at = station().object();
    const platform::Collider* volume = station().collider.get();
    check(volume && &volume->object() == &at && volume->isTrigger && volume->enabled(),
          "the station's collider is not its own enabled trigger volume");
    check(station().Particle && station().Particle->activeSelf(), "the station's Particle is not shown");
    check(at.Get<platform::MinimapMarker>() != nullptr, "the station has no minimap marker");
    bool turned_off = false;
    for (SceneObject* o : Scene()) {
        if (const auto* button = o->Get<platform::Button>())
            for (const auto& call : button->onClick)
                turned_off = turned_off || Calls(call, at, "FuelStation", "turnOff");
        if (const auto* timeline = o->Get<platform::TimelinePlayer>())
            for (const auto& signal : timeline->signals)
                turned_off = turned_off || Calls(signal.call, at, "FuelStation", "turnOff");
    }
    check(turned_off, "nothing in the scene calls the station's turnOff");
    EXPECT_THAT(faults, IsEmpty());
}

TEST_F(FuelScene, TheStationStandsOverAStreetOffTheFirstLevelsDriveAndClearOfEveryStop) {
    GameManager& gm = manager();
    const Box station_box = ColliderBox(station().object());

    // A street is a box of its object's scale.
    bool over_a_street = false;
    for (const auto& street : engine_->Find("/City/Roads")->children())
        if (WorldBox(*street, glm::vec3(0), glm::vec3(1)).CoversTheGroundOf(station_box))
            over_a_street = true;
    EXPECT_TRUE(over_a_street) << "the station's volume does not lie over one street";

    // The first level's drive (the headless demo's): straight up its lane from the spawn point to
    // the drop stop, as wide and as long as the bus.
    const LeveleData& first = gm.LevelThings.at(0);
    const glm::vec3 from = first.SpawnPoints->transform().position();
    const glm::vec3 to = first.DropBusPos->transform().position();
    const platform::Collider* bus = gm.Buses.at(0)->Get<platform::Collider>();
    ASSERT_NE(bus, nullptr);
    const float reach = glm::max(bus->size.x, bus->size.z) / 2;
    const Box drive{glm::min(from, to) - glm::vec3(bus->size.x / 2, reach, reach),
                    glm::max(from, to) + glm::vec3(bus->size.x / 2, reach, reach)};
    EXPECT_FALSE(station_box.Overlaps(drive)) << "the first level's drive runs through the station";

    // No stop zone, parking bay or hurdle of any level within it.
    std::vector<const SceneObject*> others;
    for (const LeveleData& d : gm.LevelThings)
        for (const platform::ObjectRef* zone : {&d.PickUpPoints, &d.DropPoints, &d.ParkingPoints})
            if (const SceneObject* z = zone->get()) others.push_back(z);
    for (const platform::ObjectRef& course : gm.HurdleModeLevels)
        if (course)
            for (const SceneObject* part : Tree({course.get()}))
                if (part->Get<platform::Collider>()) others.push_back(part);
    for (const SceneObject* other : others)
        EXPECT_FALSE(station_box.Overlaps(ColliderBox(*other))) << other->path() << " is within the station";
}

TEST_F(FuelScene, ThePanelShowsTheBalanceThePercentageAndTheGauge) {
    struct Case {
        float tank, capacity;
        const char* percentage;
        float gauge;
    };
    const Case cases[] = {
        {5, 50, "10%", 0.1f},  {25, 50, "50%", 0.5f},    {1, 3, "33.333332%", 1.0f / 3},
        {0, 100, "0%", 0},     {100, 100, "100%", 1},    {0.001f, 100, "0.001%", 0.00001f},
        {120, 120, "100%", 1}, {7.5f, 10, "75%", 0.75f}, {0, 0, "0%", 0},
    };
    Preferences::Instance()->Cash(1234);
    platform::Vehicle& bus = *platform::Vehicle::ActivePlayerVehicle(*engine_);
    FuelFilling& panel = manager().fuelPanel->Require<FuelFilling>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tank) + " of " + std::to_string(c.capacity));
        bus.fuelCapacity = c.capacity;
        bus.fuelTank = c.tank;
        panel.UpdateFigures();
        EXPECT_EQ(panel.CurrentFuel->text, c.percentage);
        EXPECT_FLOAT_EQ(panel.CurrentFuelImg->fillAmount(), c.gauge);
        EXPECT_EQ(panel.CurrentCash->text, "1234");
    }
}

TEST_F(FuelScene, OnlyATaggedColliderOpensThePanelAndAnyVehicleLeavingClearsTheStation) {
    GameManager& gm = manager();
    SceneObject& station_object = station().object();
    SceneObject& bus = *engine_->Find("/CityBus");
    platform::Vehicle& vehicle = bus.Require<platform::Vehicle>();

    // A collider of the bus that is not tagged: it opens nothing and registers nothing...
    SceneObject& mirror = engine_->CreateObject("Mirror", &bus);
    platform::Collider& untagged = mirror.Add<platform::Collider>();
    engine_->TellTriggerEntry(station_object, untagged);
    EXPECT_FALSE(gm.fuelPanel->activeSelf());
    EXPECT_FALSE(station().targetVehicle);

    // ...the bus's own collider, tagged, registers the bus and opens the panel.
    platform::Collider& body = bus.Require<platform::Collider>();
    engine_->TellTriggerEntry(station_object, body);
    EXPECT_TRUE(gm.fuelPanel->activeSelf());
    EXPECT_FALSE(gm.ControlButtons->activeSelf());
    EXPECT_EQ(station().targetVehicle.get(), &vehicle);

    // A tagged collider with no vehicle on it or above it opens the panel again and leaves the
    // registered bus as it was; leaving, it clears nothing.
    gm.fuelPanel->SetActive(false);
    SceneObject& cart = engine_->CreateObject("Cart");
    cart.SetTag("Player");
    platform::Collider& cart_body = cart.Add<platform::Collider>();
    engine_->TellTriggerEntry(station_object, cart_body);
    EXPECT_TRUE(gm.fuelPanel->activeSelf());
    EXPECT_EQ(station().targetVehicle.get(), &vehicle);
    engine_->TellTriggerLeave(station_object, cart_body);
    EXPECT_EQ(station().targetVehicle.get(), &vehicle);

    // The untagged collider of the bus leaving clears it, and a fill then fills nothing.
    engine_->TellTriggerLeave(station_object, untagged);
    EXPECT_FALSE(station().targetVehicle);
    vehicle.fuelTank = 12;
    station().Filling();
    EXPECT_EQ(vehicle.fuelTank, 12);
}

}  // namespace
