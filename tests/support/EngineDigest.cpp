// Prints the engine digest, scene by scene. The test script runs it from the
// build whose loops take the CPU's AVX versions and from the portable build and
// compares: every version of the loops must give the same numbers bit for bit.
#include "support/EngineDigest.h"

#include <cstdio>

int main()
{
    std::uint64_t total = 1469598103934665603ull;
    for (const auto& scene : vqx::dsp::digest::runScenes())
    {
        std::printf ("%s: %016llx\n", scene.name.c_str(), static_cast<unsigned long long> (scene.hash));
        total = total * 31 + scene.hash;
    }
    std::printf ("all: %016llx\n", static_cast<unsigned long long> (total));
    return 0;
}
