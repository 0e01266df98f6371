#include "demos/FrameDemo.h"

#include "common/frame/BaseStepLayer.h"
#include "common/frame/MyDialog.h"
#include "common/frame/particleLayer.h"
#include "demos/DemoScenes.h"

#include "engine/scene/Scene.h"

namespace FrameDemo {
namespace {

class FrameDemoLayer : public BaseStepLayer {
public:
    static FrameDemoLayer* create() { return dynFinishCreate(new (std::nothrow) FrameDemoLayer()); }

    bool init() override {
        if (!BaseStepLayer::init()) return false;
        _studioLayer = StudioLayer::create(kDocument);
        if (!_studioLayer || !_studioLayer->getRoot()) return false;
        addChild(_studioLayer.get());
        return true;
    }

    void touchEnd(eng::ui::Widget* widget) override {
        const std::string& name = widget->getName();
        if (name == "btn_camer") {
            if (MyDialog* dialog = MyDialog::create(kSavedMessage, MyDialog::oneBtnPath))
                if (eng::Scene* scene = getScene()) scene->addChild(dialog);
        } else if (name == "btn_next") {
            if (particleLayer* party = particleLayer::create()) addChild(party);
        }
    }
};

eng::Scene* create() {
    FrameDemoLayer* layer = FrameDemoLayer::create();
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    return scene;
}

const bool registered = (DemoScenes::add("frame-demo", create), true);
} // namespace
} // namespace FrameDemo
