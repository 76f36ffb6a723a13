// A rendered frame of the shipped game: its main scene with level 3 loaded and the good bot a few
// seconds into the run, drawn through the null backend. Measures the render system's own work
// (culling, batching, submission; the frame's state does not change between draws) with its
// draw calls (by kind), instances and allocations per draw.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "DrawFrames.h"
#include "ScratchFolder.h"
#include "ShippedGame.h"

#include "app/Bot.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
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

}  // namespace
