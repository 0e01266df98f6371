// soundsynth RECIPE OUT.wav: renders a sound recipe (see docs/resources.md) into a WAV file.
// Errors name the recipe, the line and the reason, and exit with status 1.
#include "tools/soundsynth/Synth.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundsynth RECIPE OUT.wav\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "soundsynth: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const snd::ParseResult parsed = snd::parseRecipe(text.str());
    if (!parsed.recipe) {
        std::fprintf(stderr, "soundsynth: %s: %s\n", argv[1], parsed.error.c_str());
        return 1;
    }
    if (!snd::writeWav(argv[2], snd::render(*parsed.recipe), parsed.recipe->rate)) {
        std::fprintf(stderr, "soundsynth: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
