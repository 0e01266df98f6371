// The screens the game can be opened at instead of the loading screen (--start CLASS): the loading
// and home screens, every step of the foods' flows (StepFlow) and every screen registered by name.
// What the screens before it would have handed over is set to plausible values first: the shared
// home, more-games and back-key handlers, the records' defaults, the hand-over picture's sample its
// flow names, and for a step pushed over the one before it, a scene of that step below it.
#pragma once

#include "common/frame/HandOverPicture.h"

#include <string>
#include <vector>

namespace StartScreens {

// Every name that can be started, in name order.
std::vector<std::string> names();
bool isKnown(const std::string& className);
// The picture the steps hand on, in the writable folder.
inline constexpr const char* kHandOverPicture = HandOverPicture::kName;
// The sample of the hand-over picture a screen reading it gets when started directly (a resource
// of its food), or nullptr for a screen that reads none.
const char* handOverSample(const std::string& className);
// Puts that sample in the writable folder as the hand-over picture; false when the screen reads
// none or the sample cannot be copied.
bool putHandOverSample(const std::string& className);
// Prepares the hand-over and runs the screen's scene as the first scene; false for an unknown name.
bool run(const std::string& className);

} // namespace StartScreens
