// The shipped gameplay scene as the coins, hurdles, finishes and turn-indicator checks need it:
// the limits their scene data must hold (none of them tests a reference or an index of its own),
// hurdle courses that a bus driven straight from its start gets through to the finish, and
// nothing of theirs live on the route of the first career level.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "animation/timeline_player.h"
#include "cutscenes/ScriptCutscen.h"
#include "engine/binding_call.h"
#include "engine/engine.h"
#include "gameplay_fixture.h"
#include "level_objects/CoinSpawner.h"
#include "level_objects/CollectCoins.h"
#include "level_objects/Destroy.h"
#include "level_objects/DestroyCanvas.h"
#include "level_objects/LeftIndicatorCheck.h"
#include "level_objects/ParkPoint.h"
#include "level_objects/PickUpPoint.h"
#include "level_objects/RewardChker.h"
#include "level_objects/RightIndicatorCheck.h"
#include "level_objects/ScriptDropPoint.h"
#include "level_objects/ShowConfettis.h"
#include "level_objects/ShowrewadNotify.h"
#include "level_objects/TrigerStayScriptSignals.h"
#include "level_play/GameManager.h"
#include "menus/GameModeSelection.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "profile/Preferences.h"
#include "profile/RewardedManager.h"
#include "setup/game_setup.h"
#include "ui/widgets.h"

namespace {

using platform::Collider;
using platform::SceneObject;

// An axis-aligned box, in the world or in the frame of some object.
struct Box {
    glm::vec3 lo{0};
    glm::vec3 hi{0};

    // The comparisons are strict, so boxes that only touch do not overlap: z from 0 to 2 against z
    // from 2 to 4 fails on 2 < 2.
    bool Overlaps(const Box& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y && lo.z < o.hi.z &&
               o.lo.z < hi.z;
    }
};

// The box collider's volume as seen in a frame (to_frame maps world points into it): the box
// around its eight corners. The scene turns its objects about the vertical only, so that box is
// the volume itself.
Box VolumeIn(const Collider& c, const glm::mat4& to_frame) {
    const glm::mat4 to_world = c.object().transform().worldMatrix();
    // Starts inside out, so that the first corner replaces both ends whatever its coordinates are.
    Box box{glm::vec3(1e30f), glm::vec3(-1e30f)};
    // The three low bits of k pick the side on x, y and z. For k = 5, binary 101, the corner is at
    // +x, -y, +z.
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner =
            c.center + 0.5f * c.size * glm::vec3(k & 1 ? 1.f : -1.f, k & 2 ? 1.f : -1.f, k & 4 ? 1.f : -1.f);
        // Read from right to left: from the collider's own frame to the world, then from the world
        // to the wanted frame.
        const glm::vec3 p = glm::vec3(to_frame * to_world * glm::vec4(corner, 1));
        box.lo = glm::min(box.lo, p);
        box.hi = glm::max(box.hi, p);
    }
    return box;
}

Box WorldVolume(const Collider& c) {
    return VolumeIn(c, glm::mat4(1));
}

// The object and everything below it, parents first.
std::vector<SceneObject*> Tree(SceneObject& root) {
    std::vector<SceneObject*> all{&root};
    // The list grows while it is walked, which visits the tree level by level. It goes by index
    // and reads the size again each round, because push_back may move the elements and would
    // invalidate iterators.
    for (std::size_t k = 0; k < all.size(); ++k)
        for (const auto& child : all[k]->children()) all.push_back(child.get());
    return all;
}

// An object counts as below itself, so a collider on the bus's own root object is found by OnABus
// too.
bool Below(const SceneObject& object, const SceneObject& root) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

bool IsTriggerVolume(const SceneObject& object) {
    const auto* c = object.Get<Collider>();
    return c && c->isTrigger;
}

// A fresh run with the gameplay scene loaded for a mode and a stored level, after its set-up.
class LevelObjectsScene : public GameplayRun {
protected:
    // A failed ASSERT inside LoadGameplay only returns from that function, so the failure is
    // checked here before a frame is run on a scene that may not be there. A test may call this
    // several times, and should take its references to scene objects after the last call.
    void Load(int mode, int level) {
        LoadGameplay(mode, level);
        if (HasFatalFailure()) return;
        engine_->RunFrame();
    }

    // Every object of the scene, live or not.
    std::vector<SceneObject*> Objects() const {
        std::vector<SceneObject*> all;
        for (SceneObject* root : engine_->Roots())
            for (SceneObject* o : Tree(*root)) all.push_back(o);
        return all;
    }

    template <typename T>
    std::vector<SceneObject*> Carrying() const {
        // Looks at components on the object itself, not on its children, and lists an object once
        // however many of the type it has.
        std::vector<SceneObject*> found;
        for (SceneObject* o : Objects())
            if (o->Get<T>()) found.push_back(o);
        return found;
    }

    std::vector<SceneObject*> Tagged(const std::string& tag) const {
        std::vector<SceneObject*> found;
        for (SceneObject* o : Objects())
            if (o->CompareTag(tag)) found.push_back(o);
        return found;
    }

    // The course test leaves these objects out, or the buses' own colliders could count as
    // standing in the way.
    bool OnABus(const SceneObject& object) const {
        for (const platform::ObjectRef& bus : manager_->Buses)
            if (bus && Below(object, *bus)) return true;
        return false;
    }

    // Whether a point of the world stands over one of the streets.
    bool OnARoad(const glm::vec3& p) const {
        // Height is left out on purpose: only x and z are compared, so a coin floating above the
        // street is still on it. Points on the edge count as inside.
        for (const auto& road : engine_->Find("/City/Roads")->children()) {
            const Box b = WorldVolume(road->Require<Collider>());
            if (p.x >= b.lo.x && p.x <= b.hi.x && p.z >= b.lo.z && p.z <= b.hi.z) return true;
        }
        return false;
    }

    // The chosen bus's collider swept straight ahead from the start pose for ahead metres, in the
    // start's frame (x to the right, z ahead).
    Box SweptBus(double ahead) const {
        // The box stays in the collider's own frame, as if the bus's origin stood exactly on the
        // start point and faced along it. Where the bus is in the scene at the moment plays no
        // part.
        const Collider& body = manager_->Buses[0]->Require<Collider>();
        Box b{body.center - 0.5f * body.size, body.center + 0.5f * body.size};
        // Only the front moves, so the box covers the whole stretch driven. A body from z = -5 to
        // 5 with 20 metres ahead gives -5 to 25, and 0 metres gives the standing bus.
        b.hi.z += static_cast<float>(ahead);
        return b;
    }
};

TEST_F(LevelObjectsScene, EveryBusCollectsWithItsRigidBodyAndAPopUpThatGoes) {
    Load(GameMode::Free, 0);
    ASSERT_FALSE(manager_->Buses.empty());
    for (const platform::ObjectRef& bus : manager_->Buses) {
        ASSERT_TRUE(bus);
        const auto* collect = bus->Get<CollectCoins>();
        ASSERT_NE(collect, nullptr) << bus->path();
        ASSERT_TRUE(collect->canvas) << bus->path() << ": no pop-up template";
        // The template itself is examined, so the test needs no coin to be collected first.
        const auto* lifetime = collect->canvas.prototype()->Get<Destroy>();
        ASSERT_NE(lifetime, nullptr) << collect->canvas.name() << " does not remove itself";
        EXPECT_GT(lifetime->Delay, 0);
    }
    // Wherever it is, it freezes the body on its own object.
    for (SceneObject* o : Carrying<CollectCoins>())
        EXPECT_NE(o->Get<platform::RigidBody>(), nullptr) << o->path() << " has no rigid body";
}

TEST_F(LevelObjectsScene, TheRewardsFindTheirManagersAndAPriceForEveryLevel) {
    Load(GameMode::Career, 0);
    EXPECT_TRUE(RewardedManager::Instance);
    EXPECT_TRUE(RewardedManager::Instance->coinsText);
    EXPECT_TRUE(GameManager::Instance);
    ASSERT_TRUE(ScriptCutscen::Instance) << "no cutscene controller is created with the scene";
    // More prices than levels are fine, fewer are not: with 10 levels, 9 prices fail.
    EXPECT_GE(ScriptCutscen::Instance->price.size(), manager_->LevelThings.size());

    const std::vector<SceneObject*> checkers = Carrying<RewardChker>();
    ASSERT_EQ(checkers.size(), 1u);
    const platform::TemplateRef& popup = checkers[0]->Get<RewardChker>()->CurrencyCanvas;
    ASSERT_TRUE(popup) << "RewardChker.CurrencyCanvas names no template";
    const auto* shows = popup.prototype()->Get<DestroyCanvas>();
    ASSERT_NE(shows, nullptr) << popup.name() << " does not show the reward";
    EXPECT_GT(shows->Delay, 0);
    ASSERT_TRUE(shows->CurrencyText) << popup.name() << ".CurrencyText names no text";
    EXPECT_TRUE(Below(shows->CurrencyText->object(), *popup.prototype())) << "its text is not its own";
}

TEST_F(LevelObjectsScene, OneTurnZoneOfEachSideWithItsPromptAndAControlThatPaysForIt) {
    Load(GameMode::Career, 3);
    // The driving controls come on when the intro hands over.
    SkipIntro();
    const std::vector<SceneObject*> left = Carrying<LeftIndicatorCheck>();
    const std::vector<SceneObject*> right = Carrying<RightIndicatorCheck>();
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    // Compares addresses, so the shared instance must be the very component found in this scene.
    EXPECT_EQ(LeftIndicatorCheck::Instance.get(), left[0]->Get<LeftIndicatorCheck>());
    EXPECT_EQ(RightIndicatorCheck::Instance.get(), right[0]->Get<RightIndicatorCheck>());
    const platform::ObjectRef* prompts[] = {
        &left[0]->Get<LeftIndicatorCheck>()->LeftIndicatorNotification,
        &right[0]->Get<RightIndicatorCheck>()->RightIndicatorNotification};
    for (SceneObject* zone : {left[0], right[0]}) {
        EXPECT_TRUE(IsTriggerVolume(*zone)) << zone->path() << " is no trigger volume";
        EXPECT_TRUE(zone->live()) << zone->path() << " is off in career mode";
    }
    for (const platform::ObjectRef* prompt : prompts) {
        ASSERT_TRUE(*prompt) << "a turn zone names no prompt";
        // This asks for the prompt's own switch, so a prompt that is hidden merely because a
        // parent is off does not pass.
        EXPECT_FALSE((*prompt)->activeSelf()) << (*prompt)->path() << " shows before the bus is inside";
    }

    // Each side's control: a live button of the driving controls bound to this scene's RewardChker.
    struct Side {
        const char* operation;
        int buttons = 0;
    };
    // Only the operation is given, so both counts start at the 0 of the member's initialiser.
    Side sides[] = {{"OnLeftIndicatorPressed"}, {"OnRightIndicatorPressed"}};
    for (SceneObject* o : Carrying<platform::Button>())
        for (const platform::ClickBinding& binding : o->Get<platform::Button>()->onClick)
            for (Side& side : sides)
                if (binding.operation == side.operation) {
                    // Counts bindings and not buttons: one button bound twice to the same
                    // operation makes 2 and fails the check for exactly 1 below.
                    ++side.buttons;
                    EXPECT_TRUE(platform::BindingProblem(binding).ok()) << o->path();
                    EXPECT_TRUE(binding.object && binding.object->Get<RewardChker>()) << o->path();
                    EXPECT_TRUE(o->live()) << o->path() << " is not on the driving screen";
                    EXPECT_TRUE(Below(*o, *manager_->ControlButtons))
                        << o->path() << " stays on screen while the bus stands at a stop";
                }
    for (const Side& side : sides) EXPECT_EQ(side.buttons, 1) << side.operation;
}

TEST_F(LevelObjectsScene, HintZonesShowTheControllersTurnPictures) {
    Load(GameMode::Career, 3);
    ASSERT_TRUE(manager_->LeftImage);
    ASSERT_TRUE(manager_->RightImage);
    int lefts = 0;
    int rights = 0;
    // The conditional picks one of the two counters and the increment goes to that one, so each
    // zone counts for exactly one side.
    for (SceneObject* o : Carrying<TrigerStayScriptSignals>()) {
        EXPECT_TRUE(IsTriggerVolume(*o)) << o->path() << " is no trigger volume";
        (o->Get<TrigerStayScriptSignals>()->isLeft ? lefts : rights)++;
    }
    EXPECT_GE(lefts, 1);
    EXPECT_GE(rights, 1);
}

TEST_F(LevelObjectsScene, FreeModeHasItsCoinsOnTheStreetsAndAFinish) {
    // Career mode is loaded although the coins belong to free mode: this way the test can also see
    // that they are switched off elsewhere. The searches below still find them, because Objects
    // lists what is off as well.
    Load(GameMode::Career, 0);
    ASSERT_TRUE(manager_->FreeModeCoins);
    SceneObject& coins = *manager_->FreeModeCoins;
    EXPECT_FALSE(coins.live()) << "the coins are out in career mode";
    EXPECT_NE(coins.Get<CoinSpawner>(), nullptr);
    int collectable = 0;
    for (SceneObject* coin : Tagged("Coins")) {
        EXPECT_TRUE(Below(*coin, coins)) << coin->path() << " is out in every mode";
        EXPECT_TRUE(IsTriggerVolume(*coin)) << coin->path() << " is no trigger volume";
        EXPECT_TRUE(OnARoad(coin->transform().position())) << coin->path() << " is off the streets";
        ++collectable;
    }
    EXPECT_GE(collectable, 50);
    int finishes = 0;
    for (SceneObject* finish : Tagged("CompletePoint")) {
        EXPECT_TRUE(IsTriggerVolume(*finish)) << finish->path() << " is no trigger volume";
        EXPECT_TRUE(OnARoad(finish->transform().position())) << finish->path() << " is off the streets";
        // Finishes outside the coins, such as those of the hurdle courses, must pass the two
        // checks above but do not count towards free mode's single one.
        if (Below(*finish, coins)) ++finishes;
    }
    EXPECT_EQ(finishes, 1) << "free mode has no finish, or more than one";
    // A bus set at a level's start collects nothing and finishes nothing before it drives.
    for (std::size_t l = 0; l < manager_->LevelThings.size(); ++l) {
        // Maps world points into the start's frame, where the spawn point is the origin and z runs
        // ahead. This is the frame SweptBus uses, so the two boxes can be compared.
        const glm::mat4 to_start =
            glm::inverse(manager_->LevelThings[l].SpawnPoints->transform().worldMatrix());
        for (SceneObject* o : Tree(coins)) {
            const auto* volume = o->Get<Collider>();
            // An object without a collider passes. The walk takes in the coins' root and free
            // mode's finish as well as the coins.
            EXPECT_FALSE(volume && VolumeIn(*volume, to_start).Overlaps(SweptBus(0)))
                << o->path() << " stands where level " << l << " starts the bus";
        }
    }
}

TEST_F(LevelObjectsScene, ConfettiFinishesSwitchFromTheDrivingCameraToTheirOwn) {
    Load(GameMode::Career, 0);
    const std::vector<SceneObject*> confetti = Carrying<ShowConfettis>();
    // One for each hurdle level and one more for free mode's finish: with 5 hurdle levels there
    // must be at least 6.
    EXPECT_GE(confetti.size(), manager_->HurdleModeLevels.size() + 1) << "a finish without its confetti";
    for (SceneObject* o : confetti) {
        const ShowConfettis& c = *o->Get<ShowConfettis>();
        EXPECT_TRUE(IsTriggerVolume(*o)) << o->path() << " is no trigger volume";
        EXPECT_EQ(c.DriveCamera.get(), manager_->DriveCamera.get()) << o->path();
        for (const platform::ObjectRef* shown : {&c.SceneCamera, &c.Particle}) {
            ASSERT_TRUE(*shown) << o->path() << " names no camera or effect";
            EXPECT_FALSE((*shown)->activeSelf()) << (*shown)->path() << " is on before the bus arrives";
        }
    }
}

TEST_F(LevelObjectsScene, TheHurdleHintIsAskedForAsTheLevelStarts) {
    Load(GameMode::Hurdle, 0);
    const std::vector<SceneObject*> notices = Carrying<ShowrewadNotify>();
    ASSERT_FALSE(notices.empty());
    for (SceneObject* o : notices) {
        const ShowrewadNotify& notify = *o->Get<ShowrewadNotify>();
        ASSERT_TRUE(notify.Noftification) << o->path();
        EXPECT_TRUE(Below(*o, *manager_->HurdleMode)) << o->path() << " belongs to no hurdle level";
        EXPECT_FALSE(notify.Noftification->activeSelf()) << notify.Noftification->path();
        // One signal is enough, but it must meet all three conditions at once: it calls
        // ShowNotification, on this same object, through a binding that has no problem. An object
        // without a timeline leaves this false and fails.
        bool asked = false;
        if (const auto* timeline = o->Get<platform::TimelinePlayer>())
            for (const platform::TimelineSignal& signal : timeline->signals)
                asked =
                    asked || (signal.call.operation == "ShowNotification" && signal.call.object.get() == o &&
                              platform::BindingProblem(signal.call).ok());
        EXPECT_TRUE(asked) << o->path() << ": nothing asks for the notification";
    }
}

TEST_F(LevelObjectsScene, EveryHurdleIsSolidAndBelongsToACourse) {
    Load(GameMode::Career, 0);
    for (SceneObject* hurdle : Tagged("Hurdle")) {
        const auto* c = hurdle->Get<Collider>();
        // The null test comes first, so a hurdle without any collider is reported as not solid.
        EXPECT_TRUE(c && !c->isTrigger) << hurdle->path() << " is not solid";
        bool in_course = false;
        // Empty entries in the list are passed over, and lying below any one course is enough.
        for (const platform::ObjectRef& course : manager_->HurdleModeLevels)
            in_course = in_course || (course && Below(*hurdle, *course));
        EXPECT_TRUE(in_course) << hurdle->path() << " is out in every mode";
    }
}

// Driven straight ahead from its start, the bus meets nothing solid and no stop zone before its
// front reaches the level's finish line, which lies across its way on the street.
TEST_F(LevelObjectsScene, EveryHurdleCourseIsDrivenStraightFromItsStartToItsFinish) {
    // This first load only serves to learn how many levels there are. Each round of the loop then
    // loads its own level.
    Load(GameMode::Hurdle, 0);
    const std::size_t levels = manager_->LevelThings.size();
    // Both lists are indexed by level below, so they must be at least as long. Longer ones do no
    // harm.
    ASSERT_GE(manager_->HurdleModeLevels.size(), levels);
    ASSERT_GE(manager_->HurdleSpawnPoints.size(), levels);
    for (std::size_t l = 0; l < levels; ++l) {
        SCOPED_TRACE("hurdle level " + std::to_string(l));
        Load(GameMode::Hurdle, static_cast<int>(l));
        // Taken after the load of this round, as the objects of the round before belong to a scene
        // that has been replaced.
        SceneObject& course = *manager_->HurdleModeLevels[l];
        const SceneObject& start = *manager_->HurdleSpawnPoints[l];
        ASSERT_TRUE(course.live());
        EXPECT_TRUE(OnARoad(start.transform().position()));
        const glm::mat4 to_start = glm::inverse(start.transform().worldMatrix());

        std::vector<SceneObject*> finishes;
        for (SceneObject* o : Tree(course))
            if (o->CompareTag("CompletePoint")) finishes.push_back(o);
        // Must stop the test here, since the first entry is used on the next line and would not
        // exist in an empty list.
        ASSERT_EQ(finishes.size(), 1u) << course.path() << " has no finish, or more than one";
        // From here on everything is measured in the start's frame, so ahead is simply a larger z
        // and to the side is x, whichever way the street runs.
        const Box line = VolumeIn(finishes[0]->Require<Collider>(), to_start);
        const Box bus = SweptBus(0);
        EXPECT_GT(line.lo.z, bus.hi.z) << "the finish is not ahead of the start";
        EXPECT_LE(line.lo.x, bus.lo.x) << "the finish does not span the bus's way";
        EXPECT_GE(line.hi.x, bus.hi.x) << "the finish does not span the bus's way";
        // Sweeps until the front is at the far edge of the line. With the front at z = 5 and a
        // line from 40 to 42, the bus goes 37 metres and its box ends at 42. Depth and width are
        // then covered, which leaves height as the reason to fail.
        EXPECT_TRUE(line.Overlaps(SweptBus(line.hi.z - bus.hi.z))) << "the finish is above or below the bus";

        int gates = 0;
        // This sweep ends at the near edge instead: in the same example 35 metres, up to z = 40.
        // What lies at or behind the line is no obstacle to reaching it.
        const Box way = SweptBus(line.lo.z - bus.hi.z);
        // The whole scene is searched and not only the course, so a building or another level's
        // object that is still on is found too.
        for (SceneObject* o : Objects()) {
            const auto* c = o->Get<Collider>();
            if (!c || !o->live() || OnABus(*o)) continue;
            // These three are triggers the bus could pass through, but they count as obstacles
            // here, unlike coins or turn zones, which the next line skips.
            const bool stop_zone = o->Get<PickUpPoint>() || o->Get<ScriptDropPoint>() || o->Get<ParkPoint>();
            if (c->isTrigger && !stop_zone) continue;
            const Box volume = VolumeIn(*c, to_start);
            // Because touching is not overlapping, a surface that just meets the underside of the
            // bus does not count.
            EXPECT_FALSE(volume.Overlaps(way)) << o->path() << " stands in the way";
            // Counts this course's hurdles that end before the line. They have passed through the
            // check above as well, so they stand beside the way and not on it.
            if (o->CompareTag("Hurdle") && Below(*o, course) && volume.hi.z < line.lo.z) ++gates;
        }
        EXPECT_GE(gates, 2) << "no obstacles beside the way to the finish";
    }
}

// The first career level, which the headless demo plays: driving from its spawn point to its drop
// stop, the bus meets no coin, hurdle, finish, turn zone or hint zone.
TEST_F(LevelObjectsScene, NothingOfTheirsIsOnTheFirstCareerRoute) {
    Load(GameMode::Career, 0);
    for (const char* tag : {"Coins", "Hurdle", "CompletePoint"})
        for (SceneObject* o : Tagged(tag)) EXPECT_FALSE(o->live()) << o->path() << " is out in career mode";
    const LeveleData& d = manager_->LevelThings[0];
    const glm::mat4 to_start = glm::inverse(d.SpawnPoints->transform().worldMatrix());
    // The stop's position in the start's frame, of which only z is kept: the distance straight
    // ahead. An offset to the side is not looked at.
    const float drop = glm::vec3(to_start * glm::vec4(d.DropBusPos->transform().position(), 1)).z;
    ASSERT_GT(drop, 0) << "the drop stop is not ahead of the spawn point";
    // The bus's origin ends level with the stop, so its front reaches further: with the front at z
    // = 5 and the stop at 100, the box ends at 105.
    const Box route = SweptBus(drop);
    for (SceneObject* o : Objects()) {
        const bool theirs = o->Get<LeftIndicatorCheck>() || o->Get<RightIndicatorCheck>() ||
                            o->Get<TrigerStayScriptSignals>() || o->Get<ShowConfettis>();
        // Zones that are switched off in this mode are skipped, as they cannot meet the bus
        // wherever they are.
        if (!theirs || !o->live()) continue;
        EXPECT_FALSE(VolumeIn(o->Require<Collider>(), to_start).Overlaps(route)) << o->path();
    }
}

}  // namespace
