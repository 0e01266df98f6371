// Scene documents: parse any bytes; what parses is built into nodes, laid out
// at two sizes, and its timeline played through every animation.
#include "FuzzSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/documents/DocumentLayout.h"
#include "engine/documents/SceneParser.h"
#include "engine/documents/SceneReader.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    mm::fuzz::quietEngine();
    std::string error;
    auto scene =
        eng::doc::parseScene(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.csb", error);
    if (!scene) return 0;
    {
        // The reference is confined to this block, so it is given up before the pool is drained at
        // the end.
        eng::RefPtr<eng::Node> root(eng::doc::SceneReader::createNodeFromData(
            std::make_shared<const eng::doc::SceneData>(std::move(*scene))));
        if (root) {
            root->setContentSize({640, 960});
            eng::doc::applyLayout(root.get());
            // Shrinking to a single point after the ordinary size makes the layout work again on
            // nodes it has already placed, now with almost no room.
            root->setContentSize({1, 1});
            eng::doc::applyLayout(root.get());
            if (eng::doc::Timeline* t = eng::doc::SceneReader::getTimeline(root.get())) {
                t->startWithTarget(root.get());
                for (const auto& a : t->getAnimationInfos()) {
                    // Played as a loop, eight steps of 1/7 add up to 8/7, a little over one unit
                    // of time.
                    t->play(a.name, true);
                    for (int i = 0; i < 8; ++i)
                        t->step(1.0 / 7);
                }
                // Ends on the timeline's last frame, whichever animation was played before.
                t->gotoFrameAndPause(t->getDuration());
            }
        }
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
