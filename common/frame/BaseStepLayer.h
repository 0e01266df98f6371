// The base of every screen: holds the screen's StudioLayer, fits its background,
// slides the standard buttons in after the entry transition, pulses the next
// button, answers the back key, and dispatches every button tap first to a
// shared handler for that button name, else to the screen's own touchEnd.
#pragma once

#include "common/frame/StudioLayer.h"
#include "common/registry/DynObject.h"
#include "common/systemfunction/WuSystemFunction.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {
class EventListenerTouchOneByOne;
}

class BaseStepLayer : public eng::Layer, public DynObject {
public:
    using BtnHandler = std::function<void(eng::ui::Widget*)>;
    // Shared handlers by button name, consulted before touchEnd; made on the first insertion.
    static std::map<std::string, BtnHandler>* clickBtns;
    // The shared back-key handler.
    static std::function<bool()> keyBack;
    static void insertBtnClick(const std::string& name, BtnHandler handler);

    // Scales a background up to the visible area: height first, then width (the width rule wins).
    static void fitBackground(eng::Node* bg);

    virtual void touchEnd(eng::ui::Widget* widget) {}
    virtual bool onBack();
    // Stops and hides the hand: the player got on with what it showed (or the step moves on).
    virtual void stopPrompt();

    // ---- The stage's hint, shown again to a player who does not get on (BaseStepHints.cpp) ----
    // Once the hand's hint of the stage the step is at has stopped, it shows again after this long
    // in which the player did not get on (no stopPrompt) while the step waited for them (input on,
    // no finger down, nothing over the step), for a few passes, and then again after as long.
    static constexpr float kHintAgainSeconds = 8;
    static constexpr float kHintAgainShowsFor = 6;
    // Starts the hand's hint of what to do now (positions read when it runs), and keeps it as the
    // stage's hint to show again.
    using Hint = std::function<void()>;
    void showHint(Hint hint);
    // Keeps the stage's hint without showing it now (a stage that shows the hand only once the
    // player has waited).
    void keepHint(Hint hint);
    // The stage has no hint of the hand to show again (the step is busy, or shows another hint).
    void forgetHint();
    bool hasHint() const { return static_cast<bool>(_hint); }
    // Whether the step waits for the player now: what the seconds without getting on count in.
    bool isWaitingForPlayer() const;
    // A layer that covers the step while it shows (a pop-up): the step does not wait for the
    // player then.
    virtual bool coversTheStep() const { return false; }
    // On frames whose larger side is at least 2048 pixels, overlays the node with its
    // high-resolution picture (bg.png -> bg<suffix>.png) when that file exists.
    void changeHDPic(const std::string& name, const std::string& suffix);
    // Gives each named common node the document has its fixed size: "btn_home", "btn_more",
    // "btn_next", "btn_pre", "btn_camer" and "btn_reset" 73 x 73 and "eat_again" 235 x 161, nine-sliced with
    // the insets (15, 15, 11, 11); "title" a content size of 235 x 161. Other names are skipped.
    void setCommonSizes(std::initializer_list<const char*> names);
    // A burst of the particle description `file` added to this layer at a world position; it
    // removes itself when it has finished.
    void addParticleAt(const std::string& file, eng::Vec2 world);
    // A world point in the space the prompt moves in (where its hints start and end), moved in from
    // an edge of the screen as far as the hand would be cut there, so that all of it shows.
    eng::Vec2 promptPlace(eng::Vec2 world) const;

    // The class name of this screen, as messages and the lookup record name it.
    std::string className() const;

    StudioLayer* getStudioLayer() const { return _studioLayer.get(); }
    eng::Node* getPrompt() const { return _prompt.get(); }
    // The hand and the step's hints that show now (visible and not transparent, all their parents
    // too).
    std::vector<eng::Node*> promptsShown() const;
    const std::vector<std::string>& getBtnNames() const { return _btnNames; }

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // Leaving the screen (by any change) stops its looping sound.
    void onExitTransitionDidStart() override;
    void onExit() override;

protected:
    BaseStepLayer() = default;
    ~BaseStepLayer() override;
    // The step's scene document: a StudioLayer made from it (laid out to the visible size),
    // stored as the scene layer and added as a child; its "finger" becomes the prompt. Lookups
    // in it by names other than `optionalNodes` must find their node. Nothing only when the
    // layer cannot be made (a document that cannot be read still gives an empty layer).
    StudioLayer* loadStudio(const std::string& file, std::initializer_list<std::string> optionalNodes = {});
    // Gives the common buttons the document holds their fixed sizes: 73 x 73 ("btn_home",
    // "btn_more", "btn_next", "btn_pre", "btn_camer") and 235 x 161 ("eat_again") as nine-slice
    // pictures with insets (15, 15, 11, 11); "title" gets the content size 235 x 161.
    void sizeStandardButtons();
    // Stops the step's looping sound, if one is playing.
    void stopLoopSound();
    // Slides the listed buttons in, one after the other.
    void showButtons();
    void animateNextButton();

    eng::RefPtr<StudioLayer> _studioLayer;
    eng::RefPtr<eng::Node> _prompt;
    WuSystemFunction _systemFunction;
    int _loopSoundId = -1;
    std::vector<std::string> _btnNames{"btn_home", "btn_more"};
    // The nodes of the document that hint at what to do besides the hand (such as a tilt hint).
    std::vector<std::string> _hintNames;

private:
    void startHintClock();
    void stopHintClock();
    void tickHint(float dt);

    Hint _hint;               // the stage's hint, to show again
    bool _hintShows = false;  // the hand shows it (from showHint or again), until stopPrompt
    float _hintIdle = 0;      // seconds the player did not get on while the step waited
    float _hintAgainLeft = 0; // while it shows again: how long it still shows
    int _fingersDown = 0;
    eng::RefPtr<eng::EventListenerTouchOneByOne> _fingerWatch;
};

// Registers a screen class X in the class registry under "X" (DYN_IMPLEMENT_CLASS) and lists it
// among the screens the game can be started at. X declares DYN_DECLARE_CLASS(X).
#define DYN_IMPLEMENT_STEP(X)                                                                                \
    DYN_IMPLEMENT_CLASS(X)                                                                                   \
    namespace {                                                                                              \
    const bool stepListed_##X = DynObject::listStep(#X);                                                     \
    }

// A new scene holding a new screen of class Step (Step::create()); an empty scene when the
// screen's set-up fails. A step's `createScene` is this.
template <class Step> eng::Scene* createStepScene() {
    eng::Scene* scene = eng::Scene::create();
    if (Step* step = Step::create()) scene->addChild(step);
    return scene;
}
