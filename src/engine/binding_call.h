#pragma once
// Calling a ClickBinding (an operation of a component, by name, with its arguments) from anything
// that scene data sets up to make calls: a button's press, a timeline's signal.

#include <string>
#include <vector>

#include "base/result.h"
#include "engine/ref.h"
#include "engine/type_registry.h"
#include "engine/value.h"

namespace platform {

class Component;
class Engine;
// One call a button makes when pressed: an operation of a component, by name, with its arguments.
struct ClickBinding {
    ObjectRef object;         // the object carrying the component
    std::string component;    // its type name
    std::string operation;    // the operation to call
    std::vector<Value> args;  // its arguments: bools, numbers, strings

    static void Describe(RecordBuilder<ClickBinding>& r);
};

// Make each call of bindings in order, each guarded as a handler of caller named what ("click
// binding"): a failing call is one log line and the others still run.
void CallBindings(Component& caller, std::vector<ClickBinding> bindings, const char* what);

// Call the binding's operation on the first component of its type on its object; a GameError says
// what kept it from running (the object is gone, no such component, operation or argument count).
void CallBinding(Engine& engine, const ClickBinding& binding);

// Whether the binding can be called, judged from scene data as loaded (the object set and carrying
// the component, an operation of that name taking that many arguments); fails with what keeps it.
Status BindingProblem(const ClickBinding& binding);

}  // namespace platform
