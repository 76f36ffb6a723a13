// The main of every benchmark program: sets up the platform as the game does, registers the
// modules the program links, then runs its benchmarks.
#include <benchmark/benchmark.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ProgramModules.h"
#include "engine/platform/PlatformSetUp.h"

int main(int argc, char** argv) {
    engine::StartPlatform();
    RegisterProgramModules(engine::ComponentRegistry::Instance());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
