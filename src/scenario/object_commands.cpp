// Scene objects and their components: switching them on and off, and checks on their active and
// live state, their components' enabled flags, where they are, and how many carry a tag.

#include <memory>

#include "engine/engine.h"
#include "engine/value.h"
#include "scenario/command_table.h"
#include "scenario/paths.h"

namespace scenario {

namespace {

// Allowed when a position check gives no tolerance of its own.
constexpr double kPositionTolerance = 0.01;

std::string BoolText(bool b) {
    return b ? "true" : "false";
}

// The wanted flag is appended to what, while the actual one stands alone: an inactive /Bus gives
// "active /Bus true" against "false".
void ExpectFlag(ScenarioRun& run, const std::string& what, bool expected, bool actual) {
    run.Expect(expected == actual, what + " " + BoolText(expected), BoolText(actual));
}

// The component that PATH:Type names, or a bare Type's first live instance.
platform::Component& RequireComponent(platform::Engine& engine, const std::string& text) {
    // For PATH:Type, ResolveTarget itself throws when the object lacks the component. A null
    // component here therefore means a bare type with no live instance, which is why the error
    // speaks of the whole scene.
    const Target target = ResolveTarget(engine, text);
    if (!target.component) throw ScriptError("no live " + target.type->name() + " in the scene");
    return *target.component;
}

}  // namespace

void AddObjectCommands(CommandTable& commands, CommandTable& expectations) {
    commands.Add("activate", "activate PATH true|false", 2, 2, [](ScenarioRun& run, const Args& args) {
        const bool active = args.Bool(1);
        // A handler that runs on the change may end the object's scene; it stays whole until then.
        const std::shared_ptr<platform::SceneObject> object =
            ResolveObject(run.engine(), args.Text(0)).shared_from_this();
        object->SetActive(active);
    });
    commands.Add("enable", "enable PATH:Type true|false", 2, 2, [](ScenarioRun& run, const Args& args) {
        const bool enabled = args.Bool(1);
        // Holding a shared_ptr keeps the component in memory until SetEnabled returns, even if
        // something set off by the change drops the scene's own reference to it.
        const std::shared_ptr<platform::Component> component =
            RequireComponent(run.engine(), args.Text(0)).shared_from_this();
        component->SetEnabled(enabled);
    });

    // This reads activeSelf(), while the live check below reads live(). They are separate
    // questions about the object, so a script picks the one it means.
    expectations.Add("active", "expect active PATH true|false", 2, 2, [](ScenarioRun& run, const Args& args) {
        const platform::SceneObject& object = ResolveObject(run.engine(), args.Text(0));
        ExpectFlag(run, "active " + args.Text(0), args.Bool(1), object.activeSelf());
    });
    expectations.Add("live", "expect live PATH true|false", 2, 2, [](ScenarioRun& run, const Args& args) {
        const platform::SceneObject& object = ResolveObject(run.engine(), args.Text(0));
        ExpectFlag(run, "live " + args.Text(0), args.Bool(1), object.live());
    });
    expectations.Add("enabled", "expect enabled PATH:Type true|false", 2, 2,
                     [](ScenarioRun& run, const Args& args) {
                         const bool expected = args.Bool(1);
                         // A missing component throws from RequireComponent before anything is
                         // compared, so it is never taken for a disabled one.
                         ExpectFlag(run, "enabled " + args.Text(0), expected,
                                    RequireComponent(run.engine(), args.Text(0)).enabled());
                     });
    expectations.Add("position", "expect position PATH X Y Z [TOLERANCE]", 4, 5,
                     [](ScenarioRun& run, const Args& args) {
                         const platform::SceneObject& object = ResolveObject(run.engine(), args.Text(0));
                         const platform::Value expected(
                             platform::Value::Numbers{args.Number(1), args.Number(2), args.Number(3)});
                         // Argument 0 is the path and 1 to 3 are the coordinates, so only a count
                         // of 5 means that argument 4 exists and can be read.
                         const double tolerance = args.size() == 5 ? args.Number(4) : kPositionTolerance;
                         const glm::vec3 p = object.transform().position();
                         // The coordinates are floats widened to double: a stored 0.1f is not
                         // exactly the 0.1 a script writes. A tolerance of 0 can therefore fail on
                         // a position that prints the same.
                         const platform::Value actual(platform::Value::Numbers{p.x, p.y, p.z});
                         run.Expect(actual.Matches(expected, tolerance),
                                    "position of " + args.Text(0) + " " + expected.ToText(), actual.ToText());
                     });
    expectations.Add("count", "expect count TAG N", 2, 2, [](ScenarioRun& run, const Args& args) {
        const long long expected = args.Int(1);
        // The size is made signed before the comparison, so a negative N simply fails to match
        // instead of turning into a huge unsigned number. A tag that no live object carries counts
        // as 0, so N can be 0 to check for absence.
        const auto actual = static_cast<long long>(run.engine().FindAllWithTag(args.Text(0)).size());
        run.Expect(actual == expected, std::to_string(expected) + " live objects tagged " + args.Text(0),
                   std::to_string(actual));
    });
}

}  // namespace scenario
