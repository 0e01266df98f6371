// Lays out and rasterizes plain text with cairo and fontconfig: lines split at
// '\n' and wrapped at word boundaries to a width, aligned left, centre or right
// within a box. Font names are fontconfig families ("DejaVu Sans") or font files.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/CairoHandle.h"

#include <string>
#include <vector>

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TextStyle {
    std::string font = "DejaVu Sans";
    float size = 24;
    Color4B color = Color4B::WHITE;
    Size dimensions; // 0 width: no wrapping; 0 height: as high as the text
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    float outlineSize = 0; // points; 0 for none
    Color4B outlineColor = Color4B::BLACK;
};

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<float> lineWidths;
    float lineHeight = 0, ascent = 0;
    Size textSize; // the lines' extent
    Size boxSize;  // the node's content size
};

// The family a font name or font file selects; files are registered with fontconfig once.
std::string fontFamilyFor(const std::string& fontNameOrFile);
TextLayout layoutText(const std::string& text, const TextStyle& style);
// An ARGB32 surface of the layout's box at `scale` pixels per point; null for an empty box.
CairoSurface rasterizeText(const TextLayout& layout, const TextStyle& style, float scale);

} // namespace eng
