// Only the platform module and the page's own sources may ask whether they are built for the
// browser; everything else learns what it needs from the platform at start-up or from a build
// definition.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;

bool MayKnowTheBrowser(const std::string& relative) {
    return relative.starts_with("engine/platform/") || relative.starts_with("app/web/");
}

// Every preprocessor condition on the browser build outside the folders allowed one, written
// "folder/File.cpp:line". Build output and hidden folders are not sources.
std::vector<std::string> BrowserConditions(const fs::path& sourceRoot) {
    static const std::regex condition(R"(^\s*#\s*(if|ifdef|ifndef|elif)\b.*\b__EMSCRIPTEN__\b)");
    std::vector<std::string> found;
    for (const auto& top : fs::directory_iterator(sourceRoot)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || name == "build" || name.starts_with(".")) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string relative = entry.path().lexically_relative(sourceRoot).generic_string();
            if (MayKnowTheBrowser(relative)) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number)
                if (std::regex_search(line, condition)) found.push_back(relative + ":" + std::to_string(number));
        }
    }
    return found;
}

TEST(PlatformSeamTest, OnlyThePlatformAndThePageAskForTheBrowser) {
    const fs::path sourceRoot = fs::path(ELEMENT_RUN_CONTENT_DIR).parent_path();
    ASSERT_TRUE(fs::is_directory(sourceRoot / "engine/platform"));
    std::string listed;
    for (const std::string& place : BrowserConditions(sourceRoot)) listed += "\n  " + place;
    EXPECT_TRUE(listed.empty()) << "the browser build is asked for outside the platform:" << listed;
}

TEST(PlatformSeamTest, EveryFormOfTheConditionIsFoundOutsideTheAllowedFolders) {
    testing_support::TempDir root;
    root.Write("engine/storage/A.cpp",
               "#include <cstdio>\n#ifdef __EMSCRIPTEN__\n#endif\n  #  if defined(__EMSCRIPTEN__) && 1\n#endif\n");
    root.Write("game/B.h", "#pragma once\n#ifndef __EMSCRIPTEN__\n#elif __EMSCRIPTEN__\n#endif\n");
    // A mention that is no condition, and the folders that may ask.
    root.Write("app/C.cpp", "// built without __EMSCRIPTEN__ here\nconst char* k = \"__EMSCRIPTEN__\";\n");
    root.Write("engine/platform/D.cpp", "#ifdef __EMSCRIPTEN__\n#endif\n");
    root.Write("app/web/E.cpp", "#ifdef __EMSCRIPTEN__\n#endif\n");
    root.Write("build/web/F.cpp", "#ifdef __EMSCRIPTEN__\n#endif\n");
    const std::vector<std::string> found = BrowserConditions(root.Path());
    const std::set<std::string> places(found.begin(), found.end());
    const std::set<std::string> expected{"engine/storage/A.cpp:2", "engine/storage/A.cpp:4", "game/B.h:2",
                                         "game/B.h:3"};
    EXPECT_EQ(places, expected);
}

}  // namespace
