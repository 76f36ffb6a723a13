#pragma once
#include <filesystem>

namespace engine {

// The folder that holds the running program's executable, links followed (SDL_GetBasePath, read
// from /proc/self/exe on Linux), so an installed program can find the files installed beside it
// wherever its tree was copied. Empty when the system does not tell.
std::filesystem::path ProgramFolder();

}  // namespace engine
