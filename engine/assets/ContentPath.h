#pragma once
#include <string>

namespace engine {

// Why `path` does not name a file inside the content folder: empty, absolute, or with a ".."
// part. Empty when it is a content path. Scenes, prefabs and the build list are read only
// through paths that pass. (A content folder may link to files kept elsewhere.)
std::string ContentPathProblem(const std::string& path);

}  // namespace engine
