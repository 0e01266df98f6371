// What must stay true of the game whatever the player does, as checks the monkey (and autoplay)
// ask after every event: an empty answer is sound, anything else says what went wrong.
//   - no screen looked up a node its document does not have (NodeLookups);
//   - no resource was asked for that the game does not have, unless the game said it may be
//     missing (FileUtils::allowMissing: a picture it writes itself later);
//   - the food records stay valid (a module that exists, colour indexes within the five);
//   - the hand-over picture, whenever it is there, is a whole picture (never half written), and
//     so is every photo the camera keeps in the album during the run (what was there before is
//     not the game's to answer for, and is not read);
//   - no looped sound of a screen keeps playing once the next screen is on;
//   - the hand and the hints of the screen on screen lie inside the visible frame whenever they
//     show (watched every tick, since they move between events).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace GameChecks {

using Check = std::function<std::string()>;

Check nodeLookups();
Check missingResources();
Check foodRecords();
Check handOverPicture();
Check albumPhotos();
Check soundLoops();
Check promptsInFrame();

// What of the hand and the hints of `scene`'s screens lies outside the visible frame now, said for
// a player ("" when every one that shows is inside); a transition's scenes are not looked at.
std::string promptsOutOfFrame(eng::Scene* scene);

// All of the above.
std::vector<Check> all();

} // namespace GameChecks
