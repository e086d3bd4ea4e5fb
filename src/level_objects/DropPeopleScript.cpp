/*
 * Describes the marker type with no fields or operations.
 */
#include "level_objects/DropPeopleScript.h"

void DropPeopleScript::Describe(platform::TypeBuilder<DropPeopleScript>& t) {
    (void)t;
}
