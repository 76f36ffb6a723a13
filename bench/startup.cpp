// Start-up and resident memory of the windowed game against a bare SDL window, each a whole
// process run by this program (they need a display: bench.sh gives one under xvfb).
//
// The bare window is this program run with --bare-window: SDL's video, a 450x800 window with the
// game's OpenGL 3.3 core context, one clear, one swap, then exit. The game is the element-run
// program built beside this one.
//
// BM_BareWindowFirstFrame / BM_GameFirstFrame: from the process's start to its line saying the
// first frame is drawn (read from its standard error; the bare window prints it after its swap),
// each round a new process; `peak_rss_mb` is the largest resident memory of the last one.
// BM_BareWindowMemory / BM_GameLevel12Memory: the peak resident memory of the bare window and of
// the game playing level 12 with the good bot for 600 frames at 450x800; the game's `over_bare_mb`
// is its peak less that of a bare window run right after it (the target: at most 40).
#include <benchmark/benchmark.h>

#include "ScratchFolder.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/render/GlApi.h"

extern char** environ;

namespace {

constexpr const char* kFirstFrameLine = "first frame drawn";

int RunBareWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    std::fprintf(stderr, "%s\n", kFirstFrameLine);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

std::filesystem::path ThisProgram() { return std::filesystem::read_symlink("/proc/self/exe"); }

struct ProcessRun {
    bool ok = false;
    double secondsToFirstFrame = 0;
    double peakRssMb = 0;
};

// Runs `args` (the program first) with its standard error read here: the time to the first line
// holding kFirstFrameLine (when `timeFirstFrame`), and the process's peak resident memory.
ProcessRun Run(const std::vector<std::string>& args, bool timeFirstFrame) {
    ProcessRun result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return result;
    }
    std::string text;
    bool seen = !timeFirstFrame;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
        if (!seen && text.find(kFirstFrameLine) != std::string::npos) {
            seen = true;
            result.secondsToFirstFrame =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return result;
    result.ok = seen && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return result;
}

bool HaveDisplay(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    state.SkipWithError("no display (DISPLAY is unset)");
    return false;
}

std::vector<std::string> GameArgs(const ScratchFolder& data) {
    const std::filesystem::path game = ThisProgram().parent_path() / "element-run";
    return {game.string(),        "--window",  "450x800",
            "--frames",           "1",         "--data-dir",
            data.Path().string(), "--content", ELEMENT_RUN_CONTENT_DIR};
}

void TimeProcess(benchmark::State& state, const std::vector<std::string>& args) {
    ProcessRun last;
    for (auto _ : state) {
        last = Run(args, true);
        if (!last.ok) {
            state.SkipWithError(("no first frame from " + args[0]).c_str());
            return;
        }
        state.SetIterationTime(last.secondsToFirstFrame);
    }
    state.counters["peak_rss_mb"] = last.peakRssMb;
}

void BM_BareWindowFirstFrame(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    TimeProcess(state, {ThisProgram().string(), "--bare-window"});
}
BENCHMARK(BM_BareWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_GameFirstFrame(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const ScratchFolder data;
    TimeProcess(state, GameArgs(data));
}
BENCHMARK(BM_GameFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void MeasureMemory(benchmark::State& state, const std::vector<std::string>& args) {
    ProcessRun last;
    for (auto _ : state) {
        last = Run(args, false);
        if (!last.ok) {
            state.SkipWithError(("failed: " + args[0]).c_str());
            return;
        }
    }
    state.counters["peak_rss_mb"] = last.peakRssMb;
}

void BM_BareWindowMemory(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    MeasureMemory(state, {ThisProgram().string(), "--bare-window"});
}
BENCHMARK(BM_BareWindowMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GameLevel12Memory(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const ScratchFolder data;
    std::vector<std::string> args = GameArgs(data);
    args.erase(args.begin() + 5, args.begin() + 7);  // --data-dir: a level played alone keeps its own
    args[4] = "600";
    for (const char* extra : {"--level", "scenes/level12.json", "--bot", "good", "--fixed-dt", "0.016666"})
        args.emplace_back(extra);
    MeasureMemory(state, args);
    const ProcessRun bare = Run({ThisProgram().string(), "--bare-window"}, false);
    if (bare.ok && state.counters.count("peak_rss_mb"))
        state.counters["over_bare_mb"] = state.counters["peak_rss_mb"].value - bare.peakRssMb;
}
BENCHMARK(BM_GameLevel12Memory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0) return RunBareWindow();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
