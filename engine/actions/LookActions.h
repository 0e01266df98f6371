// Interval actions on how a node looks: opacity (fade), colour (tint) and
// blinking. Values overshooting under an easing are clamped to 0..255.
#pragma once

#include "engine/actions/TweenAction.h"
#include "engine/base/Math.h"

#include <cstdint>

namespace eng {

class FadeTo : public TweenAction {
public:
    static FadeTo* create(double duration, std::uint8_t opacity);
    FadeTo* clone() const override { return create(_duration, _opacity); }

protected:
    FadeTo(double duration, std::uint8_t opacity) : TweenAction(duration, 1), _opacity(opacity) {}
    Values read(const Node& target) const override;
    Values goal(Values&) const override { return {static_cast<float>(_opacity)}; }
    void write(Node& target, const Values& v) override;

    std::uint8_t _opacity;
};

// To full opacity from whatever the node has.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(double duration);
    FadeIn* clone() const override { return create(_duration); }
    FadeTo* reverse() const override;

protected:
    using FadeTo::FadeTo;
};

// To transparent from whatever the node has.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(double duration);
    FadeOut* clone() const override { return create(_duration); }
    FadeIn* reverse() const override { return FadeIn::create(_duration); }

protected:
    using FadeTo::FadeTo;
};

class TintTo : public TweenAction {
public:
    static TintTo* create(double duration, const Color3B& color);
    static TintTo* create(double duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return create(duration, Color3B{r, g, b});
    }
    TintTo* clone() const override { return create(_duration, _color); }

protected:
    TintTo(double duration, Color3B color) : TweenAction(duration, 3), _color(color) {}
    Values read(const Node& target) const override;
    Values goal(Values&) const override;
    void write(Node& target, const Values& v) override;

    Color3B _color;
};

// Adds (or with negative amounts, takes away) to each channel of the colour it finds.
class TintBy : public TintTo {
public:
    static TintBy* create(double duration, std::int16_t dr, std::int16_t dg, std::int16_t db);
    TintBy* clone() const override { return create(_duration, _dr, _dg, _db); }
    TintBy* reverse() const override { return create(_duration, -_dr, -_dg, -_db); }

protected:
    TintBy(double duration, std::int16_t dr, std::int16_t dg, std::int16_t db)
        : TintTo(duration, {}), _dr(dr), _dg(dg), _db(db) {}
    Values goal(Values& from) const override;

    std::int16_t _dr, _dg, _db;
};

// Toggles visibility `times` times over the duration; the node's own visibility is restored at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(double duration, int times);
    Blink* clone() const override { return create(_duration, _times); }
    Blink* reverse() const override { return clone(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Blink(double duration, int times) : _times(times) { initWithDuration(duration); }

    int _times;
    bool _originalVisible = true;
};

} // namespace eng
