// Readable dumps for whoever writes a scenario: an object with its components, a field, the
// profile or the log.

#include <ostream>

#include "platform/engine.h"
#include "platform/value.h"
#include "profile/Preferences.h"
#include "scenario/command_table.h"
#include "scenario/paths.h"

namespace scenario {

namespace {

std::string Position(const platform::SceneObject& object) {
    const glm::vec3 p = object.transform().position();
    return platform::Value(platform::Value::Numbers{p.x, p.y, p.z}).ToText();
}

void PrintObject(std::ostream& out, const platform::SceneObject& object) {
    out << object.path() << ": tag " << object.tag() << ", " << (object.activeSelf() ? "active" : "inactive")
        << ", " << (object.live() ? "live" : "not live") << ", at " << Position(object) << '\n';
    for (const auto& component : object.components()) {
        out << "  " << component->typeName() << (component->enabled() ? "" : " (disabled)");
        const char* separator = ": ";
        for (const platform::FieldInfo& field : component->type().fields()) {
            out << separator << field.name << " " << field.type->Read(field.address(*component)).ToText();
            separator = ", ";
        }
        out << '\n';
    }
    if (!object.children().empty()) {
        out << "  children:";
        for (const auto& child : object.children()) out << ' ' << child->name();
        out << '\n';
    }
}

// A PATH names an object; with a ":Type.FIELD" after it, a field.
bool NamesAnObject(const std::string& text) {
    return !text.empty() && (text[0] == '/' || text[0] == '@' || text[0] == '#') &&
           text.find(':') == std::string::npos;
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
    } else {
        const FieldSlot slot = ResolveField(run.engine(), what);
        out << slot.label << " = " << slot.type->Read(slot.address).ToText() << '\n';
    }
}

}  // namespace

void AddPrintCommand(CommandTable& commands, CommandTable&) {
    commands.Add("print", "print PATH|TARGET.FIELD|profile|log", 1, 1, Print);
}

}  // namespace scenario
