// The fixed sizes screens give the common buttons of their documents: 73 x 73 nine-slice
// pictures (cap insets 15, 15, 11, 11) for the round buttons, 235 x 161 for "eat_again",
// and a content size of 235 x 161 for "title". A name the document lacks is skipped.
#pragma once

#include <string>
#include <vector>

class StudioLayer;

namespace ButtonSizes {

// The names the steps size when their documents have them.
extern const std::vector<std::string> kStepButtons;

void apply(StudioLayer* layer, const std::vector<std::string>& names = kStepButtons);

} // namespace ButtonSizes
