/*
 * Converts the overlay's vectors and colours to ImGui's forms and draws pictures and wrapped text
 * into the frame's draw list. Text is first split into lines that fit the rectangle, then the
 * block is centred by its line count, and each line is measured, placed and drawn twice, shadow
 * before text. Packed colours carry the fade, so both drawing functions take a finished tint.
 */
#include "overlay/paint_kit.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <vector>

namespace overlay {

namespace {

// Points into the caller's string without copying, so it is valid just as long as that string is
// unchanged.
struct Line {
    const char* begin;
    const char* end;
};

// The lines of text as drawn at pixels height within width: hard breaks kept, words wrapped.
std::vector<Line> WrappedLines(const ImFont& font, const std::string& text, float pixels, float width) {
    std::vector<Line> lines;
    const char* s = text.data();
    const char* const end = s + text.size();
    const float scale = pixels / font.FontSize;
    while (s < end) {
        const char* stop = std::find(s, end, '\n');
        // A width of zero or less turns wrapping off, leaving the hard breaks alone.
        const char* cut = width > 0 ? font.CalcWordWrapPositionA(scale, s, stop, width) : stop;
        if (cut == s) cut = std::min(stop, s + 1);  // a word wider than the rect still moves on
        // Spaces at the break are left out of the line, so they do not shift centred or
        // right-aligned text.
        const char* trimmed = cut;
        while (trimmed > s && trimmed[-1] == ' ') --trimmed;
        lines.push_back({s, trimmed});
        s = cut;
        while (s < stop && *s == ' ') ++s;
        // Steps over the newline that ended this line. "a\n\nb" thus gives three lines, the middle
        // one empty, while a newline at the very end adds none.
        if (s == stop && stop < end) ++s;
    }
    return lines;
}

}  // namespace

Align AlignNamed(const std::string& name) {
    if (name == "left") return Align::Left;
    if (name == "right") return Align::Right;
    return Align::Centre;
}

ImVec2 Im(glm::vec2 v) {
    return {v.x, v.y};
}

ImU32 Packed(const platform::Color& colour, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(colour.r, colour.g, colour.b, std::clamp(colour.a * alpha, 0.0f, 1.0f)));
}

// Alpha is left as it was, so lightening or darkening does not alter a fade.
platform::Color Scaled(platform::Color colour, float k) {
    colour.r = std::min(1.0f, colour.r * k);
    colour.g = std::min(1.0f, colour.g * k);
    colour.b = std::min(1.0f, colour.b * k);
    return colour;
}

void DrawPicture(PaintKit& kit, const std::string& name, const WindowRect& rect, ImU32 tint, glm::vec2 uv_min,
                 glm::vec2 uv_max) {
    if (const Picture* picture = kit.pictures.Find(name, kit.engine.log()))
        kit.list.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(picture->texture)),
                          Im(rect.min), Im(rect.max), Im(uv_min), Im(uv_max), tint);
    else
        kit.list.AddRectFilled(Im(rect.min), Im(rect.max), tint);
}

void DrawText(PaintKit& kit, const std::string& text, const WindowRect& rect, float pixels, ImU32 colour,
              Align align) {
    ImFont* font = kit.fonts.For(pixels);
    if (!font || text.empty() || pixels <= 0 || (colour & IM_COL32_A_MASK) == 0) return;
    const std::vector<Line> lines = WrappedLines(*font, text, pixels, rect.size().x);
    const float height = pixels * static_cast<float>(lines.size());
    // Lines are exactly pixels apart: two lines of 20 in a rectangle centred at 100 start at 80
    // and 100. Nothing is clipped here, so a block that is too tall spills equally above and
    // below.
    float y = rect.centre().y - height * 0.5f;
    // Follows the text's own alpha, so both fade together: 255 gives a shadow of 114.
    const ImU32 shadow = IM_COL32(0, 0, 0, ((colour >> IM_COL32_A_SHIFT) & 0xFF) * 0.45f);
    const float drop = std::max(1.0f, pixels * 0.06f);
    for (const Line& line : lines) {
        const float width = font->CalcTextSizeA(pixels, FLT_MAX, 0, line.begin, line.end).x;
        float x = rect.min.x;
        if (align == Align::Centre) x = rect.centre().x - width * 0.5f;
        if (align == Align::Right) x = rect.max.x - width;
        kit.list.AddText(font, pixels, ImVec2(x + drop * 0.5f, y + drop), shadow, line.begin, line.end);
        kit.list.AddText(font, pixels, ImVec2(x, y), colour, line.begin, line.end);
        y += pixels;
    }
}

}  // namespace overlay
