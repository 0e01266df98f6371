// Rotates its owner with the tilt of the device, between a start angle (the
// owner's rotation when the first sample arrives) and an end angle, and reports
// reaching the end ("ACCLE_ROTE_END"), going back from it ("ACCLE_ROTE_BACK")
// or anything else ("ACCLE_ROTE_NULL").
#pragma once

#include "common/components/AccleComponent.h"

#include <string>

class AccleRoteComponent : public AccleComponent {
    DYN_DECLARE_CLASS(AccleRoteComponent)

    // The start rotation before it has been read from the owner.
    static constexpr float kUnread = -1e10f;

    static AccleRoteComponent* create();
    bool init() override;

    virtual float getOriginalRote() const { return _originalRote; }
    virtual void setOriginalRote(float r) { _originalRote = r; }
    virtual float getEndRote() const { return _endRote; }
    virtual void setEndRote(float r) { _endRote = r; }
    virtual float getBackThreshold() const { return _backThreshold; }
    virtual void setBackThreshold(float t) { _backThreshold = t; }
    virtual void dispatcherRote(float rotation);
    void dispatcherAccelEvent(eng::Acceleration* acceleration, eng::Event* event) override;

    int getDirection() const { return _direction; }
    const std::string& getLastEvent() const { return _lastEvent; }

protected:
    AccleRoteComponent() = default;
    float _originalRote = kUnread;
    float _endRote = -55;
    float _backThreshold = 5;
    int _direction = 1;
    std::string _lastEvent = ACCLE_ROTE_BACK;
};
