#pragma once
// Suggesting the name that was probably meant when a scene or script names something unknown.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace platform {

// The known name closest to name (by edits, ignoring case), or empty when none is close enough to
// be what was meant.
std::string NearestName(std::string_view name, const std::vector<std::string>& known);

// " (did you mean \"X\"?)" for the nearest known name, or empty.
std::string DidYouMean(std::string_view name, const std::vector<std::string>& known);

// What a named choice must be one of: success when name is one of allowed, else a line naming the
// kind of choice (what: "shape", "alignment") and listing them.
Status ChoiceError(const char* what, const std::string& name, std::initializer_list<const char*> allowed);

// What a shape name must be one of: success when it is one of allowed, else a line listing them.
Status ShapeNameError(const std::string& name, std::initializer_list<const char*> allowed);

}  // namespace platform
