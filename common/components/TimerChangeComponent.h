// Swaps the owner's picture through a series of pictures over time: every
// delay per unit the next one fades in over the previous one; after the last
// the owner takes its image and "FrameChangeeEnd" fires.
#pragma once

#include "common/components/ZoComponent.h"

#include <string>
#include <vector>

class TimerChangeComponent : public ZoComponent {
    DYN_DECLARE_CLASS(TimerChangeComponent)

    static constexpr float kFadeTime = 0.2f;

    static TimerChangeComponent* create();

    virtual float getDelayPerUnit() const { return _delayPerUnit; }
    virtual void setDelayPerUnit(float d) { _delayPerUnit = d; }
    void onAdd() override;

    // One picture per path, in order; a path that cannot be read gives an empty picture.
    void setFrameFile(const std::vector<std::string>& paths);
    void start();
    void stop();
    int getCurrentIndex() const { return _currentIndex; }
    const std::vector<eng::RefPtr<eng::Node>>& getPictures() const { return _pictures; }

protected:
    TimerChangeComponent() = default;
    void changeFrame(float dt);
    void finishCheck();
    void placePictures();
    void dropPictures();

    float _delayPerUnit = 2.3f;
    std::vector<eng::RefPtr<eng::Node>> _pictures;
    int _currentIndex = -1;
};
