#include "common/components/DragFall.h"

#include "engine/actions/Actions.h"
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>

DYN_IMPLEMENT_CLASS(DragFall)

const std::string DragFall::fallingAnimation = "pouring";

namespace {
const std::string kPourEndAnimation = "pourEnd";
constexpr float kMaxTilt = 55.0f;
} // namespace

DragFall* DragFall::create() {
    return dynCreateWithInit<DragFall>();
}

bool DragFall::init() {
    if (!ZoComponent::init()) return false;
    _move = MoveHideShade::create();
    if (!_move) return false;
    _move->setMoveType(MOVE_TO_TARGET);
    addComponent(_move);
    addListners(FallThingfallEnd, [this](ZoComponent*, OperateListner*) { fallEnd(); });
    _move->addListners(ComponentTouchMove, [this](ZoComponent*, OperateListner* l) { dropped(l); });
    return true;
}

void DragFall::onAdd() {
    ZoComponent::onAdd();
    eng::Node* owner = getOwner();
    if (!_frameStatus) _frameStatus = FrameStatus::create(owner->getName());
    // A node that left its scene must not be driven by that scene's timeline any more.
    owner->setOnExitCallback([this] {
        if (_autoRemoveFrameStatus && _frameStatus) _frameStatus->remove();
    });
}

void DragFall::onRemove() {
    // The exit hook points at this component.
    if (eng::Node* owner = getOwner()) owner->setOnExitCallback(nullptr);
    ZoComponent::onRemove();
}

void DragFall::setTargetRect(const eng::Rect& rect) {
    _move->setTarget(ZoRect::create(rect));
}

void DragFall::setCheckPoint(const eng::Vec2& point) {
    _move->setCheckPoint(point);
}

float DragFall::normaliseAngle(float degrees) {
    float a = static_cast<float>(static_cast<int>(degrees) % 360);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

void DragFall::dropped(OperateListner* listener) {
    if (!_move->checkInlimit()) return;
    _move->setEnabled(false);
    listener->setEnable(false);
    eng::Node* owner = getOwner();
    owner->stopAllActions();
    if (_needGravity) {
        moveWithGravity();
        return;
    }
    std::vector<eng::FiniteTimeAction*> steps;
    if (_frameStatus)
        if (eng::FiniteTimeAction* pose = _frameStatus->createAction(_moveToTargetTime, fallingAnimation))
            steps.push_back(pose);
    steps.push_back(eng::CallFunc::create([this] { pouring(); }));
    owner->runAction(eng::Sequence::create(steps));
}

void DragFall::moveWithGravity() {
    eng::Node* owner = getOwner();
    std::vector<eng::FiniteTimeAction*> steps;
    float end = owner->getRotation();
    if (_frameStatus) {
        for (const FrameStatus::Frame& f : _frameStatus->searchFrame(fallingAnimation)) {
            const eng::Vec2& v = f.frame.vec;
            switch (f.property) {
            case eng::doc::TrackProperty::Position:
                steps.push_back(eng::MoveTo::create(_moveToTargetTime, v));
                break;
            case eng::doc::TrackProperty::Rotation:
                end = f.frame.number;
                break;
            case eng::doc::TrackProperty::Scale:
                steps.push_back(eng::ScaleTo::create(_moveToTargetTime, v.x, v.y));
                break;
            case eng::doc::TrackProperty::Skew:
                if (std::fabs(v.x - v.y) < 1.0f)
                    end = v.x;
                else
                    steps.push_back(eng::SkewTo::create(_moveToTargetTime, v.x, v.y));
                break;
            default:
                break;
            }
        }
    }
    _endAngle = normaliseAngle(end);
    _tilt = TouchAccleRoteComponent::create();
    _tilt->setEndRote(std::clamp(_endAngle, -kMaxTilt, kMaxTilt));
    addComponent(_tilt);
    _tilt->setEnabled(false);
    steps.push_back(eng::CallFunc::create([this] {
        _tilt->setEnabled(true);
        _tilt->addListners(ACCLE_ROTE_END, [this](ZoComponent*, OperateListner* l) { startPour(l); });
    }));
    owner->runAction(eng::Sequence::create(steps));
}

void DragFall::startPour(OperateListner* listener) {
    listener->setEnable(false);
    _tilt->setEnabled(false);
    _tilt->setEndRote(0);
    eng::Node* owner = getOwner();
    eng::FiniteTimeAction* pourEnd =
        _frameStatus ? _frameStatus->createAction(1.0f, kPourEndAnimation) : nullptr;
    if (pourEnd) {
        owner->runAction(eng::Sequence::create(
            {eng::CallFunc::create([this] { pouring(); }), pourEnd,
             eng::Spawn::create({eng::Sequence::create({eng::MoveBy::create(1.0f, {-30, 0}),
                                                        eng::MoveBy::create(1.0f, {40, 0})}),
                                 eng::RotateBy::create(2.0f, -10)})}));
    } else {
        owner->runAction(eng::Sequence::create(
            {eng::RotateTo::create(0.6f, _endAngle), eng::CallFunc::create([this] { pouring(); })}));
    }
}

eng::Node* DragFall::restingPicture() const {
    eng::Node* owner = getOwner();
    if (eng::Node* n = owner->getChildByName("noshade")) return n;
    if (eng::Node* n = owner->getChildByName("moving")) return n;
    owner->setCascadeOpacityEnabled(false);
    return owner;
}

void DragFall::showPouring() {
    eng::Node* owner = getOwner();
    if (!owner) return;
    eng::Node* pour = owner->getChildByName("pouring");
    if (!pour) return;
    restingPicture()->setOpacity(0);
    pour->setOpacity(255);
}

void DragFall::hidePouring() {
    eng::Node* owner = getOwner();
    if (!owner) return;
    eng::Node* pour = owner->getChildByName("pouring");
    if (!pour) return;
    restingPicture()->setOpacity(255);
    pour->setOpacity(0);
}

void DragFall::pouring() {
    eng::Node* owner = getOwner();
    if (!owner) return;
    showPouring();
    if (eng::Node* inner = owner->getChildByName("inner"))
        inner->runAction(eng::ScaleTo::create(1.0f, 0.7f, 0.5f));
    playSound();
    if (auto* particle = dynamic_cast<eng::ParticleSystem*>(owner->getChildByName("particle")))
        if (!particle->isActive()) particle->resetSystem();
    dispatcherEvent(FallThingstartFall);
}

void DragFall::fallEnd() {
    eng::Node* owner = getOwner();
    if (owner)
        if (auto* particle = dynamic_cast<eng::ParticleSystem*>(owner->getChildByName("particle")))
            if (particle->isActive()) particle->stopSystem();
    stopSound();
}
