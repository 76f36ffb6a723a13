// Input recording: the cost and heap allocations of recording a frame of steady play, and the
// time to fingerprint the shipped content folder (done once when a recording is made or played).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "engine/assets/ContentFingerprint.h"
#include "engine/core/Runtime.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/InputRecording.h"

namespace {

// A finger held and dragged every frame, with a key pressed now and then, recorded to a file.
void BM_RecordedFrameWithDrag(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "element-run-bench-recording.rec";
    engine::Runtime runtime;
    engine::DeviceInput& input = runtime.GetSystem<engine::DeviceInput>();
    std::string error;
    auto recorder = engine::InputRecorder::Create(file, "0123456789abcdef", {{"scene", ""}}, error);
    if (!recorder) {
        state.SkipWithError(error.c_str());
        return;
    }
    input.SetRecorder(recorder.get());
    input.QueueTouch(1, engine::TouchPhase::Began, {200, 300});
    for (int i = 0; i < 10; ++i) runtime.Frame(1.0f / 60.0f);
    float x = 200;
    long frame = 0;
    const long long allocationsBefore = gAllocationCount.load();
    for (auto _ : state) {
        x += 0.37f;
        input.QueueTouch(1, engine::TouchPhase::Moved, {x, 300.25f});
        if (++frame % 30 == 0) input.PressKey(engine::KeyCode::Space);
        if (frame % 30 == 1) input.ReleaseKey(engine::KeyCode::Space);
        runtime.Frame(1.0f / 60.0f);
    }
    const long long allocations = gAllocationCount.load() - allocationsBefore;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    input.SetRecorder(nullptr);
    recorder->Finish(error);
    std::filesystem::remove(file);
}
BENCHMARK(BM_RecordedFrameWithDrag)->Unit(benchmark::kMicrosecond);

void BM_FingerprintShippedContent(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::ContentFingerprint(ELEMENT_RUN_CONTENT_DIR));
}
BENCHMARK(BM_FingerprintShippedContent)->Unit(benchmark::kMillisecond);

}  // namespace
