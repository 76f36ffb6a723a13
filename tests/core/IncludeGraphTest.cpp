// The modules stand in one order (the static libraries the build links, each on those before it):
// a file may include headers of its own module and of the modules before it only, and the
// modules' includes form no cycle. The core stands below every other engine module: nothing it
// includes, directly or through its own headers, may come from one, except the header-only math
// types it is built on.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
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

// Every module in dependency order, one layer a line: a file may include its own module's headers
// and those of the modules of earlier layers. The tests sit on top of everything, the benchmarks
// on the tests (they draw through the tests' null renderer). The same order as ER_ENGINE_MODULES
// and ER_GAME_MODULES in CMakeLists.txt.
const std::vector<std::vector<std::string>> kLayers = {
    {"engine/math"},
    {"engine/core"},
    {"engine/assets"},
    {"engine/storage"},
    {"engine/anim"},
    {"engine/audio"},
    {"engine/physics"},
    {"engine/tween"},
    {"engine/input"},
    {"engine/services"},
    {"engine/ui"},
    {"engine/render"},
    {"engine/platform"},
    {"game"},
    {"camera"},
    {"track"},
    {"player"},
    {"finale"},
    {"ui"},
    {"legacy"},
    {"app"},
    {"tests"},
    {"bench"},
};

// Includes against the order, each for its reason (and linked so in CMakeLists.txt).
const std::set<std::pair<std::string, std::string>> kExceptions = {
    // The character hands its collected power to the finale controller at the finish.
    {"player", "finale"},
};

// The module of a file below the source root ("engine/physics", "player", "tests"); empty for
// files outside every module.
std::string ModuleOf(const std::string& relative) {
    const size_t slash = relative.find('/');
    if (slash == std::string::npos) return "";
    std::string top = relative.substr(0, slash);
    if (top != "engine") return top;
    const size_t next = relative.find('/', slash + 1);
    return next == std::string::npos ? "" : relative.substr(0, next);
}

int LayerOf(const std::string& module) {
    for (size_t i = 0; i < kLayers.size(); ++i)
        if (std::find(kLayers[i].begin(), kLayers[i].end(), module) != kLayers[i].end()) return static_cast<int>(i);
    return -1;
}

struct Include {
    std::string file;    // the including file, below the source root
    int line;            // 1-based
    std::string target;  // the included project file, below the source root
};

// Every #include "..." of the modules' .h and .cpp files that names a project file, found below
// the source root ("engine/core/Log.h") or beside the including file ("Bot.h" in app/).
std::vector<Include> ProjectIncludes(const fs::path& sourceRoot) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> found;
    for (const std::vector<std::string>& layer : kLayers)
        for (const std::string& module : layer) {
            const fs::path folder = sourceRoot / module;
            if (!fs::is_directory(folder)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(folder)) {
                const std::string ext = entry.path().extension().string();
                if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
                const std::string file = fs::relative(entry.path(), sourceRoot).generic_string();
                std::ifstream in(entry.path());
                std::string text;
                std::smatch m;
                for (int line = 1; std::getline(in, text); ++line) {
                    if (!std::regex_search(text, m, include)) continue;
                    const std::string named = m[1];
                    fs::path target = sourceRoot / named;
                    if (!fs::exists(target)) target = entry.path().parent_path() / named;
                    if (!fs::exists(target)) continue;
                    found.push_back({file, line, fs::relative(target, sourceRoot).lexically_normal().generic_string()});
                }
            }
        }
    return found;
}

// Every include the order forbids, written "file:line: includes target (module -> module)".
std::vector<std::string> ForbiddenIncludes(const fs::path& sourceRoot) {
    std::vector<std::string> forbidden;
    for (const Include& i : ProjectIncludes(sourceRoot)) {
        const std::string from = ModuleOf(i.file);
        const std::string to = ModuleOf(i.target);
        if (from == to || kExceptions.count({from, to})) continue;
        const int toLayer = LayerOf(to);
        if (toLayer >= 0 && toLayer < LayerOf(from)) continue;
        forbidden.push_back(i.file + ":" + std::to_string(i.line) + ": includes " + i.target + " (" + from + " -> " +
                            (to.empty() ? "no module" : to) + ")");
    }
    return forbidden;
}

struct ModuleOrder {
    std::vector<std::string> order;  // every module, each after every module it includes
    std::vector<std::string> cycle;  // the modules left on an include cycle; empty when none
};

// Orders the modules by their includes (the named exceptions aside), earlier layers first among
// those free to go next.
ModuleOrder OrderOfModules(const fs::path& sourceRoot) {
    std::map<std::string, std::set<std::string>> uses;
    for (const std::vector<std::string>& layer : kLayers)
        for (const std::string& module : layer)
            if (fs::is_directory(sourceRoot / module)) uses[module];
    for (const Include& i : ProjectIncludes(sourceRoot)) {
        const std::string from = ModuleOf(i.file);
        const std::string to = ModuleOf(i.target);
        uses[from];
        uses[to];
        if (from != to && !kExceptions.count({from, to})) uses[from].insert(to);
    }
    ModuleOrder result;
    std::set<std::string> placed;
    while (placed.size() < uses.size()) {
        std::string next;
        for (const auto& [module, used] : uses) {
            if (placed.count(module)) continue;
            const bool ready =
                std::all_of(used.begin(), used.end(), [&](const std::string& u) { return placed.count(u) > 0; });
            if (ready && (next.empty() || LayerOf(module) < LayerOf(next))) next = module;
        }
        if (next.empty()) {
            for (const auto& [module, used] : uses)
                if (!placed.count(module)) result.cycle.push_back(module);
            break;
        }
        placed.insert(next);
        result.order.push_back(next);
    }
    return result;
}

std::string Lines(const std::vector<std::string>& items) {
    std::string listed;
    for (const std::string& item : items) listed += "\n  " + item;
    return listed;
}

TEST(IncludeGraphTest, EveryIncludeFollowsTheModuleOrderAndTheModulesFormNoCycle) {
    const fs::path sourceRoot = fs::path(ELEMENT_RUN_CONTENT_DIR).parent_path();
    ASSERT_TRUE(fs::is_directory(sourceRoot / "engine/core"));
    const std::vector<std::string> forbidden = ForbiddenIncludes(sourceRoot);
    EXPECT_TRUE(forbidden.empty()) << "includes against the module order:" << Lines(forbidden);
    const ModuleOrder found = OrderOfModules(sourceRoot);
    EXPECT_TRUE(found.cycle.empty()) << "modules on an include cycle:" << Lines(found.cycle);
    std::string order;
    for (const std::string& module : found.order) order += (order.empty() ? "" : " < ") + module;
    std::cout << "module order: " << order << "\n";
}

TEST(IncludeGraphTest, AWrongIncludeIsNamedByFileAndLineAndACycleIsFound) {
    testing_support::TempDir root;
    root.Write("engine/core/Log.h", "#pragma once\n#include \"engine/math/Vector3.h\"\n");
    root.Write("engine/math/Vector3.h", "#pragma once\n");
    root.Write("engine/physics/Body.h", "#pragma once\n#include \"engine/core/Log.h\"\n");
    root.Write("engine/core/Time.cpp", "#include <vector>\n\n#include \"engine/physics/Body.h\"\n");
    root.Write("track/Saw.h", "#pragma once\n#include \"camera/Shake.h\"\n");
    root.Write("camera/Shake.h", "#pragma once\n#include \"track/Saw.h\"\n");
    root.Write("app/Bot.cpp", "#include \"Bot.h\"\n#include \"tests/support/Fixture.h\"\n");
    root.Write("app/Bot.h", "#pragma once\n#include \"player/Player.h\"\n");
    root.Write("player/Player.h", "#pragma once\n#include \"finale/Finale.h\"\n");
    root.Write("finale/Finale.h", "#pragma once\n#include \"player/Player.h\"\n");
    root.Write("tests/support/Fixture.h", "#pragma once\n");

    const std::vector<std::string> forbidden = ForbiddenIncludes(root.Path());
    const std::set<std::string> found(forbidden.begin(), forbidden.end());
    const std::set<std::string> expected{
        "engine/core/Time.cpp:3: includes engine/physics/Body.h (engine/core -> engine/physics)",
        "camera/Shake.h:2: includes track/Saw.h (camera -> track)",
        "app/Bot.cpp:2: includes tests/support/Fixture.h (app -> tests)",
    };
    EXPECT_EQ(found, expected);

    // The player's include of the finale is a named exception, so only the engine's and the
    // camera's modules are left on cycles; the app's wrong include still orders it after tests.
    const ModuleOrder order = OrderOfModules(root.Path());
    EXPECT_EQ(order.cycle, (std::vector<std::string>{"camera", "engine/core", "engine/physics", "track"}));
    EXPECT_EQ(order.order, (std::vector<std::string>{"engine/math", "player", "finale", "tests", "app"}));
}

TEST(IncludeGraphTest, ModulesAreOrderedByWhatTheyIncludeEarlierLayersFirst) {
    testing_support::TempDir root;
    root.Write("engine/core/Log.h", "#pragma once\n");
    root.Write("engine/physics/Body.h", "#pragma once\n#include \"engine/core/Log.h\"\n");
    root.Write("game/Level.h", "#pragma once\n#include \"engine/physics/Body.h\"\n");
    root.Write("engine/math/Vector3.h", "#pragma once\n");
    const ModuleOrder order = OrderOfModules(root.Path());
    EXPECT_TRUE(order.cycle.empty());
    EXPECT_EQ(order.order, (std::vector<std::string>{"engine/math", "engine/core", "engine/physics", "game"}));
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
    root.Write("engine/core/Middle.h",
               "#pragma once\n#include \"engine/math/Vector3.h\"\n  #  include \"engine/assets/Loader.h\"\n");
    root.Write("engine/math/Vector3.h", "#pragma once\n#include <engine/render/Mesh.h>\n");
    root.Write("engine/assets/Loader.h", "#pragma once\n");
    const std::vector<std::string> chains = ForbiddenChains(root.Path());
    const std::set<std::string> found(chains.begin(), chains.end());
    const std::set<std::string> expected{
        "engine/core/Middle.h -> engine/assets/Loader.h",
        "engine/core/Middle.h -> engine/math/Vector3.h -> engine/render/Mesh.h",
        "engine/core/Top.cpp -> engine/core/Middle.h -> engine/assets/Loader.h",
        "engine/core/Top.cpp -> engine/core/Middle.h -> engine/math/Vector3.h -> engine/render/Mesh.h",
    };
    EXPECT_EQ(found, expected);
}

}  // namespace
