// What a host's input hands the game, written down for tests: every touch that reaches the
// dispatcher (its kind, finger and place), every key pressed or let go and every accelerometer
// sample. A fixture derives from it and calls listen() once the director is there.
#pragma once

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

#include <string>
#include <utility>
#include <vector>

struct InputSeen {
    struct Seen {
        char code; // b, m, e, c
        int id;
        eng::Vec2 at;
    };
    std::vector<Seen> touches;
    std::vector<std::pair<eng::KeyCode, bool>> keys;
    std::vector<eng::Acceleration> samples;

    void listen() {
        using namespace eng;
        EventDispatcher* d = Director::getInstance()->getEventDispatcher();
        auto* t = EventListenerTouchAllAtOnce::create();
        auto note = [this](char code) {
            return [this, code](const std::vector<Touch*>& ts, Event*) {
                for (Touch* touch : ts)
                    touches.push_back({code, touch->getId(), touch->getLocation()});
            };
        };
        t->onTouchesBegan = note('b');
        t->onTouchesMoved = note('m');
        t->onTouchesEnded = note('e');
        t->onTouchesCancelled = note('c');
        d->addEventListenerWithFixedPriority(t, 1);
        auto* k = EventListenerKeyboard::create();
        k->onKeyPressed = [this](KeyCode c, Event*) { keys.emplace_back(c, true); };
        k->onKeyReleased = [this](KeyCode c, Event*) { keys.emplace_back(c, false); };
        d->addEventListenerWithFixedPriority(k, 1);
        auto* a =
            EventListenerAcceleration::create([this](Acceleration* acc, Event*) { samples.push_back(*acc); });
        d->addEventListenerWithFixedPriority(a, 1);
    }
    // "b0 m0 e0 ": each touch's kind and finger.
    std::string codes() const {
        std::string s;
        for (const Seen& t : touches)
            s += t.code + std::to_string(t.id) + " ";
        return s;
    }
};
