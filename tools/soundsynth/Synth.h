// Renders a recipe to mono samples in -1..1 and writes them as a 16-bit PCM WAV file.
// Looping recipes wrap their tails to the start, so the last sample joins the first.
#pragma once

#include "tools/soundsynth/Recipe.h"

#include <string>
#include <vector>

namespace snd {

std::vector<float> render(const Recipe& recipe);
bool writeWav(const std::string& path, const std::vector<float>& samples, int rate);

} // namespace snd
