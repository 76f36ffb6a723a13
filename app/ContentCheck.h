#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Everything wrong with a content folder, found without running it: the sound effects, the
// physics settings, the build list, every scene (listed or under scenes/) and every prefab under
// prefabs/ are read and their objects built and validated as loading would. Each problem is one
// message naming the file, the object and the field.
struct ContentCheckResult {
    std::vector<std::string> errors;
    size_t scenes = 0;   // scene files read
    size_t prefabs = 0;  // prefab files read
};
ContentCheckResult CheckContent(const std::filesystem::path& contentFolder);

// Runs the check and prints its result: every problem on standard error (exit code 3), or a
// one-line summary on standard output (0).
int RunContentCheck(const std::filesystem::path& contentFolder);

// Generated levels first..last, each built from its number with the seed of the main scene's
// EndlessLevelsProvider and checked as a level file is: its objects built and validated, its
// track run to its end, and the level rules kept. `hash` names all their scene texts together.
struct GeneratedCheckResult {
    std::vector<std::string> errors;
    int levels = 0;
    std::string hash;
};
GeneratedCheckResult CheckGeneratedLevels(const std::filesystem::path& contentFolder, int first, int last);

// --check --generated A-B: the content folder's check, then the generated levels'.
int RunContentCheck(const std::filesystem::path& contentFolder, int generatedFirst, int generatedLast);
