// Content the loader refuses before it can do harm: numbers a field cannot hold, nesting and
// prefab expansion beyond their limits (found in one pass, without deep recursion), and paths
// out of the content folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/BuildList.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Feeds the engine content that breaks a limit and checks that the error text names the file and
// the field at fault. Scenes are passed as strings through ContentErrorOf, while prefabs,
// physics.json and build.json are written into a temporary folder and read from there. The checks
// search for a substring, so wording around the expected part may change freely.
class ContentBoundsTest : public testing_support::HeadlessFixture {
protected:
    // The member `content` is constructed before this body runs, so its folder already exists when
    // it becomes the content root.
    ContentBoundsTest() { SetContentRoot(content.Path()); }
    testing_support::TempDir content;
};

// `depth` objects, each the child of the one before.
std::string Chain(int depth) {
    // Chain(3) gives o0, o1 below o0 and o2 below o1, so object oN sits N + 1 levels deep. The
    // text always ends in "]}", which the nesting test relies on to insert one more object.
    std::string scene = R"({"objects": [{"id": "o0"})";
    for (int i = 1; i < depth; ++i)
        scene += R"(, {"id": "o)" + std::to_string(i) + R"(", "parent": "o)" + std::to_string(i - 1) + "\"}";
    return scene + "]}";
}

TEST_F(ContentBoundsTest, NumbersTheirFieldCannotHoldAreRefusedNamingTheField) {
    struct Case {
        const char* what;
        const char* scene;
        const char* error;
    };
    // The largest float is about 3.4e38, so 4e38 and 1e39 fit a double but not the field.
    // 4294967297 is 2^32 + 1: cut to 32 bits it would become 1 and pass for an ordinary layer
    // number.
    const Case cases[] = {
        {"a float field", R"({"objects": [{"id": "a", "components": [{"type": "RigidBody", "mass": 1e39}]}]})",
         "bad.json: object 'a': field 'RigidBody.mass': the number 1e+39 is beyond the float range"},
        {"a vector field",
         R"({"objects": [{"id": "a", "components": [{"type": "BoxCollider", "size": [1, -1e39, 1]}]}]})",
         "bad.json: object 'a': field 'BoxCollider.size': the number -1e+39 is beyond the float range"},
        {"a uniform scale", R"({"objects": [{"id": "a", "transform": {"scale": 4e38}}]})",
         "bad.json: object 'a': field 'transform.scale': the number 4e+38 is beyond the float range"},
        {"a layer beyond int", R"({"objects": [{"id": "a", "layer": 4294967297}]})",
         "bad.json: object 'a': field 'layer': unknown layer 4294967297"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(ContentErrorOf(c.scene, "bad.json").find(c.error), std::string::npos)
            << ContentErrorOf(c.scene, "bad.json");
    }
}

TEST_F(ContentBoundsTest, PhysicsSettingsBeyondTheirRangeAreRefused) {
    struct Case {
        const char* settings;
        const char* error;
    };
    const Case cases[] = {
        {R"({"layers": {"Character": 4294967297}})", "physics.json: field 'layers.Character'"},
        {R"({"gravity": [0, -1e39, 0]})", "physics.json: field 'gravity'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // Each case overwrites the same file, and the Runtime constructed below reads it anew.
        content.Write("physics.json", c.settings);
        try {
            engine::Runtime runtime(content.Path());
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST_F(ContentBoundsTest, NestingBeyondTheLimitIsRefusedWhereItIsCrossed) {
    const size_t limit = engine::SceneLoader::kMaxNestingDepth;
    // Exactly at the limit is still allowed: o0 to o255 make 256 levels, all below one root.
    engine::Scene& fits = LoadScene(Chain(static_cast<int>(limit)), "fits.json");
    EXPECT_EQ(fits.RootCount(), 1u);
    // A chain far beyond it is refused in one pass, without walking it level by level.
    const std::string error = ContentErrorOf(Chain(100000), "deep.json");
    // The first object to cross the limit is the one reported: o256 is at level 257, however much
    // longer the chain goes on.
    EXPECT_NE(error.find("deep.json: object 'o256': field 'parent': objects nest 257 deep here; the limit is 256"),
              std::string::npos)
        << error;
    // A prefab's own levels count where it is placed: 200 of them below 60 make 260.
    content.Write("prefabs/tall.json", Chain(200));
    std::string scene = Chain(60);
    // The insertion point is just before the closing "]}". The object 'top' takes the place of the
    // prefab's own root instead of adding a level, so the depth is 60 + 200 = 260 and not 261.
    scene.insert(scene.size() - 2, R"(, {"id": "top", "parent": "o59", "prefab": "prefabs/tall.json"})");
    const std::string placed = ContentErrorOf(scene, "placed.json");
    EXPECT_NE(placed.find("placed.json: object 'top': field 'parent': objects nest 260 deep here"), std::string::npos)
        << placed;
}

TEST_F(ContentBoundsTest, PrefabsPlacingEachOtherManyTimesOverAreRefusedBeforeTheyAreMade) {
    // Each prefab from p0 to p20 holds one object and places the next prefab twice; p21 holds a
    // single object. Expanded, p0 would be 2^22 - 1 = 4194303 objects from 22 tiny files. The
    // nesting is only 22 levels, so it is the object count that must stop it, not the depth limit.
    for (int i = 0; i < 22; ++i) {
        std::string objects = R"({"id": "b"})";
        if (i < 21)
            for (const char* id : {"l", "r"})
                objects += std::string(R"(, {"id": ")") + id + R"(", "parent": "b", "prefab": "prefabs/p)" +
                           std::to_string(i + 1) + R"(.json"})";
        content.Write("prefabs/p" + std::to_string(i) + ".json", R"({"objects": [)" + objects + "]}");
    }
    const std::string error =
        ContentErrorOf(R"({"objects": [{"id": "bomb", "prefab": "prefabs/p0.json"}]})", "bomb.json");
    EXPECT_NE(error.find("bomb.json: object 'bomb': field 'prefab'"), std::string::npos) << error.substr(0, 500);
    EXPECT_NE(error.find("more than 100000 objects"), std::string::npos) << error.substr(0, 500);
    // The prefab that failed fails the same way again, at once.
    const std::string again =
        ContentErrorOf(R"({"objects": [{"id": "again", "prefab": "prefabs/p0.json"}]})", "again.json");
    EXPECT_NE(again.find("more than 100000 objects"), std::string::npos) << again.substr(0, 500);
}

TEST_F(ContentBoundsTest, BuildListPathsStayInsideTheContentFolder) {
    content.Write("scenes/main.json", R"({"objects": []})");
    // In the first path one ".." cancels "scenes" and the second steps out of the content folder.
    // The second path is absolute and the third is empty. A valid entry goes before each, so the
    // error has to point at index 1.
    for (const char* path : {"scenes/../../outside.json", "/etc/hostname", ""}) {
        SCOPED_TRACE(path);
        content.Write("build.json", std::string(R"({"scenes": ["scenes/main.json", ")") + path + "\"]}");
        try {
            engine::BuildList::Load(content.Path());
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("build.json: field 'scenes[1]'"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
