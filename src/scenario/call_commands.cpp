// Calling the registered operations of components and of component types.

#include <algorithm>

#include "engine/engine.h"
#include "scenario/command_table.h"
#include "scenario/name_hints.h"
#include "scenario/paths.h"

namespace scenario {

namespace {

// The count is that of the values alone, without the target word, so a bare "call
// TARGET.OPERATION" reports 0 arguments.
std::string NoSuchArity(const platform::ComponentType& type, const std::string& operation,
                        std::size_t count) {
    return type.name() + "." + operation + " has no form that takes " + std::to_string(count) +
           (count == 1 ? " argument" : " arguments");
}

// Gathers instance and static names together, because the hint should cover everything the call
// command could have reached on this type.
std::string NoSuchOperation(const platform::ComponentType& type, const std::string& operation) {
    // Each name once, though an operation may have several forms.
    std::vector<std::string> known;
    const auto add = [&](const std::string& name) {
        if (std::find(known.begin(), known.end(), name) == known.end()) known.push_back(name);
    };
    for (const platform::OperationInfo& op : type.operations()) add(op.name);
    for (const platform::StaticOperationInfo& op : type.staticOperations()) add(op.name);
    return type.name() + " has no operation \"" + operation + "\"" + HintFor(operation, known);
}

void Call(ScenarioRun& run, const Args& args) {
    const MemberPath path = SplitMember(args.Text(0));
    const std::string& operation = path.member;
    // The operation must be a plain name: a dot or bracket left in it is path syntax, refused here
    // before the arguments are read or the target is resolved.
    if (operation.find_first_of(".[") != std::string::npos)
        throw ScriptError("an operation is named by one word, got \"" + operation + "\"");
    std::vector<platform::Value> values;
    // Word 0 is the target, so the values start at word 1, and their number chooses between the
    // forms of an operation.
    for (std::size_t i = 1; i < args.size(); ++i) values.push_back(args.ValueAt(i));

    // A bare type name reaches its static operations even when no instance is live.
    const Target target = ResolveTarget(run.engine(), path.target);
    const platform::ComponentType& type = *target.type;
    // Static names win. Once the type has a static operation of this name, its instance forms are
    // not tried, even when only one of those takes this many values; the line then ends in the
    // arity error.
    if (type.HasStaticOperationNamed(operation)) {
        const platform::StaticOperationInfo* op = type.FindStaticOperation(operation, values.size());
        if (!op) throw ScriptError(NoSuchArity(type, operation, values.size()));
        run.engine().Guard(nullptr, "scenario call", [&] { op->call(values); });
        return;
    }
    // The checks run from the name to the count to the live instance, so a misspelt operation is
    // reported as such even when the scene holds no component of the type.
    if (!type.HasOperationNamed(operation)) throw ScriptError(NoSuchOperation(type, operation));
    const platform::OperationInfo* op = type.FindOperation(operation, values.size());
    if (!op) throw ScriptError(NoSuchArity(type, operation, values.size()));
    if (!target.component)
        throw ScriptError("no live " + type.name() + " in the scene to call " + operation + " on");
    // The operation may end the component's scene; it stays whole until the call returns.
    const std::shared_ptr<platform::Component> component = target.component->shared_from_this();
    // The lambda borrows op, component and values from this function by reference, so it must have
    // finished by the time Guard returns.
    run.engine().Guard(component.get(), "scenario call", [&] { op->call(*component, values); });
}

}  // namespace

void AddCallCommands(CommandTable& commands, CommandTable&) {
    commands.Add("call", "call TARGET.OPERATION [ARG...]", 1, CommandTable::kAnyCount, Call);
}

}  // namespace scenario
