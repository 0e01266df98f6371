// Sprinkles on the toast: the toast comes with the spread as the spreading
// step left it (the hand-over picture); the knife smooths the spread while it moves over the
// toast; then the sprinkle shaker is dragged over the toast and tilted (or tapped), and its
// sprinkles land on the spread. They are saved as the new hand-over picture, the toast jumps with
// a celebration and the food's next step (the eating) follows. No stirring and no
// next button: the step moves on by itself.
#pragma once

#include "common/make/BaseMakeLayer.h"

#include "engine/render/Image.h"

#include <vector>

class ToastAddSpinkleLayer : public BaseMakeLayer {
    DYN_DECLARE_CLASS(ToastAddSpinkleLayer)

public:
    static constexpr const char* kFile = "Toast/AddSpinkleLayer.csb";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr const char* kSpreadPicture = "Toast/PNG/toast_6/toast_mix%d.png";
    static constexpr int kSpreadPictures = 3;
    static constexpr const char* kGrainPicture = "Toast/PNG/toast_6/sprinkle/toast_sprinkle%d.png";
    static constexpr int kGrainPictures = 8;
    // The shaker's mouth, in its own space: each grain leaves from a random whole-point offset of
    // less than kMouthSpread from this corner.
    static constexpr eng::Vec2 kMouthCorner{36.37f, 87.4f};
    static constexpr int kMouthSpread = 20;
    // Each spread picture fades in over this much knife time, one after the other.
    static constexpr float kSpreadFadeIn = 3.0f;
    static constexpr float kGrainFall = 0.75f;
    // A grain lands where the spread lies this far round its centre (about its half length), and
    // a place off the spread is drawn again, this many times at most.
    static constexpr float kGrainReach = 10;
    static constexpr int kLandingDraws = 24;

    static ToastAddSpinkleLayer* create() { return dynCreateWithInit<ToastAddSpinkleLayer>(); }
    static eng::Scene* createScene() { return createStepScene<ToastAddSpinkleLayer>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    // Nothing: the standard buttons are the frame's, and nothing here wiggles.
    void touchEnd(eng::ui::Widget*) override {}
    void startFall(ZoComponent* component, OperateListner* listener) override;
    void fallEnd(ZoComponent* component, OperateListner* listener) override;

    // The pictures that change only while the knife moves over the toast.
    const std::vector<eng::Node*>& getSpreadPictures() const { return _spreadPictures; }
    // Whether a grain at `place` in the space of `container` would lie on the spread, as it was
    // when the pour started (anywhere before that, or when no spread shows).
    bool onSpread(eng::Node* container, eng::Vec2 place) const;

protected:
    ToastAddSpinkleLayer() = default;
    // Spreading.
    void prepareKnife();
    void addSpreadPictures(eng::Node* container);
    void spreading(bool on);
    void spreadingDone();
    // Sprinkling.
    void bringShaker();
    // Makes the grains, which fall from the shaker's mouth onto the container; the last-numbered
    // one ends the pour when it lands. Returns how many were made: none without a container
    // that has a size, since each lands at a random place within it.
    int dropGrains(DragFall* fall, eng::Node* shaker, eng::Node* container);
    // Where a grain lands: a random place in the container, drawn again while it is off the spread.
    eng::Vec2 landingPlace(eng::Node* container, int width, int height) const;
    // A picture of the spread in the space of "creamcontainer"; none when nothing of it shows.
    void measureSpread();
    void landEveryGrain(eng::Node* sprinkles);
    // The ending.
    void celebrate();

    // Children of "creamcontainer", which lives as long as the step.
    std::vector<eng::Node*> _spreadPictures;
    eng::RefPtr<eng::Image> _spread; // top row first
};
