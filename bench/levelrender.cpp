// A rendered frame of the shipped game: its main scene with level 3 loaded and the good bot a few
// seconds into the run, drawn through the null backend. Measures the render system's own work
// (culling, batching, submission; the frame's state does not change between draws) with its
// draw calls (by kind), instances and allocations per draw. Then the vertex work of levels 1, 6
// and 12 played by the good bot at 1080 x 2340: the mesh indices drawn a frame, which bound the
// frame on a CPU rasteriser.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "AllocationCounter.h"
#include "DrawFrames.h"
#include "ScratchFolder.h"
#include "ShippedGame.h"

#include "app/Bot.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "game/GameC.h"
#include "tests/support/NullRenderer.h"

namespace {

// The null backend, with its draw calls told apart by kind.
class CountingRenderer : public testing_support::NullRenderer {
public:
    void BeginFrame(int width, int height) override {
        NullRenderer::BeginFrame(width, height);
        opaque = transparent = particles = worldUi = ui = 0;
    }
    void DrawMesh(const engine::Mesh& mesh, const engine::SubMesh& subMesh, const engine::MeshInstance* instances,
                  size_t count, bool isTransparent) override {
        NullRenderer::DrawMesh(mesh, subMesh, instances, count, isTransparent);
        ++(isTransparent ? transparent : opaque);
    }
    void DrawParticles(const engine::ParticleInstance* instances, size_t count) override {
        NullRenderer::DrawParticles(instances, count);
        ++particles;
    }
    void DrawWorldOverlay(const engine::WorldOverlayVertex* vertices, size_t count,
                          const engine::OverlayTexture& texture) override {
        NullRenderer::DrawWorldOverlay(vertices, count, texture);
        ++worldUi;
    }
    void DrawOverlay(const engine::OverlayVertex* vertices, size_t count,
                     const engine::OverlayTexture& texture) override {
        NullRenderer::DrawOverlay(vertices, count, texture);
        ++ui;
    }
    int opaque = 0, transparent = 0, particles = 0, worldUi = 0, ui = 0;
};

constexpr float kFrame = 1.0f / 60.0f;

void BM_Level3RenderNullBackend(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const ScratchFolder data;
    {
        engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
        StartShippedGame(runtime, data.Path());
        int level = 0;
        runtime.Frame(kFrame);
        GameC::Instance()->OnLevelLoaded.Subscribe([&](int number) { level = number; });
        while (level == 0) runtime.Frame(kFrame);
        // Levels 1 and 2 are passed over; the bot then plays level 3 for four seconds.
        while (level < 3) {
            GameC::Instance()->NextLevel();
            const int from = level;
            while (level == from) runtime.Frame(kFrame);
        }
        Bot::Settings settings;
        runtime.GetSystem<Bot>().Play(settings);
        for (int i = 0; i < 60 * 5; ++i) runtime.Frame(kFrame);

        engine::RenderSystem& system = runtime.GetSystem<engine::RenderSystem>();
        CountingRenderer backend;
        DrawFrames(state, system, backend);
        state.counters["opaque_draws"] = backend.opaque;
        state.counters["transparent_draws"] = backend.transparent;
        state.counters["particle_draws"] = backend.particles;
        state.counters["world_ui_draws"] = backend.worldUi;
        state.counters["ui_draws"] = backend.ui;
        state.counters["instances"] = static_cast<double>(backend.Instances());
        state.counters["renderers"] = static_cast<double>(system.RendererCount());
        state.counters["level"] = level;
        system.SetRenderer(nullptr);
    }
}
BENCHMARK(BM_Level3RenderNullBackend)->Unit(benchmark::kMicrosecond);

// Counts the mesh indices drawn (per copy) in each frame.
class IndexCounter : public testing_support::NullRenderer {
public:
    void DrawMesh(const engine::Mesh& mesh, const engine::SubMesh& subMesh, const engine::MeshInstance* instances,
                  size_t count, bool isTransparent) override {
        NullRenderer::DrawMesh(mesh, subMesh, instances, count, isTransparent);
        frame += static_cast<double>(subMesh.indexCount) * static_cast<double>(count);
    }
    void EndFrame() override {
        frames.push_back(frame);
        frame = 0;
    }
    double frame = 0;
    std::vector<double> frames;
};

// Level N (state.range(0)) from its first frame, 600 frames of the good bot at 1080 x 2340: the
// median and largest indices a frame and the largest average over 30 frames in a row.
void BM_LevelVertexWork(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const ScratchFolder data;
    const auto wanted = static_cast<int>(state.range(0));
    for (auto _ : state) {
        engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
        engine::Screen::SetSize(1080, 2340);
        StartShippedGame(runtime, data.Path());
        int level = 0;
        runtime.Frame(kFrame);
        GameC::Instance()->OnLevelLoaded.Subscribe([&](int number) { level = number; });
        // The bot starts as the level it plays appears.
        const Bot::Settings settings;
        if (wanted == 1) runtime.GetSystem<Bot>().Play(settings);
        while (level == 0) runtime.Frame(kFrame);
        while (level < wanted) {
            if (level == wanted - 1) runtime.GetSystem<Bot>().Play(settings);
            GameC::Instance()->NextLevel();
            const int from = level;
            while (level == from) runtime.Frame(kFrame);
        }
        engine::RenderSystem& system = runtime.GetSystem<engine::RenderSystem>();
        IndexCounter backend;
        system.SetRenderer(&backend);
        for (int i = 0; i < 600; ++i) runtime.Frame(kFrame);
        system.SetRenderer(nullptr);
        std::vector<double> sorted = backend.frames;
        std::sort(sorted.begin(), sorted.end());
        double window = 0, worstWindow = 0;
        for (size_t i = 0; i < backend.frames.size(); ++i) {
            window += backend.frames[i] - (i >= 30 ? backend.frames[i - 30] : 0);
            if (i >= 29) worstWindow = std::max(worstWindow, window / 30);
        }
        state.counters["median_indices"] = sorted[sorted.size() / 2];
        state.counters["max_indices"] = sorted.back();
        state.counters["worst30_indices"] = worstWindow;
        state.counters["level"] = level;
    }
}
BENCHMARK(BM_LevelVertexWork)->Arg(1)->Arg(6)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
