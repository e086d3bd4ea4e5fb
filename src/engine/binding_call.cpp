/*
 * Turns the names stored in a binding into an object, a component type, a component and an
 * operation, then either runs it or reports what stands in the way. CallBindings hands each entry
 * of a list to CallBinding, which throws on failure, inside the engine's guard. BindingProblem
 * makes the same lookups in the same order but runs nothing and returns the first failure it
 * meets. Types are looked up afresh on each call, so a changed binding needs no other update.
 */
#include "engine/binding_call.h"

#include "base/names.h"
#include "engine/engine.h"

namespace platform {

namespace {

std::vector<std::string> OperationNames(const ComponentType& type) {
    std::vector<std::string> names;
    for (const OperationInfo& op : type.operations()) names.push_back(op.name);
    return names;
}

}  // namespace

void CallBinding(Engine& engine, const ClickBinding& binding) {
    const SceneObject& object = binding.object.Require();
    const ComponentType* type = Types().Find(binding.component);
    if (!type) throw GameError("there is no component type \"" + binding.component + "\"");
    Component* target = object.GetOfType(*type);
    if (!target) throw GameError("no " + binding.component + " component on " + object.path());
    // An unknown operation or argument count comes back as a failed Status and is thrown here, so
    // the guard logs it like a missing component. What the operation itself throws passes straight
    // through.
    if (Status s = engine.CallOperation(*target, binding.operation, binding.args); !s)
        throw GameError(s.error());
}

Status BindingProblem(const ClickBinding& binding) {
    const SceneObject* object = binding.object.get();
    if (!object) return Status::Fail("object: names no scene object");
    const ComponentType* type = Types().Find(binding.component);
    if (!type)
        return Status::Fail("component: there is no component type \"" + binding.component + "\"" +
                            DidYouMean(binding.component, Types().Names()));
    if (!object->GetOfType(*type))
        return Status::Fail("component: no " + binding.component + " component on " + object->path());
    // Name and argument count have to match together. With two arguments for an operation that
    // takes one, this lookup finds nothing, the name test below succeeds, and the message blames
    // args rather than operation.
    if (type->FindOperation(binding.operation, binding.args.size())) return {};
    if (type->HasOperationNamed(binding.operation))
        return Status::Fail("args: " + binding.component + "." + binding.operation + " takes no " +
                            std::to_string(binding.args.size()) +
                            (binding.args.size() == 1 ? " argument" : " arguments"));
    return Status::Fail("operation: " + binding.component + " has no operation \"" + binding.operation +
                        "\"" + DidYouMean(binding.operation, OperationNames(*type)));
}

void ClickBinding::Describe(RecordBuilder<ClickBinding>& r) {
    r.Name("ClickBinding")
        .Field("object", &ClickBinding::object)
        .Field("component", &ClickBinding::component)
        .Field("operation", &ClickBinding::operation)
        .Field("args", &ClickBinding::args);
}

void CallBindings(Component& caller, std::vector<ClickBinding> bindings, const char* what) {
    // A binding may load another scene at once, which lets go of the caller and of its list (the
    // list is a copy for that reason).
    const std::shared_ptr<Component> held = caller.shared_from_this();
    Engine& e = caller.engine();
    for (const ClickBinding& b : bindings) {
        // Becomes the handler part of the log line: what "click binding", component "Door" and
        // operation "Open" give "click binding Door.Open". The string has to outlive Guard, which
        // gets only a pointer to its characters.
        const std::string call = std::string(what) + " " + b.component + "." + b.operation;
        e.Guard(&caller, call.c_str(), [&] { CallBinding(e, b); });
    }
}

}  // namespace platform
