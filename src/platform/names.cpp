/*
 * Finds the known name that a mistyped one is nearest to and words it as a hint to append to an
 * error message. DidYouMean asks NearestName, which measures the edit distance to each candidate;
 * when none is near enough the hint is empty.
 */
#include "platform/names.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// Counts the insertions, deletions and replacements that turn a into b, ignoring case. One row of
// the table is enough, as long as the value up and to the left is saved before it is overwritten.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string NearestName(std::string_view name, const std::vector<std::string>& known) {
    // A third of the name may be wrong, at least one letter: "SoundSorce" finds "SoundSource",
    // "Txt" finds "Text", "Money" finds nothing.
    const std::size_t allowed = std::max<std::size_t>(1, name.size() / 3);
    std::string best;
    // One past the limit, so a distance of exactly allowed still passes the strict test below. Of
    // equally near names the first wins.
    std::size_t best_distance = allowed + 1;
    for (const std::string& candidate : known) {
        const std::size_t d = EditDistance(name, candidate);
        if (d < best_distance) {
            best_distance = d;
            best = candidate;
        }
    }
    return best;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& known) {
    const std::string nearest = NearestName(name, known);
    return nearest.empty() ? std::string() : " (did you mean \"" + nearest + "\"?)";
}

}  // namespace platform
