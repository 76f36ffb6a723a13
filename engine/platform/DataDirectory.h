#pragma once
#include <filesystem>

namespace engine {

// The per-user folder for saved data (SDL's preference path for Morvel/ElementRun), created if
// needed; in the browser the page's IndexedDB-backed folder (PageFiles.h). Empty when the
// platform cannot give one.
std::filesystem::path DefaultDataDirectory();

}  // namespace engine
