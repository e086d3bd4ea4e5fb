/*
 * Walks back over the digits that end a text and splits it there if a letter comes just before
 * them.
 */
#include "overlay/figure_spacing.h"

namespace overlay {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string SpacedFigure(const std::string& text) {
    std::size_t figure = text.size();
    while (figure > 0 && IsDigit(text[figure - 1])) --figure;
    // Unchanged are texts with no final digits, with digits only, or with something other than a
    // letter before them, such as "Level 3".
    if (figure == text.size() || figure == 0 || !IsLetter(text[figure - 1])) return text;
    return text.substr(0, figure) + " " + text.substr(figure);
}

}  // namespace overlay
