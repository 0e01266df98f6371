// The device's view: its frame in pixels and the design resolution the game
// lays out in. With the no-border policy the design area is scaled uniformly
// to cover the frame; the visible rectangle is the part of it on screen.
#pragma once

#include "engine/base/Math.h"

#include <string>

namespace eng {

enum class ResolutionPolicy { NoBorder, ShowAll, ExactFit };

class View {
public:
    explicit View(std::string name = "Mellowmug", Size frameSize = {640, 960})
        : _name(std::move(name)), _frameSize(frameSize), _designSize(frameSize) {}

    const std::string& getViewName() const { return _name; }
    void setViewName(const std::string& name) { _name = name; }
    const Size& getFrameSize() const { return _frameSize; }
    void setFrameSize(const Size& frame);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // Pixels per design point on each axis.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Converts a point in frame pixels (y down, origin top-left) to design points.
    Vec2 frameToDesign(Vec2 pixel) const;
    Vec2 designToFrame(Vec2 point) const;

    void setMultipleTouchEnabled(bool enabled) { _multiTouch = enabled; }
    bool isMultipleTouchEnabled() const { return _multiTouch; }

private:
    void updateScale();

    std::string _name;
    Size _frameSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::ShowAll;
    float _scaleX = 1, _scaleY = 1;
    bool _multiTouch = true;
};

} // namespace eng
