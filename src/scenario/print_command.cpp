// Readable dumps for whoever writes a scenario: an object with its components, one component, a
// field, the profile or the log.

#include <ostream>

#include "engine/engine.h"
#include "engine/value.h"
#include "profile/Preferences.h"
#include "scenario/command_table.h"
#include "scenario/field_dump.h"
#include "scenario/paths.h"
#include "ui/widgets.h"

namespace scenario {

namespace {

std::string Position(const platform::SceneObject& object) {
    const glm::vec3 p = object.transform().position();
    return platform::Value(platform::Value::Numbers{p.x, p.y, p.z}).ToText();
}

// "HEAD: fields" and what lies below them; a sound source adds its play count, which is no field.
void PrintComponent(std::ostream& out, int indent, const std::string& head, platform::Component& component) {
    std::string note;
    if (const auto* sound = dynamic_cast<const platform::SoundSource*>(&component))
        note = "(plays " + std::to_string(sound->plays()) + ")";
    DumpMembers(out, indent, head + (component.enabled() ? "" : " (disabled)"), FieldsOf(component), note);
}

void PrintObject(std::ostream& out, const platform::SceneObject& object) {
    out << object.path() << ": tag " << object.tag() << ", " << (object.activeSelf() ? "active" : "inactive")
        << ", " << (object.live() ? "live" : "not live") << ", at " << Position(object) << '\n';
    for (const auto& component : object.components())
        PrintComponent(out, 2, component->typeName(), *component);
    if (!object.children().empty()) {
        out << "  children:";
        for (const auto& child : object.children()) out << ' ' << child->name();
        out << '\n';
    }
}

// A component named by TARGET, then the statics of its type.
void PrintTarget(std::ostream& out, const Target& target) {
    const platform::ComponentType& type = *target.type;
    if (target.component)
        PrintComponent(out, 0, target.component->object().path() + ":" + type.name(), *target.component);
    else
        out << type.name() << ": no live instance\n";
    if (!type.statics().empty()) DumpMembers(out, 2, "statics", StaticsOf(type));
}

// A PATH names an object; with a ":Type" after it, a component.
bool NamesAnObject(const std::string& text) {
    return LooksLikePath(text) && text.find(':') == std::string::npos;
}

void Print(ScenarioRun& run, const Args& args) {
    const std::string& what = args.Text(0);
    std::ostream& out = run.out();
    if (what == "profile") {
        const auto profile = Preferences::Instance();
        out << "profile:\n";
        for (const Preferences::Property& p : Preferences::Properties())
            out << "  " << p.name << ' ' << (profile.get()->*p.read)() << '\n';
    } else if (what == "log") {
        const auto& lines = run.engine().log().Lines();
        out << "log, " << lines.size() << (lines.size() == 1 ? " line" : " lines")
            << " since the last log-clear:\n";
        for (const std::string& line : lines) out << "  " << line << '\n';
    } else if (NamesAnObject(what)) {
        PrintObject(out, ResolveObject(run.engine(), what));
    } else if (!NamesAMember(what)) {
        PrintTarget(out, ResolveTarget(run.engine(), what));
    } else {
        const FieldSlot slot = ResolveField(run.engine(), what);
        DumpField(out, slot.label, *slot.type, slot.address);
    }
}

}  // namespace

void AddPrintCommand(CommandTable& commands, CommandTable&) {
    commands.Add("print", "print PATH|TARGET|TARGET.FIELD|profile|log", 1, 1, Print);
}

}  // namespace scenario
