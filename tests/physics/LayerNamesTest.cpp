/*
 * Follows layer names from the physics.json of a content folder into the runtime made for that
 * folder, and on to the scenes it loads. Folders are temporary and written before the runtime that
 * reads them, since the names are read while it is being constructed. The cases cover several
 * runtimes alive together, a scene naming its layer, and a change of folder, including one that
 * fails.
 */
#include <gtest/gtest.h>

#include "engine/core/ContentError.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Layer names are each runtime's own, read from its content folder when it is made, so a
// second runtime in the process (a test, a tool) neither sees nor changes the first one's.
TEST(LayerNamesTest, EachRuntimeKeepsTheLayerNamesOfItsOwnContent) {
    engine::LogCapture log;
    testing_support::TempDir runContent, bossContent;
    runContent.Write("physics.json", R"({"layers": {"Character": 8, "Ragdoll": 9}})");
    bossContent.Write("physics.json", R"({"layers": {"Boss": 8}})");

    engine::Runtime run(runContent.Path());
    engine::Runtime boss(bossContent.Path());
    engine::Runtime bare;

    // Both folders give a name to layer 8, so a table shared between runtimes would show up as the
    // wrong name there. A name the runtime does not know reads as -1.
    struct Case {
        const engine::Runtime& runtime;
        const char* label;
        int character, boss, ragdoll;
        const char* eight;
    } const cases[] = {
        {run, "run", 8, -1, 9, "Character"},
        {boss, "boss", -1, 8, -1, "Boss"},
        {bare, "no content folder", -1, -1, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const engine::Layers& layers = c.runtime.LayerNames();
        EXPECT_EQ(layers.NameToLayer("Character"), c.character);
        EXPECT_EQ(layers.NameToLayer("Boss"), c.boss);
        EXPECT_EQ(layers.NameToLayer("Ragdoll"), c.ragdoll);
        EXPECT_EQ(layers.LayerToName(8), c.eight);
        // Layer 0 is named Default even in the runtime that has no content folder.
        EXPECT_EQ(layers.NameToLayer("Default"), 0);
    }
}

TEST(LayerNamesTest, ScenesUseTheLayersOfTheRuntimeThatLoadsThemBeforeAnySystemStarts) {
    engine::LogCapture log;
    testing_support::TempDir content;
    content.Write("physics.json", R"({"layers": {"Boss": 8}})");
    engine::Runtime runtime(content.Path());
    engine::Scene& scene = runtime.Scenes().LoadSceneFromTextNow(
        R"({"objects": [{"id": "golem", "name": "Golem", "layer": "Boss"}]})", "boss.json");
    // An assertion that ends the test, because the next line uses the found object without a null
    // check.
    ASSERT_EQ(scene.RootCount(), 1u);
    EXPECT_EQ(engine::SceneObject::Find("Golem")->Layer(), 8);
}

TEST(LayerNamesTest, ANewContentFolderReplacesTheLayerNamesAndABrokenOneIsAContentError) {
    engine::LogCapture log;
    testing_support::TempDir first, second, broken;
    first.Write("physics.json", R"({"layers": {"Character": 8}})");
    second.Write("physics.json", R"({"layers": {"Boss": 8}})");
    broken.Write("physics.json", R"({"layers": {"Boss": 40}})");
    engine::Runtime runtime(first.Path());
    runtime.SetContentRoot(second.Path());
    // The new folder's names replace the old ones and are not merged with them: Character is gone
    // and 8 now belongs to Boss.
    EXPECT_EQ(runtime.LayerNames().NameToLayer("Character"), -1);
    EXPECT_EQ(runtime.LayerNames().NameToLayer("Boss"), 8);
    EXPECT_THROW(runtime.SetContentRoot(broken.Path()), engine::ContentError);
    // No destructor runs for an object whose constructor throws, so the constructor itself has to
    // leave the earlier runtime as the current one.
    EXPECT_THROW(engine::Runtime{broken.Path()}, engine::ContentError);
    EXPECT_EQ(engine::Runtime::Current(), &runtime);  // the failed one did not stay current
}

}  // namespace
