// Particle descriptions: any bytes; a description that parses becomes a
// particle system that is stepped for a second of game time.
#include "FuzzSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/effects/ParticleConfig.h"
#include "engine/effects/ParticleSystem.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    mm::fuzz::quietEngine();
    auto config =
        eng::parseParticleConfig(std::string(reinterpret_cast<const char*>(data), size), "fuzz.plist");
    if (config) {
        eng::RefPtr<eng::ParticleSystem> p(eng::ParticleSystem::createWithConfig(*config));
        if (p)
            for (int i = 0; i < 60; ++i)
                p->update(1.0f / 60);
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
