// --check on broken copies of the shipped content: every way a content mistake would hang or
// break play is refused with exit 3, naming the file, the object and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/HeadlessFixture.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using app_tests::RunGame;
using testing_support::ReadFile;
using testing_support::TempDir;

// A copy of the shipped content to break.
class ShippedCopy {
public:
    // Works on a private copy, so a case can damage any file while the shipped folder stays as it
    // is for the other tests.
    ShippedCopy() { fs::copy(ELEMENT_RUN_CONTENT_DIR, folder.Path(), fs::copy_options::recursive); }
    const fs::path& Path() const { return folder.Path(); }
    std::string Read(const std::string& file) const { return ReadFile(folder.Path() / file); }
    // Const because it changes the disk and not this object, which lets the cases take the copy by
    // const reference and still break it.
    void Write(const std::string& file, const std::string& text) const { folder.Write(file, text); }
    // Replaces the first `from` in a file; the case fails when it is not there.
    void Replace(const std::string& file, const std::string& from, const std::string& to) const {
        std::string text = Read(file);
        const size_t at = text.find(from);
        // ASSERT_NE returns from Replace only, not from the test: the file stays unchanged, the
        // failure is recorded and the caller carries on. Without the check, npos would make the
        // replace below throw std::out_of_range.
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        // Later matches are left alone, so `from` must be long enough that its first match is the
        // intended one.
        text.replace(at, from.size(), to);
        Write(file, text);
    }
    // Drops the line of a file that contains `fragment`.
    void DropLine(const std::string& file, const std::string& fragment) const {
        std::string kept;
        bool dropped = false;
        // The fragment's line goes as a whole. A caller dropping a scene object therefore needs
        // that object, with its comma, alone on one line, or the rest is no longer valid JSON and
        // the check meets a different mistake.
        for (const std::string& line : app_tests::Lines(Read(file))) {
            // Once a line is dropped, `dropped` turns this test off and later matches are kept.
            if (!dropped && line.find(fragment) != std::string::npos) {
                dropped = true;
                continue;
            }
            kept += line + "\n";
        }
        // Checked before writing, so a fragment that matches nothing fails the case and leaves the
        // file untouched.
        ASSERT_TRUE(dropped) << fragment << " in " << file;
        Write(file, kept);
    }

private:
    // Members are built before the constructor body runs, so the folder exists by the time the
    // content is copied into it.
    TempDir folder;
};

// A scene of `depth` objects, each the child of the one before.
std::string Chain(int depth) {
    // The first object has no parent and opens the list, so each later one can start with its own
    // comma.
    std::string scene = R"({"objects": [{"id": "o0", "name": "Link"})";
    // Object oN sits N + 1 deep: o0 is at depth 1 and o255 at 256. In Chain(1000) the first object
    // past a limit of 256 is therefore o256, at depth 257, which is the one the nesting case
    // expects to be named.
    for (int i = 1; i < depth; ++i)
        scene +=
            R"(, {"id": "o)" + std::to_string(i) + R"(", "name": "Link", "parent": "o)" + std::to_string(i - 1) + "\"}";
    return scene + "]}";
}

// prefabs/bomb0.json .. bomb21.json, each placing the next twice, and a scene placing the first:
// two to the 22nd objects if nothing stopped it.
void WriteBomb(const ShippedCopy& copy) {
    // Placements double from file to file: bomb0 is placed once, bomb1 twice, bomb2 four times.
    // Added up through bomb16 they come to 131,071, past the 100,000 objects the case expects as
    // the limit, with five more files still to go.
    for (int i = 0; i < 22; ++i) {
        std::string objects = R"({"id": "b", "name": "Bomb"})";
        // The last file, bomb21, places nothing. The chain ends there without a cycle or a missing
        // prefab, so sheer number is the only mistake.
        if (i < 21)
            for (const char* id : {"left", "right"})
                objects += std::string(R"(, {"id": ")") + id + R"(", "parent": "b", "prefab": "prefabs/bomb)" +
                           std::to_string(i + 1) + R"(.json"})";
        copy.Write("prefabs/bomb" + std::to_string(i) + ".json", R"({"objects": [)" + objects + "]}");
    }
    // The scene is written without an entry in build.json, so the case also relies on --check
    // reading scenes outside the build list. The chain and extra scenes do the same.
    copy.Write("scenes/bomb.json", R"({"objects": [{"id": "bomb", "prefab": "prefabs/bomb0.json"}]})");
}

// The older game's boss animates the parts its model has: its scene starts without a warning.
TEST(BrokenContentCheckTest, TheLegacySceneStartsWithoutAnimatorWarnings) {
    TempDir data;
    const app_tests::ProgramRun r = RunGame("--headless --scene legacy --frames 5 --data-dir " + data.Path().string());
    EXPECT_EQ(r.status, 0) << r.output;
    // Looks for the warning tag anywhere in the output, so a warning from any other source fails
    // the test too.
    EXPECT_EQ(r.output.find("[warning]"), std::string::npos) << r.output;
}

TEST(BrokenContentCheckTest, EveryBrokenCopyIsRefusedNamingFileObjectAndField) {
    struct Case {
        const char* what;
        // A std::function holds both the lambdas and the plain function WriteBomb.
        std::function<void(const ShippedCopy&)> breakIt;
        // Each fragment is searched for on its own, so their order and the text between them are
        // not tested.
        std::vector<std::string> named;  // fragments of the error: file, object, field, problem
    };
    const Case cases[] = {
        {"a saw without its blade",
         [](const ShippedCopy& c) {
             // The searched text must match the shipped file to the space. Putting null in place
             // of the reference keeps the JSON valid, so the field check has to find the mistake,
             // not the parser.
             c.Replace("prefabs/obstacle_saw.json", R"("rotateTransform": "saw")", R"("rotateTransform": null)");
         },
         {"prefabs/obstacle_saw.json: object 'root'", "field 'ObstacleSaw.rotateTransform': is not set"}},
        {"a movable saw without its carrier",
         [](const ShippedCopy& c) {
             c.Replace("prefabs/obstacle_saw.json", R"("moveTransform": "carrier")", R"("moveTransform": null)");
         },
         {"prefabs/obstacle_saw.json: object 'root'", "field 'ObstacleSaw.moveTransform': is not set"}},
        {"a blade obstacle without its blade",
         [](const ShippedCopy& c) {
             c.Replace("prefabs/obstacle_blade.json", R"("rotationTransform": "blade")",
                       R"("rotationTransform": null)");
         },
         {"prefabs/obstacle_blade.json: object 'root'", "field 'Obstacle1.rotationTransform': is not set"}},
        {"a movable blade obstacle without its end",
         [](const ShippedCopy& c) {
             c.Replace("prefabs/obstacle_blade.json", R"("endPoint": "end")", R"("endPoint": null)");
         },
         {"prefabs/obstacle_blade.json: object 'root'", "field 'Obstacle1.endPoint': is not set"}},
        {"a pendulum without its pivot",
         [](const ShippedCopy& c) {
             c.Replace("prefabs/obstacle_pendulum.json", R"("rotationTransform": "pivot")",
                       R"("rotationTransform": null)");
         },
         {"prefabs/obstacle_pendulum.json: object 'root'", "field 'Obstacle2.rotationTransform': is not set"}},
        {"a portal without the part that shrinks",
         [](const ShippedCopy& c) {
             c.Replace("prefabs/portal_pair.json", R"("scaleTransform": "fireVisual")", R"("scaleTransform": null)");
         },
         {"prefabs/portal_pair.json: object 'fire' named 'Fire Gate'", "field 'Portal.scaleTransform': is not set"}},
        {"a clip animating a part the model does not have",
         [](const ShippedCopy& c) {
             // The clip file is what changes, but the error is expected at the scene's Animator,
             // where the clip's path meets a model.
             c.Replace("animations/clips/legacy_boss_idle.json", R"("path": "Body")", R"("path": "Rig/Body")");
         },
         {"scenes/legacy.json: object 'bossModel' named 'Model'", "field 'Animator.controller'", "'Rig/Body'"}},
        {"a gap in the track",
         [](const ShippedCopy& c) { c.DropLine("scenes/level1.json", R"("id": "seg7")"); },
         {"scenes/level1.json: object 'Track/TrackSegment' at z 55.0", "field 'BoxCollider'",
          "gap from z 60.0 to 70.0"}},
        {"a track without Ground under its end",
         [](const ShippedCopy& c) {
             // The expected messages put the trigger's ends 165 either side of its centre. Moved
             // from z 155 to 55, it ends at 55 + 165 = 220 instead of 320.
             c.Replace("scenes/level1.json", R"("position": [0, 0.1, 155.0])", R"("position": [0, 0.1, 55.0])");
         },
         {"scenes/level1.json: object 'Track/Ground' at z 55.0", "field 'BoxCollider.size'",
          "no \"Ground\" trigger from z 220.0"}},
        {"a track without Ground under its start",
         [](const ShippedCopy& c) {
             // Moved to z 255, the same trigger begins at 255 - 165 = 90, which leaves the runner
             // without ground from 0 to 90.
             c.Replace("scenes/level1.json", R"("position": [0, 0.1, 155.0])", R"("position": [0, 0.1, 255.0])");
         },
         {"scenes/level1.json: object 'Runner' at z 0.0: field 'transform.position'",
          "no \"Ground\" trigger under the runner's way from z 0.0 to 90.0"}},
        {"a level whose finish line is off the runner's lane",
         [](const ShippedCopy& c) {
             // Only x changes, from 0 to 50. The level still has a finish line, so merely finding
             // one in the scene would not catch this.
             c.Replace("scenes/level2.json", R"("prefabs/finish.json", "transform": {"position": [0,)",
                       R"("prefabs/finish.json", "transform": {"position": [50,)");
         },
         {"scenes/level2.json: object 'Runner' at z 0.0: field 'transform.position'", "no finish line"}},
        {"a build-list path out of the content folder",
         [](const ShippedCopy& c) {
             // The path starts inside scenes/, but its two steps up lead above the content folder,
             // so looking at its beginning is not enough. Entries count from 0, which makes
             // level12 the entry scenes[12].
             c.Replace("build.json", R"("scenes/level12.json")", R"("scenes/../../outside.json")");
         },
         {"build.json: field 'scenes[12]'", "may not leave the content folder"}},
        {"an absolute build-list path",
         [](const ShippedCopy& c) { c.Replace("build.json", R"("scenes/level12.json")", R"("/etc/hostname")"); },
         {"build.json: field 'scenes[12]'", "relative to the content folder"}},
        {"a number beyond float range",
         [](const ShippedCopy& c) {
             // 1e39 is a valid JSON number and fits a double, but the largest float is about
             // 3.4e38.
             c.Replace("scenes/level1.json", R"("startDistance": 35)", R"("startDistance": 1e39)");
         },
         {"scenes/level1.json: object 'fog'", "field 'Fog.startDistance'", "beyond the float range"}},
        {"a layer number beyond int range",
         [](const ShippedCopy& c) { c.Replace("physics.json", R"("Ragdoll": 9)", R"("Ragdoll": 4294967297)"); },
         {"physics.json: field 'layers.Ragdoll'"}},
        {"objects nested 1,000 deep",
         [](const ShippedCopy& c) { c.Write("scenes/chain.json", Chain(1000)); },
         {"scenes/chain.json: object 'o256'", "field 'parent'", "nest 257 deep", "limit is 256"}},
        {"prefabs placing each other twice over",
         WriteBomb,
         {"scenes/bomb.json: object 'bomb'", "field 'prefab'", "more than 100000 objects"}},
        {"a component that fails when it wakes",
         [](const ShippedCopy& c) {
             c.Write("scenes/extra.json",
                     R"({"objects": [{"id": "poof", "name": "Poof", "components": [{"type": "PoolFx"}]}]})");
         },
         {"scenes/extra.json: object 'Poof'", "field 'PoolFx'", "no particle system"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case keeps mistakes from adding up, so an error can only come from
        // the case being run.
        ShippedCopy copy;
        c.breakIt(copy);
        const app_tests::ProgramRun r = RunGame("--check --content " + copy.Path().string());
        // EXPECT rather than ASSERT, so a wrong status still lets the fragments and the remaining
        // cases be checked. Only the printed text is cut to 3,000 characters; the search below
        // covers the whole output.
        EXPECT_EQ(r.status, 3) << r.output.substr(0, 3000);
        for (const std::string& fragment : c.named)
            EXPECT_NE(r.output.find(fragment), std::string::npos) << fragment << "\n" << r.output.substr(0, 3000);
    }
}

}  // namespace
