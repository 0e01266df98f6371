// Autoplay scripts: any bytes as a script. One that reads holds only commands the runner can
// play: every time a number of seconds from zero to the language's longest, every amount and
// every place a finite number.
#include "FuzzSupport.h"

#include "engine/hosts/AutoplayScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::vector<eng::AutoplayCommand> commands;
    std::string error;
    if (!eng::parseAutoplayScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.play",
                                  commands, error))
        return 0;
    for (const eng::AutoplayCommand& c : commands) {
        bool playable = c.seconds >= 0 && c.seconds <= eng::kAutoplayMaxSeconds && std::isfinite(c.amount);
        for (const eng::AutoplayPlace& p : c.places)
            playable = playable && std::isfinite(p.offset.x) && std::isfinite(p.offset.y);
        if (!playable) {
            std::fprintf(stderr, "line %d reads as a command the runner cannot play\n", c.line);
            std::abort();
        }
    }
    return 0;
}
