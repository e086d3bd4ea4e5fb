// A figure the game writes straight after its words is drawn apart from them.

#include "overlay/figure_spacing.h"

#include <gtest/gtest.h>

namespace {

TEST(FigureSpacing, AFigureEndingTheTextIsDrawnApartFromTheWordBeforeIt) {
    struct Case {
        const char* text;
        const char* drawn;
    };
    const Case cases[] = {
        {"Coins Earned350", "Coins Earned 350"},
        {"Coins Earned0", "Coins Earned 0"},
        {"Level10", "Level 10"},
        {"Level 3", "Level 3"},  // already apart
        {"350", "350"},          // a figure alone
        {"+$20", "+$20"},        // a sign before it, not a word
        {"0%", "0%"},            // the figure does not end the text
        {"Route 7 to 12", "Route 7 to 12"},
        {"A4 paper", "A4 paper"},  // only the figure that ends the text
        {"", ""},
        {"Go", "Go"},
    };
    for (const Case& c : cases) EXPECT_EQ(overlay::SpacedFigure(c.text), c.drawn) << c.text;
}

}  // namespace
