#include "base/names.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Edits from a to b: a letter added, dropped or changed, or two neighbours swapped ("Plya").
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (SameLetter(a[i - 1], b[j - 1]) ? 0 : 1)});
            if (i > 1 && j > 1 && SameLetter(a[i - 1], b[j - 2]) && SameLetter(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::string NearestName(std::string_view name, const std::vector<std::string>& known) {
    // A third of the name may be wrong, at least one letter: "SoundSorce" finds "SoundSource",
    // "Txt" finds "Text", "Money" finds nothing.
    // A name may not be all wrong: "Z" is not a misspelling of "A".
    if (name.size() < 2) return {};
    const std::size_t allowed = std::min(std::max<std::size_t>(1, name.size() / 3), name.size() - 1);
    std::string best;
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

Status ChoiceError(const char* what, const std::string& name, std::initializer_list<const char*> allowed) {
    std::string list;
    for (const char* a : allowed) {
        if (name == a) return {};
        list += std::string(list.empty() ? "" : ", ") + a;
    }
    return Status::Fail(std::string(what) + " \"" + name + "\" is not one of " + list);
}

Status ShapeNameError(const std::string& name, std::initializer_list<const char*> allowed) {
    return ChoiceError("shape", name, allowed);
}

}  // namespace platform
