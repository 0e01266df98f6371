// Text widgets: Text (a system or font-file font) and TextBMFont (a bitmap-font
// file, kept by name; drawn with a label in the default font, sized by its area).
// Both share the label, the area and the alignment; the size follows the text
// unless an area is set.
#pragma once

#include "engine/render/TextLayout.h"
#include "engine/ui/Widget.h"

namespace eng {
class Label;
}

namespace eng::ui {

class TextWidget : public Widget {
public:
    void setString(const std::string& text);
    const std::string& getString() const;
    // Zero on both sides: the size follows the text.
    void setTextAreaSize(const Size& size);
    Size getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment a);
    void setTextVerticalAlignment(TextVAlignment a);
    TextHAlignment getTextHorizontalAlignment() const;
    TextVAlignment getTextVerticalAlignment() const;
    void setTextColor(const Color4B& color);
    Label* getVirtualRenderer() const { return _label.get(); }

protected:
    TextWidget() = default;
    bool init() override;
    void onSizeChanged() override;
    void copySpecialProperties(const Widget* model) override;
    void refit();

    RefPtr<Label> _label;
};

class Text : public TextWidget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& font, float fontSize);
    void setFontName(const std::string& font);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;

protected:
    Text() = default;
    Widget* createCloneInstance() const override { return Text::create(); }
};

class TextBMFont : public TextWidget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    // The bitmap-font file named by the document (glyph sheets are not read: the label draws).
    void setFntFile(const std::string& file);
    const std::string& getFntFile() const { return _fntFile; }

protected:
    TextBMFont() = default;
    Widget* createCloneInstance() const override { return TextBMFont::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    std::string _fntFile;
};

} // namespace eng::ui
