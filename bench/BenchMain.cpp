// The main of every benchmark program: registers the modules the program links, then runs its
// benchmarks.
#include <benchmark/benchmark.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ProgramModules.h"

int main(int argc, char** argv) {
    RegisterProgramModules(engine::ComponentRegistry::Instance());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
