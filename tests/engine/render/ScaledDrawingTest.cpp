// Two ways the renderer keeps its memory down must not change what a frame shows:
//   - a large picture shown at another size is sampled straight into the frame at every draw
//     instead of kept at that size: the same bytes as the kept picture copied or blended;
//   - a clip's group and mask cover only where its content draws (an inverted clip's would be
//     the whole frame): the frame of a clip told nothing of its content, to within two levels where
//     turned pictures land on other whole-pixel offsets.
#include "PixelCanvas.h"
#include "engine/effects/GridNode.h"
#include "engine/hosts/Screenshot.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Image.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RasterPool.h"
#include "engine/render/RasterQueue.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace eng;

namespace {

using Bytes = std::vector<unsigned char>;

using test::noiseTexture;

Sprite* sprite(Texture* t, float x, float y, float scale) {
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(x, y);
    s->setScale(scale);
    return s;
}

// A clip that tells the renderer nothing of its content: its group is the whole clip area.
class UntoldClip : public Node {
public:
    static UntoldClip* create(Node* stencil, bool inverted) {
        auto* clip = new UntoldClip;
        clip->_stencil = stencil;
        clip->_inverted = inverted;
        clip->autorelease();
        return clip;
    }
    void visit(Renderer& renderer, const DrawState& parent) override {
        const DrawState own{childState(parent).transform, 1.0f, Color3B::WHITE};
        renderer.pushClip([this, &own](Renderer& r) { _stencil->visit(r, own); }, 0.5f, _inverted, {});
        Node::visit(renderer, parent);
        renderer.popClip();
    }

private:
    RefPtr<Node> _stencil;
    bool _inverted = false;
};

struct ScaledDrawingTest : ::testing::Test {
    void SetUp() override {
        // 2.5 pixels per point, as on a tall phone: pictures are shown enlarged.
        View& v = Director::getInstance()->getOpenGLView();
        v.setFrameSize({500, 750});
        v.setDesignResolutionSize(200, 300, ResolutionPolicy::ShowAll);
    }
    void TearDown() override {
        RasterPool::shared().setThreads(0);
        RasterQueue::settings() = {};
        TextureCache::destroyInstance();
        PictureCache::shared().clear();
        Director::destroyInstance();
    }
    static Bytes frame(int threads, int bandRows) {
        RasterPool::shared().setThreads(threads);
        RasterQueue::settings().bandRows = bandRows;
        RasterQueue::settings().minPixels = threads == 1 ? SIZE_MAX : 0;
        PictureCache::shared().clear();
        CairoRenderer r;
        renderScene(r, *Director::getInstance());
        return test::frameBytes(r);
    }
    static void show(Scene* scene) {
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->tick();
    }
    // The largest difference of one channel, and where (as a byte index).
    static int largestDifference(const Bytes& a, const Bytes& b, std::size_t& where) {
        int most = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i] - b[i]) > most) most = std::abs(a[i] - b[i]), where = i;
        return most;
    }
};

} // namespace

TEST_F(ScaledDrawingTest, LargePicturesSampledWhereDrawnShowWhatKeptPicturesShow) {
    Scene* scene = Scene::create();
    // Opaque and covering the frame: copied, the clear skipped.
    scene->addChild(sprite(noiseTexture(130, 190, true, 1), 100, 150, 1.6f));
    // Blended over at an opacity, flipped, and hanging over the frame's edges.
    Sprite* soft = sprite(noiseTexture(90, 70, false, 2), 40, 250, 1.7f);
    soft->setOpacity(160);
    soft->setFlippedX(true);
    scene->addChild(soft);
    Sprite* below = sprite(noiseTexture(120, 80, false, 3), 150, 20, 1.3f);
    below->setFlippedY(true);
    scene->addChild(below);
    // Inside a clip's group, which has a pixel offset of its own.
    Sprite* stencil = sprite(noiseTexture(60, 60, true, 4), 0, 0, 1.0f);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setPosition(110, 140);
    clip->addChild(sprite(noiseTexture(80, 90, false, 5), 5, -8, 1.2f));
    scene->addChild(clip);
    show(scene);

    RasterQueue::settings().scaledPixels = SIZE_MAX; // every picture kept at its size
    const Bytes kept = frame(1, 0);
    ASSERT_EQ(kept.size(), std::size_t(500) * 750 * 4);
    for (const auto& [threads, rows] : {std::pair{1, 0}, {4, 0}, {4, 3}, {8, 64}}) {
        RasterQueue::settings().scaledPixels = 0; // every picture sampled where drawn
        const Bytes sampled = frame(threads, rows);
        EXPECT_EQ(PictureCache::shared().size(), 0u) << "a picture was kept, not sampled";
        std::size_t where = 0;
        EXPECT_EQ(largestDifference(sampled, kept, where), 0)
            << threads << " threads, bands of " << rows << " rows: first at row " << where / (500 * 4)
            << ", x " << where % (500 * 4) / 4;
    }
}

TEST_F(ScaledDrawingTest, ClipsKeptToTheirContentShowWhatWholeAreaClipsShow) {
    // Each clip holds one kind of content: a turned, enlarged picture; a grid carrying its picture
    // away from the picture's own place; an upright picture sampled at another size.
    auto turned = [](Node* clip) {
        Sprite* s = sprite(noiseTexture(30, 24, false, 6), 0, 0, 2.2f);
        s->setRotation(33);
        clip->addChild(s);
    };
    auto grid = [](Node* clip) {
        GridNode* g = GridNode::create();
        g->addChild(sprite(noiseTexture(24, 24, false, 8), 0, 0, 1.0f));
        // Every vertex moved alike: the whole content drawn 12 and 10 points off.
        g->setGridSize(4, 4);
        for (int j = 0; j <= 4; ++j)
            for (int i = 0; i <= 4; ++i)
                g->setVertex(i, j, g->originalVertex(i, j) + Vec2{12, 10});
        g->setGridActive(true);
        clip->addChild(g);
    };
    auto upright = [](Node* clip) { clip->addChild(sprite(noiseTexture(20, 20, false, 7), 4, -3, 1.3f)); };
    const std::function<void(Node*)> contents[] = {turned, grid, upright};
    auto scene = [&](bool told) {
        Scene* s = Scene::create();
        s->addChild(sprite(noiseTexture(40, 60, true, 9), 100, 150, 5.0f));
        int k = 0;
        for (bool inverted : {false, true})
            for (const auto& content : contents) {
                // A stencil smaller than the content, so both the inside and the outside show.
                Node* stencil = sprite(noiseTexture(12, 12, true, 10), 0, 0, 1.0f);
                Node* clip = nullptr;
                if (told) {
                    ClippingNode* c = ClippingNode::create(stencil);
                    c->setInverted(inverted);
                    c->setAlphaThreshold(0.5f);
                    clip = c;
                } else {
                    clip = UntoldClip::create(stencil, inverted);
                }
                clip->setPosition(40 + 60 * (k % 3), 60 + 90 * (k / 3));
                content(clip);
                s->addChild(clip);
                ++k;
            }
        return s;
    };
    show(scene(false));
    const Bytes whole = frame(4, 0);
    Director::destroyInstance();
    SetUp();
    show(scene(true));
    const Bytes kept = frame(4, 0);
    ASSERT_EQ(kept.size(), whole.size());
    std::size_t where = 0;
    EXPECT_LE(largestDifference(kept, whole, where), 2)
        << "first at row " << where / (500 * 4) << ", x " << where % (500 * 4) / 4;
}
