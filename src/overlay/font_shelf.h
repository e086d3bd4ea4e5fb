#pragma once
// The overlay's typeface, DejaVu Sans Bold, baked into the widget library's font atlas at a few
// sizes; a text is drawn with the nearest baked size at or above its own, scaled down to it.
// Needs a live widget-library context (and, if its GL renderer is running, a GL context).

#include <filesystem>
#include <vector>

#include "base/result.h"

struct ImFont;

namespace overlay {

// Where Debian's fonts-dejavu-core puts the typeface.
inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class FontShelf {
public:
    // Bakes the sizes into the current context's atlas and, when the GL renderer already made the
    // atlas's texture, makes it again.
    platform::Status Load(const std::filesystem::path& file = kFontFile);
    // The font to draw pixels-high text with; nullptr before Load.
    ImFont* For(float pixels) const;

private:
    std::vector<ImFont*> fonts_;  // by size, smallest first
};

}  // namespace overlay
