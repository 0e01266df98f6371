// A pressable picture with normal, pressed and disabled pictures (each by file
// or frame), nine-slice with cap insets at a fixed size, and an optional title.
#pragma once

#include "engine/ui/PictureBox.h"

namespace eng {
class Label;
}

namespace eng::ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);

    // Reloads the pictures; an empty name clears that picture (the normal one stands in).
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    bool loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return _normal.getName(); }
    const std::string& getPressedFile() const { return _pressed.getName(); }
    const std::string& getDisabledFile() const { return _disabled.getName(); }
    TextureResType getNormalTextureType() const { return _normal.getType(); }

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsetsNormalRenderer() const { return _normal.getCapInsets(); }
    Size getNormalTextureSize() const { return _normal.getPictureSize(); }
    // The picture on show now.
    Scale9Sprite* getRendererNormal() const { return _normal.sprite(); }
    Scale9Sprite* getRendererClicked() const { return _pressed.sprite(); }
    Scale9Sprite* getRendererDisabled() const { return _disabled.sprite(); }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& font);
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);
    Label* getTitleRenderer() const { return _title.get(); }

protected:
    Button() = default;
    bool init() override;
    void onSizeChanged() override;
    void onPressStateChanged() override;
    Widget* createCloneInstance() const override { return Button::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    Label* title();
    PictureBox _normal, _pressed, _disabled;
    RefPtr<Label> _title;
    bool _scale9 = false;
};

} // namespace eng::ui
