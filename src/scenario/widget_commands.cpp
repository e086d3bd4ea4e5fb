// Widgets as the player meets them: pressing buttons, and checks on what the screen shows.

#include <ostream>

#include "engine/engine.h"
#include "engine/value.h"
#include "scenario/command_table.h"
#include "scenario/paths.h"
#include "ui/widgets.h"

namespace scenario {

namespace {

// Slack for fill, alpha and texture offsets; whole numbers and texts are compared exactly.
constexpr double kTolerance = 0.0001;

// Finds a widget of type W on the object or its first child, so a script can name a button while
// its label sits one level below. The type's name in the error comes from W itself, which lets one
// message serve each kind asked for.
template <typename W>
W& RequireWidget(ScenarioRun& run, const std::string& path) {
    const platform::SceneObject& object = ResolveObject(run.engine(), path);
    if (W* w = WidgetOf<W>(object)) return *w;
    throw ScriptError(object.path() + " has no " + platform::ComponentTypeNameOf(typeid(W)) +
                      ", nor has its first child");
}

// A fade reads from the canvas group, or else from the image's colour; own widgets before the first child's.
float AlphaOf(const platform::SceneObject& object) {
    // Stays null for an object without children; the loop below skips it.
    const platform::SceneObject* child =
        object.children().empty() ? nullptr : object.children().front().get();
    // The object is the outer step and the kind of widget the inner one, so an Image on the object
    // wins over a CanvasGroup on its child. The value is that one widget's own alpha, not
    // multiplied by anything further up.
    for (const platform::SceneObject* o : {&object, child}) {
        if (!o) continue;
        if (const auto* group = o->Get<platform::CanvasGroup>()) return group->alpha;
        if (const auto* image = o->Get<platform::Image>()) return image->color.a;
    }
    throw ScriptError(object.path() + " has no CanvasGroup or Image, nor has its first child");
}

// Compares the raw strings, so case and spaces count. Only the report goes through ToText, which
// writes both sides in the same form.
void ExpectText(ScenarioRun& run, const std::string& what, const std::string& expected,
                const std::string& actual) {
    run.Expect(actual == expected, what + " " + platform::Value(expected).ToText(),
               platform::Value(actual).ToText());
}

// The tolerance decides the result, but the report shows the two plain numbers, so a near miss can
// be read from it.
void ExpectNumber(ScenarioRun& run, const std::string& what, double expected, double actual) {
    run.Expect(platform::Value(actual).Matches(platform::Value(expected), kTolerance),
               what + " " + platform::FormatNumber(expected), platform::FormatNumber(actual));
}

// Integers need no tolerance, and long long also takes the smaller integer types the callers pass.
void ExpectWhole(ScenarioRun& run, const std::string& what, long long expected, long long actual) {
    run.Expect(actual == expected, what + " " + std::to_string(expected), std::to_string(actual));
}

}  // namespace

void AddWidgetCommands(CommandTable& commands, CommandTable& expectations) {
    commands.Add("press", "press PATH", 1, 1, [](ScenarioRun& run, const Args& args) {
        platform::Button& button = RequireWidget<platform::Button>(run, args.Text(0));
        std::string refused;
        // Press answers with the reason it refused, or an empty string. The guarded lambda returns
        // nothing itself, so the reason is carried out through refused.
        run.engine().Guard(&button, "press", [&] { refused = button.Press(); });
        // A refused press is only printed and the script goes on. A script that depends on the
        // press has to check its effect with an expectation.
        if (!refused.empty()) run.out() << "not pressed: " << args.Text(0) << " (" << refused << ")\n";
    });

    expectations.Add("text", "expect text PATH \"TEXT\"", 2, 2, [](ScenarioRun& run, const Args& args) {
        ExpectText(run, "text of " + args.Text(0), args.Text(1),
                   RequireWidget<platform::Text>(run, args.Text(0)).text);
    });
    // Compares the picture's name as stored in the Image, not what is drawn.
    expectations.Add("picture", "expect picture PATH \"NAME\"", 2, 2, [](ScenarioRun& run, const Args& args) {
        ExpectText(run, "picture of " + args.Text(0), args.Text(1),
                   RequireWidget<platform::Image>(run, args.Text(0)).picture);
    });
    expectations.Add("state", "expect state PATH \"STATE\"", 2, 2, [](ScenarioRun& run, const Args& args) {
        ExpectText(run, "animation state of " + args.Text(0), args.Text(1),
                   RequireWidget<platform::Animator>(run, args.Text(0)).state);
    });
    expectations.Add("interactable", "expect interactable PATH true|false", 2, 2,
                     [](ScenarioRun& run, const Args& args) {
                         const bool expected = args.Bool(1);
                         // Reads the button's flag alone, without trying a press.
                         const bool actual = RequireWidget<platform::Button>(run, args.Text(0)).interactable;
                         run.Expect(actual == expected,
                                    "interactable " + args.Text(0) + " " + (expected ? "true" : "false"),
                                    actual ? "true" : "false");
                     });
    expectations.Add("fill", "expect fill PATH X", 2, 2, [](ScenarioRun& run, const Args& args) {
        ExpectNumber(run, "fill of " + args.Text(0), args.Number(1),
                     RequireWidget<platform::Image>(run, args.Text(0)).fillAmount());
    });
    // Uses AlphaOf instead of RequireWidget because either of two component types can supply the
    // value.
    expectations.Add("alpha", "expect alpha PATH X", 2, 2, [](ScenarioRun& run, const Args& args) {
        ExpectNumber(run, "alpha of " + args.Text(0), args.Number(1),
                     AlphaOf(ResolveObject(run.engine(), args.Text(0))));
    });
    expectations.Add("sortorder", "expect sortorder PATH N", 2, 2, [](ScenarioRun& run, const Args& args) {
        ExpectWhole(run, "sort order of " + args.Text(0), args.Int(1),
                    RequireWidget<platform::Canvas>(run, args.Text(0)).sortOrder);
    });
    expectations.Add("plays", "expect plays PATH N", 2, 2, [](ScenarioRun& run, const Args& args) {
        // The count must equal N exactly; more plays than expected fail as well.
        ExpectWhole(run, "plays of " + args.Text(0), args.Int(1),
                    RequireWidget<platform::SoundSource>(run, args.Text(0)).plays());
    });
    expectations.Add(
        "texture-offset", "expect texture-offset PATH X Y [\"PROPERTY\"]", 3, 4,
        [](ScenarioRun& run, const Args& args) {
            // The fourth argument is optional, so its presence is tested before it is read. The
            // property used is named in the report either way.
            const std::string property = args.size() > 3 ? args.Text(3) : "_MainTex";
            const glm::vec2 offset =
                RequireWidget<platform::Material>(run, args.Text(0)).TextureOffset(property);
            // X and Y are joined into one value and checked together, so the report shows the
            // whole pair even when only one of them is off.
            const platform::Value actual(platform::Value::Numbers{offset.x, offset.y});
            const platform::Value expected(platform::Value::Numbers{args.Number(1), args.Number(2)});
            run.Expect(actual.Matches(expected, kTolerance),
                       property + " offset of " + args.Text(0) + " " + expected.ToText(), actual.ToText());
        });
}

}  // namespace scenario
