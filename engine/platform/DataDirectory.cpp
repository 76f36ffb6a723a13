#include "engine/platform/DataDirectory.h"

#include <SDL.h>

namespace engine {

std::filesystem::path DefaultDataDirectory() {
    char* path = SDL_GetPrefPath("Morvel", "ElementRun");
    if (!path) return {};
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

}  // namespace engine
