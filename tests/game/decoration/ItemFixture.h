// A running scene for the item widgets, with pictures of any size made in memory and an
// adapter that makes plain or draggable items of given sizes and records the clicks.
#pragma once

#include "common/components/ZoPolygon.h"
#include "common/decoration/MoveSprite.h"
#include "common/decoration/MyBaseAdapter.h"
#include "common/decoration/MyScollView.h"

#include "engine/hosts/HeadlessDriver.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <vector>

inline eng::Texture* pictureOfSize(eng::Size size) {
    return eng::Texture::createWithImage(
        eng::Image::create(static_cast<int>(size.width), static_cast<int>(size.height), eng::Color4B::WHITE));
}

// Items of the given sizes: MoveSprites with a limit when `limit` is set, else plain items.
class SizedAdapter : public Mip::MyBaseAdapter {
public:
    static SizedAdapter* create(std::vector<eng::Size> sizes, ZoPolygon* limit = nullptr) {
        auto* a = new SizedAdapter();
        a->_sizes = std::move(sizes);
        a->_limit = limit;
        a->initWithPaths(std::vector<std::string>(a->_sizes.size(), "in memory"));
        a->setItemClick([a](Mip::EventSprite* item, int index, Mip::MyScollView* strip) {
            a->clicks.push_back(index);
            a->clickedItems.push_back(item);
            a->clickedStrips.push_back(strip);
        });
        a->autorelease();
        return a;
    }
    Mip::EventSprite* getItem(int index) override {
        eng::Texture* picture = pictureOfSize(_sizes.at(static_cast<std::size_t>(index)));
        if (!_limit) return Mip::EventSprite::createWithTex(picture);
        Mip::MoveSprite* item = Mip::MoveSprite::createWithTex(picture);
        item->setMoveType(Mip::MOVE_SPRITE_BACK);
        item->setRect(_limit.get());
        return item;
    }
    std::vector<int> clicks;
    std::vector<Mip::EventSprite*> clickedItems;
    std::vector<Mip::MyScollView*> clickedStrips;

private:
    std::vector<eng::Size> _sizes;
    eng::RefPtr<ZoPolygon> _limit;
};

class ItemFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        driver.start(scene);
    }
    void TearDown() override { eng::Director::destroyInstance(); }

    // A strip of `view` centred at `centre`, in the scene.
    Mip::MyScollView* addStrip(eng::Size view, eng::Vec2 centre, bool vertical = false) {
        Mip::MyScollView* strip = Mip::MyScollView::create(view.width, view.height);
        strip->setDirection(vertical ? Mip::MyScollView::Direction::VERTICAL
                                     : Mip::MyScollView::Direction::HORIZONTAL);
        strip->setPosition(centre);
        scene->addChild(strip);
        return strip;
    }
    static eng::Vec2 centreOf(const eng::Node* node) { return eng::HeadlessDriver::centreOf(node); }

    eng::HeadlessDriver driver;
    eng::Scene* scene = nullptr;
};
