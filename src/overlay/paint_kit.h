#pragma once
// What every part of the overlay draws with: the frame's draw list, the fonts, the pictures, and
// helpers for colours, pictures and text. Needs a live widget-library frame.

#include <imgui.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/field_types.h"
#include "overlay/font_shelf.h"
#include "overlay/picture_shelf.h"
#include "overlay/widget_layout.h"

namespace overlay {

struct PaintKit {
    ImDrawList& list;
    const FontShelf& fonts;
    PictureShelf& pictures;
    platform::Engine& engine;
};

enum class Align { Left, Centre, Right };
// "left", "center", "right" as Text.alignment gives them; anything else centres.
Align AlignNamed(const std::string& name);

ImVec2 Im(glm::vec2 v);
// The colour with its alpha multiplied by alpha, packed for the draw list.
ImU32 Packed(const platform::Color& colour, float alpha = 1);
// The colour with its red, green and blue scaled by k (kept within 1).
platform::Color Scaled(platform::Color colour, float k);

// The named picture over rect, tinted; a missing picture is a plain rectangle of the tint. uv_min
// and uv_max pick the part of the picture drawn (a partial fill).
void DrawPicture(PaintKit& kit, const std::string& name, const WindowRect& rect, ImU32 tint,
                 glm::vec2 uv_min = {0, 0}, glm::vec2 uv_max = {1, 1});

// Text of pixels height in rect: wrapped at the rect's width, each line placed by align, the block
// centred top to bottom, with a soft shadow under it for reading over the city.
void DrawText(PaintKit& kit, const std::string& text, const WindowRect& rect, float pixels, ImU32 colour,
              Align align = Align::Centre);

}  // namespace overlay
