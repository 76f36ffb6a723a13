/*
 * Picks the saved-data folder at compile time for browser or desktop, copying SDL's path before
 * freeing the string SDL allocated.
 */
#include "engine/platform/DataDirectory.h"

#include <SDL.h>

#include "engine/platform/PageFiles.h"

namespace engine {

std::filesystem::path DefaultDataDirectory() {
#ifdef __EMSCRIPTEN__
    return kPageDataFolder;
#else
    char* path = SDL_GetPrefPath("Morvel", "ElementRun");
    if (!path) return {};
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
#endif
}

}  // namespace engine
