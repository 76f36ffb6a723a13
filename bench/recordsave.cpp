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
#include <benchmark/benchmark.h>

#include "ScratchFolder.h"
#include "ShippedGame.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "app/Bot.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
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
        gMainThreadFlushNanos += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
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

void BM_FramesWhileSaving(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const ScratchFolder data;
    std::vector<double> frames, unpreempted;
    frames.reserve(60 * 60 * kLevels);
    unpreempted.reserve(60 * 60 * kLevels);
    std::vector<double> winFrames;
    double saveFrameMax = 0;
    long long saves = 0, levelEnds = 0, mainFlushNanos = 0;
    {
        engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
        StartShippedGame(runtime, data.Path());
        runtime.GetSystem<Bot>().Play(Bot::Settings{});
        runtime.Frame(kFrame);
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
            for (int i = 0; i < 60 * 300; ++i) {
                const long long flushes = gFileFlushes.load();
                const rusage before = ThreadUsage();
                ended = false;
                const auto start = std::chrono::steady_clock::now();
                runtime.Frame(kFrame);
                const double micros =
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
                const rusage usage = ThreadUsage();
                // A second after the level's end, or the next level's load if that comes first.
                if (after >= 0 && (loading || --after < 0)) break;
                if (loading || settle > 0) {
                    if (!loading) --settle;
                    continue;
                }
                frames.push_back(micros);
                if (usage.ru_nivcsw == before.ru_nivcsw) unpreempted.push_back(micros);
                if (ended) {
                    winFrames.push_back(micros);
                    after = kSettleFrames;
                }
                if (gFileFlushes.load() != flushes) saveFrameMax = std::max(saveFrameMax, micros);
            }
            after = -1;
            ++levelEnds;
            saves += gFileFlushes.load() - flushesAtStart;
            mainFlushNanos += gMainThreadFlushNanos.load() - flushNanosAtStart;
        }
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames.empty() ? 0.0 : frames[frames.size() / 2];
    const double largest = frames.empty() ? 0.0 : frames.back();
    state.counters["median_frame_us"] = median;
    state.counters["max_frame_us"] = largest;
    const double unpreemptedMax = unpreempted.empty() ? 0.0 : *std::max_element(unpreempted.begin(), unpreempted.end());
    state.counters["unpreempted_max_us"] = unpreemptedMax;
    state.counters["unpreempted_max_over_median"] = median > 0 ? unpreemptedMax / median : 0.0;
    state.counters["preempted_frames"] = static_cast<double>(frames.size() - unpreempted.size());
    std::sort(winFrames.begin(), winFrames.end());
    const double winFrame = winFrames.empty() ? 0.0 : winFrames[winFrames.size() / 2];
    state.counters["win_frame_us"] = winFrame;
    state.counters["win_frame_over_median"] = median > 0 ? winFrame / median : 0.0;
    state.counters["save_frame_max_us"] = saveFrameMax;
    state.counters["save_frame_max_over_median"] = median > 0 ? saveFrameMax / median : 0.0;
    state.counters["main_flush_us_per_level"] =
        levelEnds > 0 ? static_cast<double>(mainFlushNanos) / 1e3 / static_cast<double>(levelEnds) : 0.0;
    state.counters["saves_per_level"] = levelEnds > 0 ? static_cast<double>(saves) / static_cast<double>(levelEnds) : 0.0;
}
BENCHMARK(BM_FramesWhileSaving)->Unit(benchmark::kMillisecond)->Iterations(kLevels);

}  // namespace
