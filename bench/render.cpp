// Culling, batching and submission of 2,000 renderers (null backend, and GL when a display is
// there), and the demo scene's frame time in a real window (Mesa's llvmpipe under Xvfb).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "DrawFrames.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/NullRenderer.h"

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// A 450 x 800 window without vsync, or nothing (the benchmark is skipped) when none opens.
std::unique_ptr<engine::SdlBackend> OpenWindow(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return nullptr;
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    std::string error;
    engine::SdlBackend::Settings settings;
    settings.vsync = false;
    auto window = engine::SdlBackend::Open(settings, error);
    if (!window) state.SkipWithError(error.c_str());
    return window;
}

// A camera looking down a field of 2,000 renderers: 6 meshes, 20 materials, spread so that
// some fall outside the view and are culled.
std::string TwoThousandRenderers() {
    const char* meshes[] = {"cube", "sphere", "capsule", "cylinder", "cone", "torus"};
    std::string json = R"({"objects": [{"id": "camera", "transform": {"position": [0, 12, -10], "rotation": [30, 0, 0]},
        "components": [{"type": "Camera", "farClipPlane": 300}]}, {"id": "sun", "transform": {"rotation": [50, -30, 0]},
        "components": [{"type": "Light"}]})";
    for (int i = 0; i < 2000; ++i) {
        const int x = i % 40 - 20, z = i / 40;
        json += R"(, {"transform": {"position": [)" + std::to_string(x * 1.5) + ", 0, " + std::to_string(z * 2.0) +
                R"(]}, "components": [{"type": "MeshRenderer", "mesh": ")" + meshes[i % 6] +
                R"(", "materials": [{"color": [)" + std::to_string((i % 20) / 20.0) + R"(, 0.5, 0.6]}]}]})";
    }
    return json + "]}";
}

void RunCulling(benchmark::State& state, engine::Runtime& runtime, engine::Renderer& backend) {
    engine::RenderSystem& system = runtime.GetSystem<engine::RenderSystem>();
    DrawFrames(state, system, backend);
    system.SetRenderer(nullptr);
}

void BM_CullBatchSubmit2000NullBackend(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    runtime.Scenes().LoadSceneFromTextNow(TwoThousandRenderers(), "bench.json");
    runtime.Frame(1.0f / 60.0f);
    testing_support::NullRenderer backend;
    RunCulling(state, runtime, backend);
}
BENCHMARK(BM_CullBatchSubmit2000NullBackend)->Unit(benchmark::kMicrosecond);

// The same frame drawn by the GL backend, including the driver's work (llvmpipe under Xvfb).
void BM_CullBatchSubmit2000Gl(benchmark::State& state) {
    auto window = OpenWindow(state);
    if (!window) return;
    {
        engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
        runtime.Scenes().LoadSceneFromTextNow(TwoThousandRenderers(), "bench.json");
        runtime.Frame(1.0f / 60.0f);
        RunCulling(state, runtime, window->Gl());
    }
}
BENCHMARK(BM_CullBatchSubmit2000Gl)->Unit(benchmark::kMicrosecond);

// Whole frames of the demo scene at 450 x 800: game frame, drawing and presenting.
void BM_DemoFrame450x800(benchmark::State& state) {
    auto window = OpenWindow(state);
    if (!window) return;
    {
        engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
        runtime.Scenes().LoadSceneNow("scenes/demo.json");
        for (int i = 0; i < 10; ++i) window->Step(runtime, 1.0f / 60.0f);
        std::vector<double> frames;
        frames.reserve(100000);
        const long long before = gAllocationCount.load();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            window->Step(runtime, 1.0f / 60.0f);
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        state.counters["allocs_per_frame"] =
            static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(state.iterations());
        std::sort(frames.begin(), frames.end());
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["draw_calls"] = window->Gl().DrawCalls();
    }
}
BENCHMARK(BM_DemoFrame450x800)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
