// Scene documents: parse any bytes; what parses must write back to a document
// that reads as the same data, and is built into nodes, laid out at two sizes,
// and its timeline played through every animation.
#include "FuzzSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/documents/DocumentLayout.h"
#include "engine/documents/SceneParser.h"
#include "engine/documents/SceneReader.h"
#include "engine/documents/SceneWriter.h"
#include "engine/scene/Node.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    mm::fuzz::quietEngine();
    std::string error;
    auto scene =
        eng::doc::parseScene(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.csb", error);
    if (!scene) return 0;
    {
        const std::string written = eng::doc::writeScene(*scene);
        auto again = eng::doc::parseScene(written, "fuzz.csb", error);
        if (!again || !(*again == *scene)) {
            std::fprintf(stderr, "round trip lost data: %s\n%s\n", error.c_str(), written.c_str());
            std::abort();
        }
    }
    {
        eng::RefPtr<eng::Node> root(eng::doc::SceneReader::createNodeFromData(
            std::make_shared<const eng::doc::SceneData>(std::move(*scene))));
        if (root) {
            root->setContentSize({640, 960});
            eng::doc::applyLayout(root.get());
            root->setContentSize({1, 1});
            eng::doc::applyLayout(root.get());
            if (eng::doc::Timeline* t = eng::doc::SceneReader::getTimeline(root.get())) {
                t->startWithTarget(root.get());
                for (const auto& a : t->getAnimationInfos()) {
                    t->play(a.name, true);
                    for (int i = 0; i < 8; ++i)
                        t->step(1.0 / 7);
                }
                t->gotoFrameAndPause(t->getDuration());
            }
        }
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
