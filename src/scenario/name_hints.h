#pragma once
// What an error line adds when a script names something unknown (a command, a component type, a
// field, an operation, a profile property, a child): the name that was probably meant, or the
// names there are when they are few enough to read.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// Lists no longer than this are spelt out in full when nothing close was found.
constexpr std::size_t kShortList = 10;
constexpr std::size_t kListAll = std::numeric_limits<std::size_t>::max();

// " (did you mean \"X\"?)" when a known name is close to name (by edits, ignoring case); otherwise
// " (known: A, B, C)" when there are from 1 to max_listed known names; otherwise empty.
std::string HintFor(std::string_view name, const std::vector<std::string>& known,
                    std::size_t max_listed = kShortList);

}  // namespace scenario
