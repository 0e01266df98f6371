// A node showing text in a system font ("DejaVu Sans" unless told otherwise) or
// a font file: size, colour, alignment within fixed dimensions, an optional
// outline. The text is rasterized when it changes and at the scale it is shown.
#pragma once

#include "engine/render/TextLayout.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

class Label : public Node {
public:
    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    // The same with a font file found through FileUtils (unknown files fall back to DejaVu Sans).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return _style.font; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _style.size; }
    // The colour the text is drawn in; the node colour tints it further.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _style.color; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _style.dimensions; }
    void setWidth(float width) { setDimensions(width, _style.dimensions.height); }
    void setHorizontalAlignment(TextHAlignment a);
    void setVerticalAlignment(TextVAlignment a);
    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        setHorizontalAlignment(h), setVerticalAlignment(v);
    }
    TextHAlignment getHorizontalAlignment() const { return _style.hAlign; }
    TextVAlignment getVerticalAlignment() const { return _style.vAlign; }
    void enableOutline(const Color4B& color, float size);
    void disableEffect();
    // Number of lines after wrapping.
    std::size_t getStringNumLines() const { return _layout.lines.size(); }

    void draw(Renderer& renderer, const DrawState& state) override;

protected:
    Label();
    void relayout();

    std::string _text;
    TextStyle _style;
    TextLayout _layout;
    RefPtr<Texture> _texture;
    float _rasterScale = 0;
};

} // namespace eng
