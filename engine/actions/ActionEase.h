// Ease actions: wrap an interval action and feed it progress bent by one of
// the curves of Easing.h. EaseBackOut::create(MoveTo::create(...)) and so on;
// the curves with a parameter take it in create (rate, or period with 0.3 by default).
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    ActionInterval* getInnerAction() const { return _inner.get(); }
    easing::Curve getCurve() const { return _curve; }
    float getParam() const { return _param; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    ActionEase(ActionInterval* inner, easing::Curve curve, float param);

    RefPtr<ActionInterval> _inner;
    easing::Curve _curve;
    float _param;
};

// One ease action per curve; the names below are the ones game code uses.
template <easing::Curve C> class Ease final : public ActionEase {
public:
    static constexpr bool kHasParam = easing::paramOf(C) != easing::Param::None;

    // A curve with a rate must be given one; elastic curves default to a period of 0.3.
    static Ease* create(ActionInterval* inner) requires(easing::paramOf(C) != easing::Param::Rate) {
        return make(inner, easing::info(C).defaultParam);
    }
    static Ease* create(ActionInterval* inner, float param) requires kHasParam { return make(inner, param); }

    // As the interval's step, with update() called directly (this class is final).
    bool step(double dt) override {
        update(advance(dt));
        return ActionInterval::isDone();
    }
    // The curve is known here, so it is called directly rather than through the table.
    void update(float t) override {
        constexpr auto curve = easing::info(C).fn;
        _inner->update(curve(t, _param));
    }
    Ease* clone() const override { return make(_inner->clone(), _param); }
    // The reverse plays the inner reverse under the mirrored curve.
    ActionInterval* reverse() const override {
        ActionInterval* r = _inner->reverse();
        return r ? Ease<easing::dualOf(C)>::make(r, _param) : nullptr;
    }

private:
    template <easing::Curve> friend class Ease;
    Ease(ActionInterval* inner, float param) : ActionEase(inner, C, param) {}
    static Ease* make(ActionInterval* inner, float param) {
        return inner ? autoreleased(new Ease(inner, param)) : nullptr;
    }
};

using EaseIn = Ease<easing::Curve::RateIn>;
using EaseOut = Ease<easing::Curve::RateOut>;
using EaseInOut = Ease<easing::Curve::RateInOut>;
using EaseExponentialIn = Ease<easing::Curve::ExponentialIn>;
using EaseExponentialOut = Ease<easing::Curve::ExponentialOut>;
using EaseExponentialInOut = Ease<easing::Curve::ExponentialInOut>;
using EaseSineIn = Ease<easing::Curve::SineIn>;
using EaseSineOut = Ease<easing::Curve::SineOut>;
using EaseSineInOut = Ease<easing::Curve::SineInOut>;
using EaseBackIn = Ease<easing::Curve::BackIn>;
using EaseBackOut = Ease<easing::Curve::BackOut>;
using EaseBackInOut = Ease<easing::Curve::BackInOut>;
using EaseBounceIn = Ease<easing::Curve::BounceIn>;
using EaseBounceOut = Ease<easing::Curve::BounceOut>;
using EaseBounceInOut = Ease<easing::Curve::BounceInOut>;
using EaseElasticIn = Ease<easing::Curve::ElasticIn>;
using EaseElasticOut = Ease<easing::Curve::ElasticOut>;
using EaseElasticInOut = Ease<easing::Curve::ElasticInOut>;

} // namespace eng
