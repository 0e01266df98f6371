// What the spoon steps' tests share: the spoon's scooping point in the world, a stroke of that
// point from a place in a direction (reached without any move down and to the left, so only the
// stroke itself can scoop), and a carry that releases the spoon with a point of it at a place.
#pragma once

#include "game/support/GameFixture.h"

#include "common/spoon/SpoonScoop.h"

#include <algorithm>
#include <vector>

class SpoonFixture : public GameFixture {
protected:
    eng::Node* spoon() const { return driver.find("spoon"); }
    eng::Vec2 spoonTip() const {
        const eng::Size s = spoon()->getContentSize();
        return spoon()->convertToWorldSpace(
            {SpoonScoop::kCheckPoint.x * s.width, SpoonScoop::kCheckPoint.y * s.height});
    }
    // The tip goes right, down and left to `from`, then by `stroke`, eight ticks a leg.
    void strokeFrom(eng::Vec2 from, eng::Vec2 stroke) {
        const eng::Vec2 grip = driver.centreOf(spoon());
        const eng::Vec2 tip = spoonTip();
        const eng::Vec2 aside{std::max(tip.x, from.x) + 150, tip.y};
        std::vector<eng::Vec2> path{grip};
        for (eng::Vec2 to : {aside, eng::Vec2{aside.x, from.y}, from, from + stroke}) {
            const eng::Vec2 a = path.back(), b = grip - tip + to;
            for (int k = 1; k <= 8; ++k)
                path.push_back(eng::Vec2::lerp(a, b, k / 8.0f));
        }
        driver.dragAlong(path);
    }
    // Drags the spoon so that its own point `local` ends at the world point `to`, and lets go.
    void carry(eng::Vec2 local, eng::Vec2 to) {
        const eng::Vec2 grip = driver.centreOf(spoon());
        driver.drag(grip, grip + (to - spoon()->convertToWorldSpace(local)), 0.4);
    }
    void carryTip(eng::Vec2 to) {
        const eng::Size s = spoon()->getContentSize();
        carry({SpoonScoop::kCheckPoint.x * s.width, SpoonScoop::kCheckPoint.y * s.height}, to);
    }
};
