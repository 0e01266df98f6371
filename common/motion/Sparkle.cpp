/*
 * Gives success feedback in two independent parts, a burst and a pulse.
 */
#include "common/motion/Sparkle.h"

#include "common/motion/SoundPlayer.h"

#include "engine/actions/Actions.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/Node.h"

using namespace eng;

void Sparkle::burst(Node* layer, Vec2 world) {
    SoundPlayer::getInstance()->playEffect(kSound);
    // Without a layer the sound still plays.
    if (!layer) return;
    if (ParticleSystem* sparkle = ParticleSystem::create(kParticle)) {
        sparkle->setAutoRemoveOnFinish(true);
        sparkle->setPosition(layer->convertToNodeSpace(world));
        layer->addChild(sparkle);
    }
}

FiniteTimeAction* Sparkle::pulse(Node* node, float factor, float seconds) {
    // Read when the action is built, so build it while the node is at rest: scale 0.5 with factor
    // 1.2 goes to 0.6 and back.
    const float s = node->getScale();
    return Sequence::create(ScaleTo::create(seconds / 2, s * factor), ScaleTo::create(seconds / 2, s));
}
