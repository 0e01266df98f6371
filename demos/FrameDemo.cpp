/*
 * Builds a step layer from kDocument and answers two of its buttons by name: btn_camer puts a
 * dialog on the scene, btn_next puts a particleLayer on the layer itself.
 */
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
        StudioLayer* studio = loadStudio(kDocument);
        return studio && studio->getRoot();
    }

    void touchEnd(eng::ui::Widget* widget) override {
        const std::string& name = widget->getName();
        if (name == "btn_camer") {
            // The dialog becomes a child of the scene, beside this layer rather than inside it;
            // when getScene() gives null, nothing is added.
            if (MyDialog* dialog = MyDialog::create(kSavedMessage, MyDialog::oneBtnPath))
                if (eng::Scene* scene = getScene()) scene->addChild(dialog);
        } else if (name == "btn_next") {
            if (particleLayer* party = particleLayer::create()) addChild(party);
        }
    }
};

const bool registered = (DemoScenes::add("frame-demo", createStepScene<FrameDemoLayer>), true);
} // namespace
} // namespace FrameDemo
