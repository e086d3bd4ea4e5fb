#pragma once
// Game-side failures: a bad index into scene data, a missing reference, a missing component.
// They are raised as GameError and caught by the engine at the handler they came from, which logs
// one line and goes on with the next handler; nothing crashes on bad scene data.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words of an index error, "index 5 is out of range of LIST (3 entries)": the game raises them
// where it indexes, and the scene check reports a list too short for the indexes the game will use.
std::string IndexErrorText(std::string_view list, long long index, std::size_t size);
[[noreturn]] void RaiseIndexError(std::string_view list, std::size_t index, std::size_t size);

// Checked access into a list from scene data; what names the list in the error line.
template <typename T>
T& At(std::vector<T>& list, long long index, std::string_view what) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        RaiseIndexError(what, static_cast<std::size_t>(index), list.size());
    return list[static_cast<std::size_t>(index)];
}
template <typename T>
const T& At(const std::vector<T>& list, long long index, std::string_view what) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        RaiseIndexError(what, static_cast<std::size_t>(index), list.size());
    return list[static_cast<std::size_t>(index)];
}

}  // namespace platform
