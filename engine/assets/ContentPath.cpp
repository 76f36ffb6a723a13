/*
 * Checks a path by its text alone, without touching the disk, and returns the reason it is
 * refused.
 */
#include "engine/assets/ContentPath.h"

#include <filesystem>

namespace engine {

std::string ContentPathProblem(const std::string& path) {
    const std::filesystem::path relative(path);
    // Both tests are needed: on Windows "C:a.json" has a root name but no root directory, and
    // "/a.json" the reverse.
    if (path.empty() || relative.has_root_name() || relative.has_root_directory())
        return "content paths are relative to the content folder";
    for (const std::filesystem::path& part : relative)
        if (part == "..") return "content paths may not leave the content folder ('..')";
    return {};
}

}  // namespace engine
