/*
 * Connects the runtime to the content files: the build list is loaded afresh on each request, and
 * a scene is parsed to JSON and then built with the runtime's PrefabLibrary.
 */
#include "engine/assets/ContentSceneSource.h"

#include <memory>

#include "engine/assets/BuildList.h"
#include "engine/assets/ContentPath.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/ContentError.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace engine {

std::vector<std::string> ContentSceneSource::ReadBuildList() {
    const BuildList list = BuildList::Load(runtime_.ContentRoot());
    std::vector<std::string> paths;
    paths.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) paths.push_back(list.PathOf(i));
    return paths;
}

void ContentSceneSource::Build(Scene& scene, const std::string& path, const std::string* text) {
    // When text is supplied no file is opened here, so the path only labels the document and is
    // not checked. Otherwise it must pass before being joined to the content root.
    if (!text)
        if (std::string problem = ContentPathProblem(path); !problem.empty()) throw ContentError(path + ": " + problem);
    nlohmann::json document =
        text ? SceneLoader::ParseText(*text, path) : SceneLoader::ParseFile(runtime_.ContentRoot() / path, path);
    SceneLoader::Build(scene, document, path, runtime_.GetSystem<PrefabLibrary>());
}

}  // namespace engine
