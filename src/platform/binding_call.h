#pragma once
// Calling a ClickBinding (an operation of a component, by name, with its arguments) from anything
// that scene data sets up to make calls: a button's press, a timeline's signal.

#include <string>

#include "platform/widgets.h"

namespace platform {

class Engine;

// Call the binding's operation on the first component of its type on its object; a GameError says
// what kept it from running (the object is gone, no such component, operation or argument count).
void CallBinding(Engine& engine, const ClickBinding& binding);

// What keeps the binding from being called, judged from scene data as loaded (the object set and
// carrying the component, an operation of that name taking that many arguments), or empty.
std::string BindingProblem(const ClickBinding& binding);

}  // namespace platform
