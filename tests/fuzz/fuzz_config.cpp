// Config files: any bytes as the file --config names, read with the executable's own flags (each
// with its check of the value), then, when it reads, applied to the game and the engine as the
// executable applies them. Every input starts from the default settings.
#include "FuzzSupport.h"

#include "app/GameOptions.h"
#include "common/settings/AppSettings.h"

#include "engine/hosts/HostOptions.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    mm::fuzz::quietEngine();
    eng::HostOptions options;
    std::string error;
    if (options.readConfig(std::string(reinterpret_cast<const char*>(data), size), "fuzz.conf", error,
                           GameOptions::flags()) &&
        GameOptions::apply(options, error))
        options.applyToEngine();
    AppSettings::reset();
    return 0;
}
