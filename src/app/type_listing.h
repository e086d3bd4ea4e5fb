#pragma once
// `citybus types [NAME]`: the component types a scene may use, with their fields and operations,
// so a level designer need not read the code.

#include <iosfwd>
#include <string>

// Print every type (or only the one named); returns false when the name is unknown.
bool ListTypes(const std::string& name, std::ostream& out);
