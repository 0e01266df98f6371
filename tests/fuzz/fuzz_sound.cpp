// Sound files: any bytes as a sound the game plays, whose length the audio engine reads from its
// headers through libsndfile, from memory (a WAV's chunks, an MP3's ID3 tag, frames and Xing/Info
// header, any other format libsndfile knows). A length it finds is a number of seconds from zero
// up, and the memory it would take decoded is worked out from it.
#include "FuzzSupport.h"

#include "engine/audio/SoundFile.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::optional<double> seconds =
        eng::soundDataSeconds(std::string_view(reinterpret_cast<const char*>(data), size));
    if (seconds && !(*seconds >= 0)) {
        std::fprintf(stderr, "a sound of %f seconds\n", *seconds);
        std::abort();
    }
    (void)eng::decodedSoundBytes(seconds.value_or(0));
    return 0;
}
