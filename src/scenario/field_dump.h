#pragma once
// How `print` lays out what components hold. Numbers, strings, references (the path of their
// object, or none) and short lists of them stay on one line; records go field by field and longer
// lists entry by entry, each level two spaces further in:
//
//     Button: interactable true
//       onClick: 1 entry
//         [0] object /Bus, component "SoundSource", operation "Play", args ()

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/field_types.h"
#include "engine/type_registry.h"

namespace scenario {

// One named member of a component, of a record or of a type's statics, and where it lives.
struct Member {
    std::string name;
    const platform::FieldType* type = nullptr;
    void* address = nullptr;
};

std::vector<Member> FieldsOf(platform::Component& component);
std::vector<Member> StaticsOf(const platform::ComponentType& type);

// "HEAD: a 1, b "x" NOTE": the members that fit on one line, then the others below it, indented.
void DumpMembers(std::ostream& out, int indent, const std::string& head, const std::vector<Member>& members,
                 const std::string& note = "");

// "LABEL = VALUE" when the value fits on one line, else "LABEL: ..." with its fields or entries below.
void DumpField(std::ostream& out, const std::string& label, const platform::FieldType& type, void* address);

}  // namespace scenario
