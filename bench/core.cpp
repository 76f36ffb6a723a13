// Frame cost per component update, scene load time, and steady-frame allocations.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace {

// Each hook does one multiply and one add, so the frame benchmark mostly measures the cost of
// reaching the hooks. velocity is not listed in ENGINE_FIELDS; the scene file written below sets
// just speed and angle.
class Spinner : public engine::Component {
public:
    float speed = 1.0f;
    float angle = 0.0f;
    float velocity = 0.0f;
    void Update() override { angle += speed * engine::Time::DeltaTime(); }
    void FixedUpdate() override { velocity += 0.5f * engine::Time::DeltaTime(); }
    ENGINE_FIELDS(Spinner, speed, angle)
};
ENGINE_REGISTER_COMPONENT(Spinner);

// 10,000 objects, each with one component that has a frame update and a physics-step update.
// A 0.02 s frame runs exactly one physics step, so each frame makes 20,000 hook calls.
void BM_FrameOver10000Components(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Scene& scene = runtime.Scenes().LoadSceneFromTextNow(R"({"objects": []})", "bench.json");
    for (int i = 0; i < 10000; ++i) scene.CreateObject("spinner")->AddComponent<Spinner>();
    // These frames run before the allocation count is read, so what the first frames allocate
    // stays out of allocs_per_frame.
    for (int i = 0; i < 10; ++i) runtime.Frame(0.02f);  // starts, warm-up
    long long allocationsBefore = gAllocationCount.load();
    for (auto _ : state) runtime.Frame(0.02f);
    long long allocations = gAllocationCount.load() - allocationsBefore;
    // The inverted rate is elapsed time divided by iterations * 20000, in seconds per hook call: a
    // 100 us frame gives 5e-9, printed as 5n. The 20000 must follow the object count and the one
    // physics step per frame.
    state.counters["ns_per_update"] = benchmark::Counter(static_cast<double>(state.iterations()) * 20000.0,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameOver10000Components)->Unit(benchmark::kMicrosecond);

// Returns the content root, with the scene under scenes/. The folder has a fixed name and stays
// after the run; the next run overwrites the file. The stream closes on return, before the runtime
// reads it.
std::filesystem::path WriteThousandObjectScene() {
    auto dir = std::filesystem::temp_directory_path() / "element-run-bench-core";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream out(dir / "scenes" / "big.json");
    out << R"({"objects": [)";
    for (int i = 0; i < 1000; ++i) {
        if (i) out << ",";
        out << R"({"id": "o)" << i << R"(", "name": "Object )" << i << '"';
        // Multiples of ten are roots and the nine after each are its children: object 37 gets
        // parent o30, which is already written.
        if (i % 10) out << R"(, "parent": "o)" << (i / 10) * 10 << '"';
        out << R"(, "transform": {"position": [)" << i << R"(, 0, 1], "rotation": [0, 90, 0], "scale": [1, 1, 1]})";
        out << R"(, "components": [{"type": "Spinner", "speed": 2.5, "angle": 0}]})";
    }
    out << "]}";
    return dir;
}

void BM_Load1000ObjectSceneFromFile(benchmark::State& state) {
    auto dir = WriteThousandObjectScene();
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Runtime runtime(dir);
    for (auto _ : state) {
        engine::Scene& scene = runtime.Scenes().LoadSceneNow("scenes/big.json", engine::LoadSceneMode::Single);
        benchmark::DoNotOptimize(&scene);
    }
    // Must match the loop count in WriteThousandObjectScene.
    state.counters["objects"] = 1000;
}
BENCHMARK(BM_Load1000ObjectSceneFromFile)->Unit(benchmark::kMillisecond);

}  // namespace
