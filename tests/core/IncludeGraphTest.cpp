// The core stands below every other engine module: nothing it includes, directly or through its
// own headers, may come from one, except the header-only math types it is built on.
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

bool Allowed(const std::string& module) { return module == "core" || module == "math"; }

std::vector<std::string> EngineIncludes(const fs::path& file) {
    // Accepts blanks around the # and both quote styles, and captures the path from "engine/" on.
    // It is tied to the start of the line, so an include behind // does not match, nor does a
    // system header such as <vector>.
    static const std::regex include(R"(^\s*#\s*include\s*["<](engine/[^">]+)[">])");
    std::vector<std::string> found;
    // A file that cannot be opened gives no lines, so its list is empty and a chain ends there
    // without an error.
    std::ifstream in(file);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, include)) found.push_back(m[1]);
    return found;
}

// Every chain from a core file to a header of a module the core may not use, written
// "engine/core/A.h -> engine/core/B.h -> engine/assets/C.h".
std::vector<std::string> ForbiddenChains(const fs::path& sourceRoot) {
    std::vector<std::string> chains;
    for (const auto& entry : fs::directory_iterator(sourceRoot / "engine/core")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string start = "engine/core/" + entry.path().filename().string();
        // Fresh for each starting file, so a forbidden header is reported once per core file that
        // reaches it. Within one search it also ends include cycles.
        std::set<std::string> seen{start};
        std::vector<std::string> todo{start};
        std::vector<std::string> via{start};
        for (size_t i = 0; i < todo.size(); ++i) {
            for (const std::string& included : EngineIncludes(sourceRoot / todo[i])) {
                if (!seen.insert(included).second) continue;
                const std::string chain = via[i] + " -> " + included;
                // 7 is the length of "engine/". In "engine/assets/C.h" the next slash is at 13, so
                // 6 characters are taken: "assets". With no second slash the rest of the path is
                // taken, and a header directly in engine/ counts as forbidden.
                const std::string module = included.substr(7, included.find('/', 7) - 7);
                if (!Allowed(module)) {
                    chains.push_back(chain);
                    // The chain stops at the first forbidden header; what that one includes in
                    // turn is not followed.
                    continue;
                }
                todo.push_back(included);
                via.push_back(chain);
            }
        }
    }
    return chains;
}

TEST(IncludeGraphTest, TheCoreIncludesNoOtherEngineModule) {
    const fs::path sourceRoot = fs::path(ELEMENT_RUN_CONTENT_DIR).parent_path();
    // Stops the test with a clear failure here, as directory_iterator would throw on a missing
    // directory.
    ASSERT_TRUE(fs::is_directory(sourceRoot / "engine/core"));
    const std::vector<std::string> chains = ForbiddenChains(sourceRoot);
    std::string listed;
    for (const std::string& c : chains) listed += "\n  " + c;
    EXPECT_TRUE(chains.empty()) << "the core reaches other engine modules:" << listed;
}

TEST(IncludeGraphTest, AnIncludeReachedThroughCoreHeadersIsFound) {
    testing_support::TempDir root;
    root.Write("engine/core/Top.cpp", "#include \"engine/core/Middle.h\"\n#include <vector>\n");
    root.Write("engine/core/Middle.h", "#pragma once\n#include \"engine/math/Vector3.h\"\n  #  include \"engine/assets/Loader.h\"\n");
    // The math module is allowed but still searched, so its own include of render is caught.
    // Mesh.h need not exist, as the search never opens a forbidden header.
    root.Write("engine/math/Vector3.h", "#pragma once\n#include <engine/render/Mesh.h>\n");
    root.Write("engine/assets/Loader.h", "#pragma once\n");
    const std::vector<std::string> chains = ForbiddenChains(root.Path());
    const std::set<std::string> found(chains.begin(), chains.end());
    // Middle.h is a core file too and starts chains of its own: two starting files times two
    // forbidden headers make four. Compared as sets, because the order of directory entries is
    // unspecified.
    const std::set<std::string> expected{
        "engine/core/Middle.h -> engine/assets/Loader.h",
        "engine/core/Middle.h -> engine/math/Vector3.h -> engine/render/Mesh.h",
        "engine/core/Top.cpp -> engine/core/Middle.h -> engine/assets/Loader.h",
        "engine/core/Top.cpp -> engine/core/Middle.h -> engine/math/Vector3.h -> engine/render/Mesh.h",
    };
    EXPECT_EQ(found, expected);
}

}  // namespace
