// A running scene with one owner node, for component tests: the scene is on
// screen and its entry has finished before each case starts.
#pragma once

#include "engine/hosts/HeadlessDriver.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ComponentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A director of its own (the default 640 x 960 view), whatever an earlier test left.
        eng::Director::destroyInstance();
        scene = eng::Scene::create();
        owner = eng::Node::create();
        owner->setName("owner");
        owner->setContentSize({100, 100});
        owner->setAnchorPoint({0.5f, 0.5f});
        owner->setPosition({200, 300});
        scene->addChild(owner);
        driver.start(scene);
    }
    void TearDown() override { eng::Director::destroyInstance(); }

    eng::HeadlessDriver driver;
    eng::Scene* scene = nullptr;
    eng::Node* owner = nullptr;
};

// Records the events a component fires, in order.
struct EventLog {
    std::vector<std::string> names;
    bool has(const std::string& n) const {
        for (auto& x : names)
            if (x == n) return true;
        return false;
    }
    int count(const std::string& n) const {
        int c = 0;
        for (auto& x : names)
            c += x == n;
        return c;
    }
};

// A picture of `size` whose pixels are drawn where `drawn(x, y)` holds (x, y from its lower left).
template <class Drawn> eng::Sprite* pictureOf(eng::Size size, Drawn drawn) {
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    eng::RefPtr<eng::Image> image(eng::Image::create(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (drawn(x, h - 1 - y)) image->setPixel(x, y, {200, 120, 60, 255});
    return eng::Sprite::createWithTexture(eng::Texture::createWithImage(image.get()));
}
