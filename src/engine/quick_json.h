#pragma once
// A quick reader for JSON text that is well formed, as the game's scene and template files are:
// it builds exactly the data nlohmann's reader builds from the same text (the same numbers to the
// bit, the same strings, the last of two equal keys kept), several times faster. It gives up on
// anything it is not sure of: a fault in the text, a number too large for its kind, a byte order
// mark, nesting deeper than max_nesting. Whoever calls it then reads the text the careful way,
// which says what is wrong and where.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace platform {

// The data of text, or nothing when the quick reader gives up.
std::optional<nlohmann::json> ReadQuickJson(std::string_view text, std::size_t max_nesting);

}  // namespace platform
