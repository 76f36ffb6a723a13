#include "engine/assets/ContentPath.h"

namespace engine {

std::string ContentPathProblem(const std::filesystem::path& root, const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path relative(path);
    if (path.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return "content paths are relative to the content folder";
    for (const fs::path& part : relative)
        if (part == "..") return "content paths may not leave the content folder ('..')";
    // A link inside the folder may point out of it; a file not there yet is judged by its name.
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(root, ec);
    const fs::path file = ec ? fs::path() : fs::weakly_canonical(base / relative, ec);
    if (ec) return {};
    const fs::path inside = file.lexically_relative(base);
    if (inside.empty() || *inside.begin() == "..") return "the path leads out of the content folder";
    return {};
}

}  // namespace engine
