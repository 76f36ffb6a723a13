#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Why `path` does not name a file inside the content folder `root`: absolute, empty, with a
// ".." part, or leading out through a link. Empty when it is a content path. Scenes, prefabs
// and the build list are read only through paths that pass.
std::string ContentPathProblem(const std::filesystem::path& root, const std::string& path);

}  // namespace engine
