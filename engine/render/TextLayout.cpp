/*
 * Measures text, breaks it into lines and draws the result into a cairo surface. layoutText()
 * works in points on a shared measuring context and records lines, widths and box. rasterizeText()
 * then places those same lines and scales them to pixels, so it must be given the style the layout
 * was made with. Both select the font through the same helper, which keeps the measured widths in
 * line with what is drawn. Font files are resolved to a family name first, because cairo's font
 * selection here goes by family.
 */
#include "engine/render/TextLayout.h"

#include "engine/platform/FileUtils.h"

#include <cairo.h>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <map>
#include <memory>

namespace eng {

namespace {

bool isFontFile(const std::string& name) {
    auto ends = [&](const char* s) {
        const std::string e(s);
        // The strict size test keeps the subtraction from wrapping around and leaves a bare ".ttf"
        // to be treated as a family name.
        return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    return ends(".ttf") || ends(".otf") || ends(".ttc") || ends(".TTF") || ends(".OTF");
}

// A context on a tiny surface, only for measuring. At exit it goes, and with it the font
// caches cairo and fontconfig keep for the whole run (leak checkers would report them).
struct MeasureContext {
    CairoSurface surface{cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)};
    CairoContext cr{cairo_create(surface.get())};
    ~MeasureContext() {
        cr.reset(); // before the caches they hold go
        surface.reset();
        // Cairo allows this only once none of its objects is in use. It comes before FcFini()
        // because cairo's font caches hold fontconfig objects.
        cairo_debug_reset_static_data();
        FcFini();
    }
};

cairo_t* measureContext() {
    // Built on first use and shared by later calls, so the font selected last stays on it; select
    // the font before measuring.
    static MeasureContext context;
    return context.cr.get();
}

void selectFont(cairo_t* cr, const TextStyle& style) {
    cairo_select_font_face(cr, fontFamilyFor(style.font).c_str(), CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
}

float widthOf(cairo_t* cr, const std::string& s) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // The advance, unlike the ink width, counts spaces and the side room of the glyphs.
    return static_cast<float>(e.x_advance);
}

// Breaks one paragraph into lines no wider than `maxWidth` (a single long word stays whole).
void wrapParagraph(cairo_t* cr, const std::string& para, float maxWidth, std::vector<std::string>& out) {
    // An empty paragraph also leaves here, as one empty line, which keeps blank lines in the text.
    if (maxWidth <= 0 || widthOf(cr, para) <= maxWidth) {
        out.push_back(para);
        return;
    }
    std::string line;
    std::size_t i = 0;
    while (i < para.size()) {
        std::size_t j = para.find(' ', i);
        if (j == std::string::npos) j = para.size();
        const std::string word = para.substr(i, j - i);
        const std::string candidate = line.empty() ? word : line + " " + word;
        // With maxWidth 100, words of 60 and 50 cannot share a line, so the second starts a new
        // one. The test for an empty line lets a word wider than maxWidth stand alone instead of
        // pushing an empty line before it.
        if (!line.empty() && widthOf(cr, candidate) > maxWidth) {
            out.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        // Steps over the space, so the one at a break is dropped; after the last word this passes
        // the end and stops the loop.
        i = j + 1;
    }
    out.push_back(line);
}

} // namespace

std::string fontFamilyFor(const std::string& name) {
    if (name.empty()) return "DejaVu Sans";
    if (!isFontFile(name)) return name;
    // Results are kept for failures too: a file that could not be found or read goes on giving the
    // default family.
    static std::map<std::string, std::string> known;
    if (auto it = known.find(name); it != known.end()) return it->second;
    std::string family = "DejaVu Sans";
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (!path.empty() && FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()))) {
        struct Release {
            void operator()(FcPattern* p) const { FcPatternDestroy(p); }
            void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
            void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
        };
        const std::unique_ptr<FcPattern, Release> pat(FcPatternCreate());
        // Restricting the pattern to this file makes the list below hold its faces only, not every
        // installed font.
        FcPatternAddString(pat.get(), FC_FILE, reinterpret_cast<const FcChar8*>(path.c_str()));
        const std::unique_ptr<FcObjectSet, Release> os(FcObjectSetBuild(FC_FAMILY, nullptr));
        const std::unique_ptr<FcFontSet, Release> set(FcFontList(nullptr, pat.get(), os.get()));
        FcChar8* fam = nullptr;
        // A file may hold several faces; the first one listed decides. fam points into the set, so
        // it is copied to a string before the set is released.
        if (set && set->nfont > 0 && FcPatternGetString(set->fonts[0], FC_FAMILY, 0, &fam) == FcResultMatch)
            family = reinterpret_cast<const char*>(fam);
    }
    known[name] = family;
    return family;
}

TextLayout layoutText(const std::string& text, const TextStyle& style) {
    TextLayout l;
    cairo_t* cr = measureContext();
    selectFont(cr, style);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    l.lineHeight = static_cast<float>(fe.height);
    l.ascent = static_cast<float>(fe.ascent);
    const float pad = style.outlineSize;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        // The outline takes its size on both sides: a width of 200 with outline 2 leaves 196 for
        // the words. With no width given the result is zero or less, which turns wrapping off.
        wrapParagraph(cr, text.substr(start, nl == std::string::npos ? std::string::npos : nl - start),
                      style.dimensions.width - 2 * pad, l.lines);
        // Tested after the wrap, so the piece behind the last '\n' is added as well, and empty
        // text still yields one line.
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    float widest = 0;
    for (auto& line : l.lines) {
        l.lineWidths.push_back(widthOf(cr, line));
        widest = std::max(widest, l.lineWidths.back());
    }
    // Three lines of height 28 with outline 2 make 84 + 4 = 88 points.
    l.textSize = {std::ceil(widest + 2 * pad), std::ceil(l.lineHeight * l.lines.size() + 2 * pad)};
    // A given dimension wins even when the text is larger; what sticks out is then cut at the
    // surface's edge.
    l.boxSize = {style.dimensions.width > 0 ? style.dimensions.width : l.textSize.width,
                 style.dimensions.height > 0 ? style.dimensions.height : l.textSize.height};
    return l;
}

CairoSurface rasterizeText(const TextLayout& l, const TextStyle& style, float scale) {
    // Rounded up so that a partly covered last pixel is kept: 33.3 points at scale 1.5 are 49.95,
    // thus 50 pixels.
    const int w = static_cast<int>(std::ceil(l.boxSize.width * scale));
    const int h = static_cast<int>(std::ceil(l.boxSize.height * scale));
    if (w <= 0 || h <= 0) return nullptr;
    CairoSurface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    const CairoContext context(cairo_create(s.get()));
    cairo_t* cr = context.get();
    // From here on coordinates, font size and line width are all in points, as in the layout.
    cairo_scale(cr, scale, scale);
    selectFont(cr, style);
    const float pad = style.outlineSize;
    float top = pad;
    // textSize already contains the padding, so it is added back once: box 100, text 60 and pad 2
    // start the lines at 22.
    if (style.vAlign == TextVAlignment::CENTER) top = (l.boxSize.height - l.textSize.height) * 0.5f + pad;
    if (style.vAlign == TextVAlignment::BOTTOM) top = l.boxSize.height - l.textSize.height + pad;
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        float x = pad;
        // Box 200, pad 2 and a line of 96 leave 100, so a centred line starts at 52 and a
        // right-aligned one at 102.
        const float room = l.boxSize.width - 2 * pad - l.lineWidths[i];
        if (style.hAlign == TextHAlignment::CENTER) x += room * 0.5f;
        if (style.hAlign == TextHAlignment::RIGHT) x += room;
        // Cairo places text by its baseline, hence the ascent. The lines gather in one path, so
        // every outline is painted before any fill.
        cairo_move_to(cr, x, top + l.ascent + l.lineHeight * static_cast<float>(i));
        cairo_text_path(cr, l.lines[i].c_str());
    }
    if (style.outlineSize > 0) {
        const Color4B& o = style.outlineColor;
        cairo_set_source_rgba(cr, o.r / 255.0, o.g / 255.0, o.b / 255.0, o.a / 255.0);
        // A stroke is centred on the glyph's edge, so half of it falls inside; twice the size
        // leaves outlineSize outside, and the fill is painted over the inner half.
        cairo_set_line_width(cr, style.outlineSize * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Preserving the path is what leaves cairo_fill() something to fill.
        cairo_stroke_preserve(cr);
    }
    const Color4B& c = style.color;
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
    cairo_fill(cr);
    // Finishes pending drawing so that the pixels can be read directly.
    cairo_surface_flush(s.get());
    return s;
}

} // namespace eng
