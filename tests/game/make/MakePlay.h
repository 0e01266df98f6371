// Plays a make step with touches as a player does: a container dragged by its centre into the
// area "limit" and tapped to pour; the spoon taken by its check point into "spoonLImit" and
// stirred there in quick circles; times on the director's clock.
#pragma once

#include "engine/events/EventDispatcher.h"
#include "engine/hosts/HeadlessDriver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

class MakePlay {
public:
    explicit MakePlay(eng::HeadlessDriver& driver) : _driver(driver) {}

    static double now() { return eng::Director::getInstance()->getClock().now(); }
    static bool inputOn() { return eng::Director::getInstance()->getEventDispatcher()->isEnabled(); }

    eng::Node* node(const std::string& name) const {
        eng::Node* n = _driver.find(name);
        EXPECT_TRUE(n) << "no node " << name;
        return n;
    }
    // The container's centre dragged onto the centre of "limit".
    void dragToLimit(const std::string& name) {
        eng::Node* container = node(name);
        eng::Node* limit = node("limit");
        if (!container || !limit) return;
        _driver.drag(eng::HeadlessDriver::centreOf(container), eng::HeadlessDriver::centreOf(limit), 0.5);
    }
    // Dragged in, its pouring pose taken, tapped: it pours.
    void startPour(const std::string& name) {
        dragToLimit(name);
        _driver.advance(0.5);
        if (eng::Node* container = node(name)) _driver.tap(eng::HeadlessDriver::centreOf(container));
    }
    // Starts the pour and waits until input, off while it pours, is back (the emptied container
    // is leaving).
    void pour(const std::string& name) {
        startPour(name);
        for (int tick = 0; tick < 60 * 3 && inputOn(); ++tick)
            _driver.step();
        EXPECT_FALSE(inputOn()) << name << ": the pour never started";
        for (int tick = 0; tick < 60 * 10 && !inputOn(); ++tick)
            _driver.step();
        EXPECT_TRUE(inputOn()) << name << ": input never came back";
    }
    // Finger down on the spoon's check point (fractions of its size), moved onto "spoonLImit".
    void spoonIn(eng::Vec2 checkPoint = {0.2f, 0.2f}) {
        eng::Node* spoon = node("spoon");
        eng::Node* limit = node("spoonLImit");
        if (!spoon || !limit) return;
        const eng::Size size = spoon->getContentSize();
        _finger = spoon->convertToWorldSpace({checkPoint.x * size.width, checkPoint.y * size.height});
        _centre = eng::HeadlessDriver::centreOf(limit);
        _driver.touchDown(0, _finger);
        for (int i = 1; i <= 15; ++i)
            moveTo(_finger + (_centre - _finger) * (1.0f / static_cast<float>(16 - i)));
        _driver.advance(0.3); // the spoon settles into its stirring pose
    }
    // Quick circles (longer than 4 points a move) around the middle of "spoonLImit".
    void stirFor(double seconds, float radius = 20) {
        const int ticks = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < ticks; ++i) {
            _angle += 0.35f;
            moveTo(_centre + eng::Vec2{std::cos(_angle), std::sin(_angle)} * radius);
        }
    }
    // One move of the finger, one tick.
    void moveTo(eng::Vec2 point) {
        _finger = point;
        _driver.touchMove(0, point);
        _driver.step();
    }
    // A last move of one point, then the finger rests (no more moves) for `seconds`.
    void holdStill(double seconds) {
        moveTo(_finger + eng::Vec2{1, 0});
        _driver.step(static_cast<int>(std::lround(seconds * 60)));
    }
    void release() { _driver.touchUp(0, _finger); }
    eng::Vec2 centre() const { return _centre; }

private:
    eng::HeadlessDriver& _driver;
    eng::Vec2 _finger, _centre;
    float _angle = 0;
};
