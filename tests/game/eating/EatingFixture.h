// The eating sprites' cases: a fresh game on the built resources with an empty
// scene on screen (its entry finished), plain pictures made in memory or as
// files in the temporary folder, and a node drawn off screen to probe pixels.
#pragma once

#include "game/support/GameFixture.h"

#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

class EatingFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        useBuiltResources();
        scene = eng::Scene::create();
        driver.start(scene);
    }

    // A picture of one colour; `clearTopLeft` leaves that many pixels of its top-left corner clear.
    static eng::Image* picture(int w, int h, eng::Color4B colour, int clearTopLeft = 0) {
        eng::Image* image = eng::Image::create(w, h, colour);
        for (int y = 0; y < clearTopLeft; ++y)
            for (int x = 0; x < clearTopLeft; ++x)
                image->setPixel(x, y, eng::Color4B::TRANSPARENT_BLACK);
        return image;
    }
    static eng::Sprite* sprite(int w, int h, eng::Color4B colour, eng::Vec2 position, int clearTopLeft = 0) {
        eng::Sprite* s = eng::Sprite::createWithTexture(
            eng::Texture::createWithImage(picture(w, h, colour, clearTopLeft)));
        s->setPosition(position);
        return s;
    }
    // A PNG file of one colour in the temporary folder; its full path.
    std::string pictureFile(const std::string& name, int w, int h, eng::Color4B colour) const {
        const std::string path = (temp / name).string();
        EXPECT_TRUE(eng::RefPtr<eng::Image>(picture(w, h, colour))->saveToFile(path));
        return path;
    }
    // The node drawn with its own transform into a w x h picture; pixel (x, y) counts from the bottom left.
    struct Drawn {
        eng::RefPtr<eng::Image> image;
        eng::Color4B at(int x, int y) const { return image->getPixel(x, image->getHeight() - 1 - y); }
    };
    static Drawn draw(eng::Node* node, int w, int h) {
        eng::RenderTexture* target = eng::RenderTexture::create(w, h);
        target->drawNode(node);
        return {target->newImage(true)};
    }

    eng::Scene* scene = nullptr;
};

inline constexpr eng::Color4B kBlue{74, 163, 255, 255};
inline constexpr eng::Color4B kRed{255, 0, 0, 255};
