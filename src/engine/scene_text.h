#pragma once
// Reading the text of a scene or template file (docs/scene-format.md) into its data, within the
// limits the loader relies on: nothing that reads the data afterwards can run out of stack.
//
// An error names the file, where in the data the reader stopped (the object path and the field, as
// far as they were read before it), what is wrong, and the line and column:
//     Broken.json: /Root: TestThing.speed: the number 1e400 is out of range (line 3, column 40)
//     Broken.json: /Root: tag: not valid JSON: parse error at line 1, column 37: syntax error ...

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "base/result.h"

namespace platform {

// Scene objects nest at most this deep: a root and 99 levels of children below it.
constexpr std::size_t kMaxObjectDepth = 100;
// Lists and records nest at most this deep anywhere in a file (a scene object takes two: itself and
// its list of children).
constexpr std::size_t kMaxNesting = 256;

// The data of a file's text; file names it in errors.
Result<nlohmann::json> ReadSceneText(std::string_view text, const std::string& file);

}  // namespace platform
