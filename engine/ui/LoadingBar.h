// A bar that shows a percentage of its picture, filling from the left or from
// the right edge. Nine-sliced bars shrink; plain ones are cut.
#pragma once

#include "engine/ui/PictureBox.h"

namespace eng::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, float percent = 0,
                              TextureResType type = TextureResType::LOCAL);

    bool loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction d);
    Direction getDirection() const { return _direction; }
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& insets) { _bar.setCapInsets(insets); }
    Scale9Sprite* getVirtualRenderer() const { return _bar.sprite(); }

protected:
    LoadingBar() = default;
    bool init() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() const override { return LoadingBar::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    PictureBox _bar;
    float _percent = 100;
    Direction _direction = Direction::LEFT;
    bool _scale9 = false;
};

} // namespace eng::ui
