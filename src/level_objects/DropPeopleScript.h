#pragma once
// A marker component on the passengers who get off: it has no fields and does nothing; scenes
// carry it for its type alone.

#include "engine/component.h"
#include "engine/type_registry.h"

class DropPeopleScript : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<DropPeopleScript>& t);
};
