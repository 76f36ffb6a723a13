// Particle simulation: 20 systems of 200 particles each, time and allocations per frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cstdlib>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace {

// Every system keeps its pool full: 400 births a second of particles living 0.5 to 1 s, on a
// cone, with gravity, colour and size over lifetime; half simulate in world space.
std::string SceneText() {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 20; ++i) {
        if (i) text += ",";
        text += R"({"id": "fx)" + std::to_string(i) + R"(", "name": "Fx", "transform": {"position": [)" +
                std::to_string(i) + R"(, 0, 0]}, "components": [{"type": "ParticleSystem", "maxParticles": 200,
            "rateOverTime": 400, "startLifetime": [0.5, 1], "startSpeed": [2, 4], "startSize": [0.1, 0.3],
            "startColor": {"random": ["#FF8000", "#FFE000"]}, "gravityModifier": 0.5, "shape": "Cone",
            "simulationSpace": ")" +
                std::string(i % 2 ? "World" : "Local") + R"(",
            "bursts": [{"time": 0, "count": 50}],
            "colorOverLifetime": {"colors": [["#FFFFFF", 0], ["#FF0000", 1]], "alphas": [[1, 0], [0, 1]]},
            "sizeOverLifetime": {"linear": [0, 1, 1, 0]}}]})";
    }
    return text + "]}";
}

void BM_Simulate20SystemsOf200Particles(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::Runtime runtime;
    engine::Scene& scene = runtime.Scenes().LoadSceneFromTextNow(SceneText(), "bench.json");
    for (int i = 0; i < 120; ++i) runtime.Frame(1.0f / 60);  // fill the pools
    long long allocationsBefore = gAllocationCount.load();
    long long particles = 0;
    for (auto _ : state) {
        runtime.Frame(1.0f / 60);
        for (size_t i = 0; i < scene.RootCount(); ++i)
            particles += scene.Root(i).GetComponent<engine::ParticleSystem>()->ParticleCount();
    }
    state.counters["particles"] = static_cast<double>(particles) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocationCount.load() - allocationsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Simulate20SystemsOf200Particles)->Unit(benchmark::kMicrosecond);

}  // namespace
