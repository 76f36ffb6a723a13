// Record saves during play on a real disk: the good bot plays levels headless at a fixed 1/60 s
// frame, its saved data in a fresh folder under the system's temporary folder (a disk on the
// machines this runs on, where every save flushes the file and its folder).
//
// BM_FramesWhileSaving: the wall time of every frame from a second after a level has loaded to a
// second after its end (the win screen), over several levels: their median and their largest;
// the largest of the frames the system did not preempt (a shared machine hands the processor to
// other programs for milliseconds at a time), against the median; the frame of the win (which
// saves it) and the largest frame in which a save reached the disk (whichever thread wrote it),
// against the median; the saves per level, and the main thread's time per level in flushes to
// the disk. A level saves at its start (during its load, left out: a load is a long frame of its
// own) and at its win, and the record's changes in play after a cool-down.
//
// BM_DrawnFramesWhileSaving: the same in a window, every frame drawn and presented (run it under
// xvfb-run: Mesa's llvmpipe draws on the processor, as a weak phone's GPU would take its time),
// so the median is a whole frame's cost; it also counts the frames over twice the median and
// lists them, with what happened in them, on the error stream.
#include <benchmark/benchmark.h>

#include "ScratchFolder.h"
#include "ShippedGame.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "app/Bot.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlBackend.h"
#include "game/GameC.h"

namespace {
// Flushes of files (not folders) so far: one per save.
std::atomic<long long> gFileFlushes{0};
// The wall time the main thread has spent in flushes (of files and folders).
std::atomic<long long> gMainThreadFlushNanos{0};
const pthread_t gMainThread = ::pthread_self();
}  // namespace

// Stands in for the C library's fsync in this program, to count the saves and time the main
// thread's flushes.
extern "C" int fsync(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode)) ++gFileFlushes;
    using Fsync = int (*)(int);
    static Fsync real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    const auto start = std::chrono::steady_clock::now();
    const int result = real(fd);
    if (::pthread_equal(::pthread_self(), gMainThread))
        gMainThreadFlushNanos +=
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    return result;
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSettleFrames = 60;  // frames after a level has loaded still counted as its load
constexpr int kLevels = 4;

rusage ThreadUsage() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage;
}

// A frame of the measured stretch of a level, with what happened in it.
struct Frame {
    double micros;
    int level;       // rounds played before this one
    int index;       // frames since the measured stretch of its level began
    bool preempted;  // the system handed the processor to another program during it
    bool win;        // the frame of the level's end
    bool save;       // a save reached the disk during it
};

// Plays kLevels levels with the good bot (one per benchmark iteration), each frame run by
// `step`, and sets the counters described at the top. With `listOver` > 0 the frames over
// `listOver` times the median are printed, with what happened in them.
template <class Step>
void PlayLevels(benchmark::State& state, Step step, const std::filesystem::path& data, double listOver) {
    std::vector<Frame> frames;
    frames.reserve(60 * 60 * kLevels);
    long long saves = 0, levelEnds = 0, mainFlushNanos = 0;
    {
        engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
        StartShippedGame(runtime, data);
        runtime.GetSystem<Bot>().Play(Bot::Settings{});
        step(runtime);
        GameC* game = GameC::Instance();
        bool loading = true;
        int settle = 0, after = -1;
        game->OnLevelStartLoading.Subscribe([&](int) { loading = true; });
        game->OnLevelLoaded.Subscribe([&](int) {
            loading = false;
            settle = kSettleFrames;
        });
        bool ended = false;
        game->OnLevelEnd.Subscribe([&](bool) { ended = true; });
        for (auto _ : state) {
            // Each round: the next level played to a second after its end.
            const long long flushesAtStart = gFileFlushes.load();
            const long long flushNanosAtStart = gMainThreadFlushNanos.load();
            int index = 0;
            for (int i = 0; i < 60 * 300; ++i) {
                const long long flushes = gFileFlushes.load();
                const rusage before = ThreadUsage();
                ended = false;
                const auto start = std::chrono::steady_clock::now();
                step(runtime);
                const double micros =
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
                const rusage usage = ThreadUsage();
                // A second after the level's end, or the next level's load if that comes first.
                if (after >= 0 && (loading || --after < 0)) break;
                if (loading || settle > 0) {
                    if (!loading) --settle;
                    continue;
                }
                frames.push_back({micros, static_cast<int>(levelEnds), index++, usage.ru_nivcsw != before.ru_nivcsw,
                                  ended, gFileFlushes.load() != flushes});
                if (ended) after = kSettleFrames;
            }
            after = -1;
            ++levelEnds;
            saves += gFileFlushes.load() - flushesAtStart;
            mainFlushNanos += gMainThreadFlushNanos.load() - flushNanosAtStart;
        }
    }

    std::vector<double> sorted;
    sorted.reserve(frames.size());
    double unpreemptedMax = 0, winFrame = 0, saveFrameMax = 0;
    std::vector<double> winFrames;
    for (const Frame& f : frames) {
        sorted.push_back(f.micros);
        if (!f.preempted) unpreemptedMax = std::max(unpreemptedMax, f.micros);
        if (f.win) winFrames.push_back(f.micros);
        if (f.save) saveFrameMax = std::max(saveFrameMax, f.micros);
    }
    std::sort(sorted.begin(), sorted.end());
    std::sort(winFrames.begin(), winFrames.end());
    const double median = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    if (!winFrames.empty()) winFrame = winFrames[winFrames.size() / 2];
    auto over = [&](double micros) { return median > 0 ? micros / median : 0.0; };
    state.counters["median_frame_us"] = median;
    state.counters["max_frame_us"] = sorted.empty() ? 0.0 : sorted.back();
    state.counters["max_over_median"] = over(sorted.empty() ? 0.0 : sorted.back());
    state.counters["unpreempted_max_us"] = unpreemptedMax;
    state.counters["unpreempted_max_over_median"] = over(unpreemptedMax);
    state.counters["preempted_frames"] =
        static_cast<double>(std::count_if(frames.begin(), frames.end(), [](const Frame& f) { return f.preempted; }));
    state.counters["frames_over_2x"] = static_cast<double>(
        std::count_if(frames.begin(), frames.end(), [&](const Frame& f) { return f.micros > 2 * median; }));
    state.counters["win_frame_us"] = winFrame;
    state.counters["win_frame_over_median"] = over(winFrame);
    state.counters["save_frame_max_us"] = saveFrameMax;
    state.counters["save_frame_max_over_median"] = over(saveFrameMax);
    state.counters["main_flush_us_per_level"] =
        levelEnds > 0 ? static_cast<double>(mainFlushNanos) / 1e3 / static_cast<double>(levelEnds) : 0.0;
    state.counters["saves_per_level"] =
        levelEnds > 0 ? static_cast<double>(saves) / static_cast<double>(levelEnds) : 0.0;
    if (listOver > 0)
        for (const Frame& f : frames)
            if (f.micros > listOver * median)
                std::fprintf(stderr, "  level round %d, frame %d: %.0f us (%.1fx the median)%s%s%s\n", f.level, f.index,
                             f.micros, f.micros / median, f.win ? ", the win" : "", f.save ? ", a save" : "",
                             f.preempted ? ", preempted" : "");
}

void BM_FramesWhileSaving(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const ScratchFolder data;
    PlayLevels(
        state, [](engine::Runtime& runtime) { runtime.Frame(kFrame); }, data.Path(), 0.0);
}
BENCHMARK(BM_FramesWhileSaving)->Unit(benchmark::kMillisecond)->Iterations(kLevels);

// The same levels in a 450 x 800 window without vsync (Mesa's llvmpipe under Xvfb), every frame
// drawn and presented; the frames over twice the median are listed on the error stream.
void BM_DrawnFramesWhileSaving(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    std::string error;
    engine::SdlBackend::Settings settings;
    settings.vsync = false;
    auto window = engine::SdlBackend::Open(settings, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    const ScratchFolder data;
    PlayLevels(
        state, [&](engine::Runtime& runtime) { window->Step(runtime, kFrame); }, data.Path(), 2.0);
}
BENCHMARK(BM_DrawnFramesWhileSaving)->Unit(benchmark::kMillisecond)->Iterations(kLevels);

}  // namespace
