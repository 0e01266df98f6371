// Turns a draggable container into a pourer: dragged into its target area it
// takes its "pouring" pose from the scene timeline, waits for a tilt (or a tap)
// when it needs gravity, then pours with its picture, particles and sound and
// fires "FallThingstartFall". The step fires "FallThingfallEnd" when its own
// pouring animation is over.
#pragma once

#include "common/components/MoveHideShade.h"
#include "common/components/TouchAccleRoteComponent.h"
#include "common/components/ZoComponent.h"
#include "common/motion/FrameStatus.h"

class DragFall : public ZoComponent {
    DYN_DECLARE_CLASS(DragFall)

    static const std::string fallingAnimation; // "pouring"

    static DragFall* create();
    bool init() override;
    void onAdd() override;
    void onRemove() override;

    virtual FrameStatus* getFrameStatus() const { return _frameStatus.get(); }
    virtual void setFrameStatus(FrameStatus* status) { _frameStatus = status; }
    virtual float getMoveToTargetTime() const { return _moveToTargetTime; }
    virtual void setMoveToTargetTime(float t) { _moveToTargetTime = t; }
    virtual bool getNeedGravity() const { return _needGravity; }
    virtual void setNeedGravity(bool g) { _needGravity = g; }
    virtual bool getAutoRemoveFrameStatus() const { return _autoRemoveFrameStatus; }
    virtual void setAutoRemoveFrameStatus(bool r) { _autoRemoveFrameStatus = r; }

    void setTargetRect(const eng::Rect& rect);
    void setCheckPoint(const eng::Vec2& point);
    MoveHideShade* getMoveComponent() const { return _move.get(); }

    void pouring();
    void fallEnd();
    void showPouring();
    void hidePouring();

    // The angle truncated to whole degrees and brought into -180..180.
    static float normaliseAngle(float degrees);

protected:
    DragFall() = default;
    void dropped(OperateListner* listener);
    void moveWithGravity();
    void startPour(OperateListner* listener);
    eng::Node* restingPicture() const;

    eng::RefPtr<FrameStatus> _frameStatus;
    float _moveToTargetTime = 0.4f;
    bool _needGravity = false;
    bool _autoRemoveFrameStatus = true;
    eng::RefPtr<MoveHideShade> _move;
    eng::RefPtr<TouchAccleRoteComponent> _tilt;
    float _endAngle = 0;
};
