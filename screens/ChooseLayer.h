// The food-choice screen: one big button per food module rocks in. A tap records that module as
// the current one, sends its button growing and jumping to the middle with a celebration, and
// 2.7 s later opens the module's first step, as the module's flow says, with its music (after a
// full-screen advertisement when one is due).
#pragma once

#include "common/frame/BaseStepLayer.h"

#include <vector>

class ChooseLayer : public BaseStepLayer {
    DYN_DECLARE_CLASS(ChooseLayer)

public:
    static constexpr const char* kFile = "ChooseLayer.csb";
    static constexpr const char* kMusic = "sound/start page.mp3";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    // From the tap: the button grows and jumps for this long, then the celebration, then the wait.
    static constexpr float kChosenSeconds = 0.9f;
    static constexpr float kCelebrationSeconds = 1.8f;

    // How each food module's button comes and what the module opens with, in the order of
    // FoodData's module names; its first step is the first of its flow (StepFlow).
    struct Module {
        int entrySide;     // ActionHelper::ShowDirection the button rocks in from
        float entryDelay;  // seconds after the entry transition
        const char* music; // the module's background music
    };
    static const std::vector<Module>& modules();

    static ChooseLayer* create() { return dynCreateWithInit<ChooseLayer>(); }
    static eng::Scene* createScene() { return createStepScene<ChooseLayer>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchEnd(eng::ui::Widget* widget) override;

protected:
    ChooseLayer() = default;
    void showModuleButton(std::size_t index);
    void choose(std::size_t index, eng::Node* button);
    void startModule(std::size_t index);
    // The module's first step by the change its flow names, its music first; through the overlay
    // when asked.
    static void openModule(std::size_t index, bool throughOverlay);

    // Each module button's anchor in the document, which its rocking entry changes for a while.
    std::vector<eng::Vec2> _restingAnchors;
};
