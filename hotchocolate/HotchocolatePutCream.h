// Cream into the cup: three spoonfuls from bowls of the chosen colours, each a coloured layer in the
// cup; then a stick stirs them, and only while it moves inside the cup the layers fade into the
// mixing pictures; at the end the cup jumps to the middle and the page turns to the decoration.
#pragma once

#include "common/components/OperateListner.h"
#include "common/components/ZoPolygon.h"
#include "common/frame/BaseStepLayer.h"

#include <string>
#include <vector>

class TouchMoveComponent;
class ZoComponent;

class HotchocolatePutCream : public BaseStepLayer {
    DYN_DECLARE_CLASS(HotchocolatePutCream)

public:
    static constexpr const char* kFile = "Hotchocolate/PutCream.csb";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr const char* kScrapeSound = "sound/scrape_ice.mp3";
    static constexpr const char* kDropSound = "sound/add.mp3";
    static constexpr const char* kSuccessSound = "sound/general/draw_success.mp3";
    static constexpr const char* kSparkle = "particles/decorateParticle.plist";
    static constexpr int kBowls = 3;
    static constexpr int kCreams = 3;
    // The bowls' names in the scene, bowl 0, 1 and 2 (each takes its colour's name at set-up).
    static const char* const kBowlSceneNames[kBowls];
    // The stick's tip, as a fraction of its size.
    static constexpr float kStickCheck = 0.2f;

    static HotchocolatePutCream* create() { return dynCreateWithInit<HotchocolatePutCream>(); }
    static eng::Scene* createScene() { return createStepScene<HotchocolatePutCream>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchEnd(eng::ui::Widget*) override {}

    // A move of the spoon while scooping: scoops from the first bowl with cream that the stroke
    // goes down and to the left in.
    void get(ZoComponent* component, OperateListner* listener);
    // The full spoon released over the cup.
    void put(ZoComponent* component, OperateListner* listener);
    // After the third spoonful: the stick comes in for the stirring.
    void gotoNext();

    const std::vector<std::string>& getColourNames() const { return _colourNames; }
    ZoPolygon* getBowlTarget(int k) const { return _bowlTargets.at(k).get(); }
    int getCurrentBowl() const { return _currentBowl; }
    int getCreamsPut() const { return _creamsPut; }
    const std::vector<eng::Node*>& getCreamPictures() const { return _creamPictures; }
    eng::Node* getBowl(int k) const { return _bowls.at(k).get(); }

protected:
    HotchocolatePutCream() = default;

    // Set-up: each bowl found by its scene name, then given its colour's name, target and cream.
    void prepareBowls();
    // Entry: the bowls arc in one after the other, then the spoon slides in.
    void bringInBowl(int k);
    void bringInSpoon();
    void startScooping(bool withPrompt);
    void scoop(TouchMoveComponent* drag, int k);
    void startCarrying();
    void dropCream();
    void creamPlaced(eng::Node* cream);
    // Bowls with no cream left (all of them, with `all`) leave to the nearer side.
    void sendBowlsAway(bool all);
    void startStirring();
    void stirring(bool inCup, TouchMoveComponent* drag);
    void stirringComplete();
    void goToDecoration();

    eng::Node* sceneNode(const char* name) const { return _studioLayer->getNodeByName(name); }
    bool isEmpty(int k) const { return _bowlTargets[k].get() == ZoPolygon::ZERO; }
    void removeSpoonDrag();
    void setCreamsRunning(bool running);

    std::vector<std::string> _colourNames;
    std::vector<eng::RefPtr<ZoPolygon>> _bowlTargets;
    int _currentBowl = -1;
    int _creamsPut = 0;
    std::vector<eng::Node*> _creamPictures; // the cream layers and the stirring pictures; not owned
    // The bowls as found at set-up (their names change to the colours'); kept while they may leave.
    std::vector<eng::RefPtr<eng::Node>> _bowls;
};
