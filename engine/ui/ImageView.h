// A widget showing one picture, stretched or nine-sliced to a fixed size when
// its size does not follow the picture.
#pragma once

#include "engine/ui/PictureBox.h"

namespace eng::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);

    bool loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return _picture.getName(); }
    TextureResType getTextureType() const { return _picture.getType(); }
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return _picture.getCapInsets(); }
    Size getVirtualRendererSize() const { return _picture.getPictureSize(); }
    // The sprite that draws the picture.
    Scale9Sprite* getVirtualRenderer() const { return _picture.sprite(); }

protected:
    ImageView() = default;
    bool init() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() const override { return ImageView::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    PictureBox _picture;
    bool _scale9 = false;
};

} // namespace eng::ui
