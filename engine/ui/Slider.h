// A horizontal slider: a bar, a progress picture filled up to the ball, and a
// ball (normal, pressed, disabled). Touching or dragging along the bar sets the
// percent (whole numbers 0..100) and reports each change; setPercent reports nothing.
#pragma once

#include "engine/ui/PictureBox.h"

namespace eng::ui {

// Adds a percent and its pictures to the touch handling of Widget. The touch overrides call the
// base versions, so the general touch and click callbacks run as well as the slider's own. Five
// picture boxes hold the look, while _percent and _maxPercent hold the value from which the ball
// position and the progress crop are derived.
class Slider : public Widget {
public:
    // The down event comes before the first percentage change of a touch. The up event follows the
    // base class's ENDED or CANCELED, whichever that was.
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using ccSliderCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();

    bool loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    void setMaxPercent(int max);
    int getMaxPercent() const { return _maxPercent; }
    // Holds one listener; a second call replaces the first.
    void addEventListener(ccSliderCallback callback) { _callback = std::move(callback); }
    void setScale9Enabled(bool on);
    void setCapInsets(const Rect& insets);
    Scale9Sprite* getSlidBallRenderer() const { return _ball.sprite(); }

    bool hitTest(const Vec2& worldPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    Slider() = default;
    bool init() override;
    void onSizeChanged() override;
    void onPressStateChanged() override;
    Widget* createCloneInstance() const override { return Slider::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    void placeBall();
    void moveTo(const Vec2& worldPoint);
    void report(EventType type);

    PictureBox _bar, _progress, _ball, _ballPressed, _ballDisabled;
    // Kept so that 0 <= _percent <= _maxPercent and _maxPercent >= 1; change them through the
    // setters, which also move the ball.
    int _percent = 0, _maxPercent = 100;
    bool _scale9 = false;
    ccSliderCallback _callback;
};

} // namespace eng::ui
