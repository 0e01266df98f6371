// Cream into the cup: three spoonfuls from bowls of the chosen colours, each a coloured layer in the
// cup (the food records keep their colours for the drink); then a stick stirs them, and only while
// it moves inside the cup the layers fade into the mixing pictures, streaked with those creams; at
// the end the cup jumps to the middle and the food's next step follows.
#pragma once

#include "common/spoon/SpoonStepLayer.h"

#include <string>
#include <vector>

class HotchocolatePutCream : public SpoonStepLayer {
    DYN_DECLARE_CLASS(HotchocolatePutCream)

public:
    static constexpr const char* kFile = "Hotchocolate/PutCream.csb";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr const char* kScrapeSound = "sound/scrape_ice.mp3";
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

    // After the third spoonful: the stick comes in for the stirring.
    void gotoNext();

    const std::vector<std::string>& getColourNames() const { return _colourNames; }
    ZoPolygon* getBowlTarget(int k) const { return _sources.at(k).get(); }
    int getCreamsPut() const { return _creamsPut; }
    const std::vector<eng::Node*>& getCreamPictures() const { return _creamPictures; }
    eng::Node* getBowl(int k) const { return _sourceNodes.at(k).get(); }

protected:
    HotchocolatePutCream() = default;

    // Set-up: each bowl found by its scene name, then given its colour's name, target and cream.
    void prepareBowls();
    // Entry: the bowls arc in one after the other, then the spoon slides in.
    void bringInBowl(int k);
    void bringInSpoon();
    // The spoonful takes the bowl's colour; two spoonfuls empty a bowl.
    void scooping(int k) override;
    eng::Node* carryPromptTarget() const override { return sceneNode("creamcontainer"); }
    // The bowls with no cream left leave; the spoon goes over the next cream layer.
    void moveToDrop(int k) override;
    // The next cream layer grows in, in the colour of the bowl last scooped.
    void dropped(int k) override;
    void creamPlaced(eng::Node* cream);
    // Bowls with no cream left (all of them, with `all`) leave to the nearer side.
    void sendBowlsAway(bool all);
    void startStirring();
    void showStirringStick(bool stirring);
    void stirringComplete();

    eng::Node* sceneNode(const char* name) const { return _studioLayer->getNodeByName(name); }
    bool isEmpty(int k) const { return isSourceEmpty(k); }
    void setCreamsRunning(bool running);

    std::vector<int> _colours; // bowl k's colour (an index into the colour names)
    std::vector<std::string> _colourNames;
    std::vector<int> _cupCreams; // the colours of the creams dropped into the cup, bottom first
    int _creamsPut = 0;
    std::vector<eng::Node*> _creamPictures; // the cream layers and the stirring pictures; not owned
};
