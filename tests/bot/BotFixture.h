#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/HeadlessFixture.h"

namespace bot_testing {

// One track object of a scratch level: a prefab at (x, z) on the track.
struct Placement {
    std::string prefab;  // under content/prefabs, without ".json"
    float x;
    float z;
};

// A straight scratch level from z = -10 to `length` with the runner at the origin and the
// given track objects.
inline std::string ScratchLevel(const std::vector<Placement>& placements, int length = 150) {
    std::string s = R"({"objects": [
        {"id": "runner", "prefab": "prefabs/runner.json"},
        {"id": "track", "name": "Track"})";
    for (int z = -5, i = 0; z < length; z += 10, ++i)
        s += ",\n{\"id\": \"seg" + std::to_string(i) +
             "\", \"prefab\": \"prefabs/track_segment.json\", \"parent\": "
             "\"track\", \"transform\": {\"position\": [0, 0, " +
             std::to_string(z) + "]}}";
    for (size_t i = 0; i < placements.size(); ++i)
        s += ",\n{\"id\": \"item" + std::to_string(i) + "\", \"prefab\": \"prefabs/" + placements[i].prefab +
             ".json\", \"parent\": \"track\", \"transform\": {\"position\": [" + std::to_string(placements[i].x) +
             ", 0, " + std::to_string(placements[i].z) + "]}}";
    return s + "]}";
}

// A content folder that is the game's own (linked in) with a build list of the main scene and
// the given level scenes, written as scenes/bot1.json, scenes/bot2.json, ...
class ScratchContent {
public:
    explicit ScratchContent(const std::vector<std::string>& levels) {
        namespace fs = std::filesystem;
        const fs::path real(ELEMENT_RUN_CONTENT_DIR);
        for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
            const fs::path name = entry.path().filename();
            if (name == "scenes" || name == "build.json") continue;
            if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), folder_.Path() / name);
            else
                fs::copy_file(entry.path(), folder_.Path() / name);
        }
        fs::create_directories(folder_.Path() / "scenes");
        fs::copy_file(real / "scenes/main.json", folder_.Path() / "scenes/main.json");
        std::string build = R"({"scenes": ["scenes/main.json")";
        for (size_t i = 0; i < levels.size(); ++i) {
            const std::string name = "scenes/bot" + std::to_string(i + 1) + ".json";
            folder_.Write(name, levels[i]);
            build += ", \"" + name + "\"";
        }
        folder_.Write("build.json", build + "]}");
    }
    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    testing_support::TempDir folder_;
};

}  // namespace bot_testing
