// A level change end to end (unload, additive load of a 500-object level scene, the one-frame
// wait) in frames and time, the same between the game's own levels with its own main scene, the
// cost of writing the persistent record, and allocations in a steady frame of play.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "ScratchFolder.h"
#include "ShippedLevelChange.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameC.h"
#include "game/SaveLoadSystem.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLevelObjects = 500;

std::string LevelScene(int number) {
    std::string s = "{\"objects\": [{\"id\": \"root\", \"name\": \"Level " + std::to_string(number) + "\"}";
    for (int i = 0; i < kLevelObjects - 1; ++i)
        s += ",\n{\"id\": \"o" + std::to_string(i) + "\", \"parent\": \"root\", \"transform\": {\"position\": [" +
             std::to_string(i % 5) + ", 0, " + std::to_string(i) +
             "]}, \"components\": [{\"type\": \"MeshRenderer\", \"mesh\": \"cube\"}]}";
    return s + "]}";
}

// A throw-away content folder (main scene and two 500-object levels) and data folder.
class Game {
public:
    Game() {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() / ("element-run-bench-" + std::to_string(rd()));
        Write("content/build.json", R"({"scenes": ["scenes/main.json", "scenes/level1.json", "scenes/level2.json"]})");
        Write("content/scenes/main.json", R"({"objects": [
            {"id": "game", "name": "GameC", "components": [{"type": "GameC"}]},
            {"id": "levels", "name": "Levels", "components": [{"type": "SceneLevelsProvider"}, {"type": "LevelsController"}]},
            {"id": "save", "name": "Save", "components": [{"type": "SaveLoadSystem"}]}]})");
        Write("content/scenes/level1.json", LevelScene(1));
        Write("content/scenes/level2.json", LevelScene(2));
        std::filesystem::create_directories(root_ / "data");
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        runtime_ = std::make_unique<engine::Runtime>(root_ / "content");
        runtime_->SetDataDirectory(root_ / "data");
        runtime_->Scenes().LoadBuildList();
        runtime_->Scenes().LoadSceneNow(0);
        GameC::Instance()->OnLevelLoaded.Subscribe([this](int) { loaded_ = true; });
        while (!loaded_) runtime_->Frame(kFrame);
    }
    ~Game() {
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Runs frames from a NextLevel call until the level is announced; returns the frame count.
    int ChangeLevel() {
        loaded_ = false;
        GameC::Instance()->NextLevel();
        int frames = 0;
        while (!loaded_) {
            runtime_->Frame(kFrame);
            ++frames;
        }
        return frames;
    }
    engine::Runtime& Runtime() { return *runtime_; }

private:
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    std::filesystem::path root_;
    std::unique_ptr<engine::Runtime> runtime_;
    bool loaded_ = false;
};

void BM_LevelChange(benchmark::State& state) {
    Game game;
    int maxFrames = 0;
    long long totalFrames = 0;
    for (auto _ : state) {
        const int frames = game.ChangeLevel();
        maxFrames = std::max(maxFrames, frames);
        totalFrames += frames;
    }
    state.counters["frames_max"] = maxFrames;
    state.counters["frames_mean"] = static_cast<double>(totalFrames) / static_cast<double>(state.iterations());
    state.counters["budget_ms_at_60fps"] = 3 * 1000.0 / 60.0;
}
BENCHMARK(BM_LevelChange)->Unit(benchmark::kMillisecond);

// The shipped game: its main scene and build list, one real level after the other (levels 1, 2,
// 3, ... as the player meets them), in frames from the request to the level's announcement and
// in time for those frames.
void BM_RealLevelChange(benchmark::State& state) {
    const ScratchFolder data;
    MeasureShippedLevelChanges(state, data.Path());
}
BENCHMARK(BM_RealLevelChange)->Unit(benchmark::kMillisecond);

// The write made at every level start: the record serialised and handed to the store.
void BM_RecordWrite(benchmark::State& state) {
    Game game;
    SaveLoadSystem* system = SaveLoadSystem::Instance();
    for (auto _ : state) system->ForceSave();
}
BENCHMARK(BM_RecordWrite)->Unit(benchmark::kMicrosecond);

// The same write followed by the store's atomic replacement of its file (flushed to disk).
void BM_RecordWriteToDisk(benchmark::State& state) {
    Game game;
    SaveLoadSystem* system = SaveLoadSystem::Instance();
    engine::PreferenceStore& store = engine::PreferenceStore::Get();
    int level = 0;
    for (auto _ : state) {
        system->Data()->Game.Coins.Restore(++level);  // a different text every time
        system->ForceSave();
        store.Save();
    }
}
BENCHMARK(BM_RecordWriteToDisk)->Unit(benchmark::kMicrosecond);

// A steady frame of play in a loaded level allocates nothing.
void BM_SteadyFrame(benchmark::State& state) {
    Game game;
    for (int i = 0; i < 30; ++i) game.Runtime().Frame(kFrame);
    const long long before = gAllocationCount.load();
    for (auto _ : state) game.Runtime().Frame(kFrame);
    state.counters["allocations_per_frame"] =
        static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
