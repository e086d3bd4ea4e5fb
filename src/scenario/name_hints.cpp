#include "scenario/name_hints.h"

#include "base/names.h"

namespace scenario {

std::string HintFor(std::string_view name, const std::vector<std::string>& known, std::size_t max_listed) {
    // The engine's own nearest-name rule, so the loader and the runner suggest the same names.
    if (std::string nearest = platform::DidYouMean(name, known); !nearest.empty()) return nearest;
    if (known.empty() || known.size() > max_listed) return {};
    std::string list;
    for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
    return " (known: " + list + ")";
}

}  // namespace scenario
