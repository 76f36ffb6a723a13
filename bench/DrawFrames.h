#pragma once
// Include after AllocationCounter.h (which counts the allocations).
#include <benchmark/benchmark.h>

#include "engine/render/RenderSystem.h"

// Draws the render system's frame through `backend` once per benchmark iteration, after a few
// draws that let its lists grow, and sets the counters allocs_per_frame, draw_calls and visible.
// The backend stays attached, for the caller's own counters; the caller detaches it.
inline void DrawFrames(benchmark::State& state, engine::RenderSystem& system, engine::Renderer& backend) {
    system.SetRenderer(&backend);
    for (int i = 0; i < 5; ++i) system.DrawFrame();
    const long long before = gAllocationCount.load();
    for (auto _ : state) system.DrawFrame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = backend.DrawCalls();
    state.counters["visible"] = static_cast<double>(system.LastVisibleCount());
}
