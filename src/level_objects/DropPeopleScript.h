#pragma once
// A marker component on the passengers who get off: it has no fields and does nothing; scenes
// carry it for its type alone.

#include "platform/component.h"
#include "platform/type_registry.h"

class DropPeopleScript : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<DropPeopleScript>& t);
};
