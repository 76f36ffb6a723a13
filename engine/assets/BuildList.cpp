/*
 * Loads the ordered scene list from build.json and looks scenes up by path. Load checks the
 * document's shape, then each entry in turn, and throws ContentError at the first problem, so a
 * list it returns is complete and not empty.
 */
#include "engine/assets/BuildList.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentError.h"
#include "engine/assets/ContentPath.h"

namespace engine {

BuildList BuildList::Load(const std::filesystem::path& contentRoot) {
    const std::string label = "build.json";
    std::ifstream in(contentRoot / "build.json");
    if (!in) throw ContentError(label + ": cannot open " + (contentRoot / "build.json").string());
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(label + ": invalid JSON: " + e.what());
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw ContentError(label + ": field 'scenes': expected an array of scene paths");
    // Rejecting other fields makes a misspelt name an error instead of something silently ignored.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scenes") throw ContentError(label + ": unknown field '" + it.key() + "'");
    std::vector<std::string> scenes;
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const auto& entry = doc["scenes"][i];
        std::string place = label + ": field 'scenes[" + std::to_string(i) + "]': ";
        if (!entry.is_string()) throw ContentError(place + "expected a scene path");
        std::string path = entry.get<std::string>();
        // This must come before the file test: joining an absolute path to contentRoot would
        // discard the root and look elsewhere.
        if (std::string problem = ContentPathProblem(path); !problem.empty())
            throw ContentError(place + "'" + path + "': " + problem);
        if (!std::filesystem::is_regular_file(contentRoot / path))
            throw ContentError(place + "no such file '" + path + "'");
        scenes.push_back(std::move(path));
    }
    if (scenes.empty())
        throw ContentError(label + ": field 'scenes': the list is empty; index 0 must be the main scene");
    return BuildList(std::move(scenes));
}

// Compares the text exactly, so "scenes/./main.json" does not match "scenes/main.json". A path
// listed twice gives its first index.
int BuildList::IndexOf(const std::string& path) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i] == path) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
