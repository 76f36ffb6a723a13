#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// content/build.json: {"scenes": ["scenes/main.json", "scenes/level1.json", ...]}. Index 0 is
// the main scene; 1..N are the levels. Paths are relative to the content folder.
class BuildList {
public:
    BuildList() = default;
    explicit BuildList(std::vector<std::string> scenes) : scenes_(std::move(scenes)) {}

    // Reads and checks the build list (every listed path is a content path of an existing
    // file); throws ContentError.
    static BuildList Load(const std::filesystem::path& contentRoot);

    int Count() const { return static_cast<int>(scenes_.size()); }
    const std::string& PathOf(int buildIndex) const { return scenes_.at(static_cast<size_t>(buildIndex)); }
    // -1 when the path is not listed.
    int IndexOf(const std::string& path) const;

private:
    std::vector<std::string> scenes_;
};

}  // namespace engine
