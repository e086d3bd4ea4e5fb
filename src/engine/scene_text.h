#pragma once
// Reading the text of a scene or template file (docs/scene-format.md) into its data, within the
// limits the loader relies on: nothing that reads the data afterwards can run out of stack.
//
// An error names the file, where in the data the reader stopped (the object path and the field, as
// far as they were read before it), what is wrong, and the line and column:
//     Broken.json: /Root: TestThing.speed: the number 1e400 is out of range (line 3, column 40)
//     Broken.json: /Root: tag: not valid JSON: parse error at line 1, column 37: syntax error ...

#include <cstddef>
#include <cstdint>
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

// A scene or template file holds at most this many bytes, and at most this many objects; past
// either it does not load. Reading, building and the first physics step stay within seconds and
// bounded memory below them (bench/scene_limits_bench.cpp).
constexpr std::uintmax_t kMaxSceneBytes = 16 * 1024 * 1024;
constexpr std::size_t kMaxSceneObjects = 100000;
// The error of a file of that many bytes, or empty when it is within the limit.
std::string SceneSizeProblem(std::uintmax_t bytes);

// The data of a file's text; file names it in errors.
Result<nlohmann::json> ReadSceneText(std::string_view text, const std::string& file);

}  // namespace platform
