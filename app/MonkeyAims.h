// The moves a player would make on the screen that is on now, for the monkey's aimed events
// (eng::MonkeyGesture). They are read off the game's own interactive pieces in the running scene,
// so a screen built from them is played on without a word about it here:
//   - a drag (TouchMoveComponent and its kinds): its node carried so that its check point lands
//     in one of its targets, or stirred round inside one, or a short stroke from where it is (a
//     scoop); a drag with no target goes anywhere on the screen;
//   - a touch (TouchNodeComponent): tapped, held still, or rubbed;
//   - a tilt (AccleComponent and its kinds): the device tilted one way or the other for a while;
//   - a widget that takes touches (buttons, check boxes): tapped, but for the buttons every
//     screen shares (home, more games: ways out that the plain taps find); a slider slid across;
//   - an item of a strip (EventSprite): tapped; one dragged out of it (MoveSprite) also carried
//     onto its place;
//   - a food that is bitten (EatSprite): tapped anywhere on it, or held.
// Only what is shown, switched on and on screen counts; nothing while the screens change.
#pragma once

#include "engine/hosts/Monkey.h"

#include <random>
#include <vector>

namespace eng {
class Scene;
}

namespace MonkeyAims {

std::vector<eng::MonkeyGesture> offered(eng::Scene* scene, std::mt19937_64& random);
// The same for the running scene.
std::vector<eng::MonkeyGesture> offeredNow(std::mt19937_64& random);

} // namespace MonkeyAims
