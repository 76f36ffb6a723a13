// --check on the shipped content with one more scene of 100,000 objects side by side (no
// nesting, no components): every file read and built, then every scene and prefab woken.
// Reports the time of one whole check.
#include <benchmark/benchmark.h>

#include "ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ContentCheck.h"
#include "engine/core/Log.h"

namespace {

void BM_CheckFlatScene(benchmark::State& state) {
    const ScratchFolder content;
    std::filesystem::copy(ELEMENT_RUN_CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
    {
        std::ofstream scene(content.Path() / "scenes" / "flat.json");
        scene << R"({"objects": [)";
        for (int i = 0; i < 100000; ++i)
            scene << (i ? ", " : "") << R"({"id": "o)" << i << R"(", "name": "Block", "transform": {"position": [)"
                  << (i % 100) * 3 << ", 0, " << (i / 100) * 3 << "]}}";
        scene << "]}";
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        const ContentCheckResult result = CheckContent(content.Path());
        if (!result.errors.empty()) state.SkipWithError(result.errors.front().c_str());
        benchmark::DoNotOptimize(result.scenes);
    }
}
BENCHMARK(BM_CheckFlatScene)->Unit(benchmark::kMillisecond);

}  // namespace
