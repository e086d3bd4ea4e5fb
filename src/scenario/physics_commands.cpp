// Physics from a script: moving an object at once, telling trigger entries, leaves and collisions
// straight to both sides (for tests that need no geometry), and checking a body's velocity.

#include "engine/engine.h"
#include "engine/value.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "scenario/command_table.h"
#include "scenario/paths.h"

namespace scenario {

namespace {

// Allowed on a velocity check that gives no tolerance.
constexpr double kVelocityTolerance = 0.01;

// The object's first trigger volume, or its first collider that is not one.
platform::Collider& ColliderAt(ScenarioRun& run, const std::string& path, bool trigger) {
    // Takes the first match in component order. The cast gives null for components that are not
    // colliders, and those are passed over. Neither the enabled flag nor the live state is looked
    // at, so a switched-off collider can be chosen.
    const platform::SceneObject& object = ResolveObject(run.engine(), path);
    for (const auto& c : object.components())
        if (auto* collider = dynamic_cast<platform::Collider*>(c.get());
            collider && collider->isTrigger == trigger)
            return *collider;
    // The error names the kind that was wanted, since the object may well have a collider of the
    // other kind.
    throw ScriptError(object.path() + " has no " +
                      (trigger ? "trigger volume" : "collider that is not a trigger volume"));
}

// Gives the velocity the same form as the expected numbers, so that Matches and ToText treat both
// alike.
platform::Value Numbers(const glm::vec3& v) {
    return platform::Value(platform::Value::Numbers{v.x, v.y, v.z});
}

}  // namespace

void AddPhysicsCommands(CommandTable& commands, CommandTable& expectations) {
    commands.Add("teleport", "teleport PATH X Y Z", 4, 4, [](ScenarioRun& run, const Args& args) {
        platform::SceneObject& object = ResolveObject(run.engine(), args.Text(0));
        // The casts are needed because braces do not allow a double to narrow to float by itself.
        // Only the position is set here; a body's velocity is not touched.
        object.transform().SetPosition({static_cast<float>(args.Number(1)),
                                        static_cast<float>(args.Number(2)),
                                        static_cast<float>(args.Number(3))});
    });
    commands.Add("enter", "enter TRIGGERPATH OTHERPATH", 2, 2, [](ScenarioRun& run, const Args& args) {
        // The order of the arguments matters: the first path must have a trigger volume and the
        // second a collider that is not one. Both are found before anything is told, so a bad path
        // throws with neither side informed.
        platform::Collider& trigger = ColliderAt(run, args.Text(0), true);
        platform::Collider& other = ColliderAt(run, args.Text(1), false);
        platform::PhysicsWorld::Of(run.engine()).TellEntry(trigger, other);
    });
    commands.Add("exit", "exit TRIGGERPATH OTHERPATH", 2, 2, [](ScenarioRun& run, const Args& args) {
        // Picks the two colliders by the same rule as enter, so the same pair of paths names the
        // same pair while their components stay unchanged. No earlier enter is checked for here.
        platform::Collider& trigger = ColliderAt(run, args.Text(0), true);
        platform::Collider& other = ColliderAt(run, args.Text(1), false);
        platform::PhysicsWorld::Of(run.engine()).TellLeave(trigger, other);
    });
    commands.Add("collide", "collide PATH OTHERPATH", 2, 2, [](ScenarioRun& run, const Args& args) {
        // Both sides must be colliders that are not trigger volumes, so an object with only a
        // trigger volume is an error here.
        platform::Collider& a = ColliderAt(run, args.Text(0), false);
        platform::Collider& b = ColliderAt(run, args.Text(1), false);
        platform::PhysicsWorld::Of(run.engine()).TellCollision(a, b);
    });

    expectations.Add("velocity", "expect velocity PATH X Y Z [TOLERANCE]", 4, 5,
                     [](ScenarioRun& run, const Args& args) {
                         const platform::SceneObject& object = ResolveObject(run.engine(), args.Text(0));
                         const auto* body = object.Get<platform::RigidBody>();
                         // A missing body is an error in the script and not a failed expectation,
                         // even when the expected velocity is 0 0 0.
                         if (!body) throw ScriptError(object.path() + " has no RigidBody");
                         const platform::Value expected(
                             platform::Value::Numbers{args.Number(1), args.Number(2), args.Number(3)});
                         // Five arguments mean that the last one, at index 4, is the tolerance.
                         const double tolerance = args.size() == 5 ? args.Number(4) : kVelocityTolerance;
                         const platform::Value actual = Numbers(body->velocity());
                         run.Expect(actual.Matches(expected, tolerance),
                                    "velocity of " + args.Text(0) + " " + expected.ToText(), actual.ToText());
                     });
}

}  // namespace scenario
