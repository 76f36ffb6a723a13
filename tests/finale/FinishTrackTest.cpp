// The finish track: segments coloured as a scale along the track, lit by the passing boss only.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "finale/FinishSegment.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Colours as "#RRGGBB", so a failure reads as a colour and float noise below a step is ignored.
std::string Hex(engine::Color c) {
    // Room for the hash sign, six digits and the terminator.
    char text[8];
    // Clamping first keeps each channel to two hex digits; 0.5 becomes 127.5, which rounds to 128,
    // or 80 in hex.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// Resting scale from blue to red, lit scale from cyan to yellow.
constexpr const char* kRestStart = "#2040F0";
constexpr const char* kRestEnd = "#F02010";
constexpr const char* kLitStart = "#00F0F0";
constexpr const char* kLitEnd = "#F0F000";
constexpr const char* kStone = "#E9E1D3";  // the tinted material's colour in the file

// The trigger box reaches from 2 units before the segment's z to 2 units after it and from the
// ground up to y 4, so a body flown at y 1 passes through it. Of the two materials, the second
// carries the stone colour that gets tinted.
std::string Segment(const std::string& id, float z) {
    return R"({"id": ")" + id + R"(", "parent": "track", "transform": {"position": [0, 0, )" + std::to_string(z) +
           R"(]}, "components": [
        {"type": "MeshRenderer", "mesh": "cube", "materials": [{"color": "#8C7B6B"}, {"color": ")" +
           kStone + R"("}]},
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 2, 0], "size": [8, 4, 4]},
        {"type": "FinishSegment"}]})";
}

// Builds a whole scene: the track object first, then one segment for each entry of `segmentZ`,
// with ids s0, s1 and so on in that order. The tests find segments again by these ids.
std::string Track(float startPosZ, float endPosZ, const std::vector<float>& segmentZ) {
    std::string segments, list;
    for (size_t i = 0; i < segmentZ.size(); ++i) {
        const std::string id = "s" + std::to_string(i);
        // The comma leads each segment because the track object stands before it in the list.
        segments += ",\n" + Segment(id, segmentZ[i]);
        // Only the first id goes without a separator, so two segments give "s0", "s1".
        list += (i ? ", \"" : "\"") + id + "\"";
    }
    // Each gradient has two keys, at 0 and 1, so expected colours between them can be worked out
    // by linear mixing.
    return R"({"objects": [
      {"id": "track", "name": "Finish Track", "components": [{"type": "FinishMain",
        "platformGradient": {"colors": [[")" +
           std::string(kRestStart) + R"(", 0], [")" + kRestEnd + R"(", 1]]},
        "colorGradient": {"colors": [[")" +
           kLitStart + R"(", 0], [")" + kLitEnd + R"(", 1]]},
        "startPosZ": )" +
           std::to_string(startPosZ) + R"(, "endPosZ": )" + std::to_string(endPosZ) + R"(, "finishSegments": [)" +
           list + "]}]}" + segments + "]}";
}

// Loads no scene by itself: each test loads its own track, then reads colours back through the
// helpers here. The index they take is the segment's place in the list given to Track.
class FinishTrackTest : public testing_support::HeadlessFixture {
protected:
    engine::MeshRenderer& Renderer(int index) {
        return *Find("s" + std::to_string(index))->GetComponent<engine::MeshRenderer>();
    }
    // Slot 1 is the tinted material, so this is the colour the segment shows now, resting or lit.
    std::string Tint(int index) { return Hex(Renderer(index).GetMaterial(1).GetColor()); }
    // The lit colour is stored on the segment ahead of any contact, which lets a test check it
    // without flying a boss through.
    std::string Active(int index) {
        return Hex(Find("s" + std::to_string(index))->GetComponent<FinishSegment>()->active);
    }

    // A body tagged `tag` moved along the track at y 1 from z `from` to z `to`, one step a frame.
    void Fly(const std::string& tag, float x, float from, float to) {
        engine::SceneObject* flyer = engine::SceneObject::Create("Flyer " + tag);
        flyer->SetTag(tag);
        flyer->GetTransform().SetPosition({x, 1, from});
        // A kinematic body goes where it is put, so gravity and contacts cannot bend the path.
        flyer->AddComponent<engine::RigidBody>()->SetKinematic(true);
        flyer->AddComponent<engine::BoxCollider>();
        // Forty steps keep each move short: 20 units of travel is 0.5 a step, far less than a
        // segment's 4-unit trigger, so none is jumped over.
        const int steps = 40;
        for (int i = 1; i <= steps; ++i) {
            flyer->GetTransform().SetPosition({x, 1, from + (to - from) * static_cast<float>(i) / steps});
            // A frame as long as the fixed step lets physics keep pace with every move.
            Step(1, engine::Time::FixedDeltaTime());
        }
        engine::Destroy(flyer);
        // One more frame runs after the destroy, before the caller reads colours or sends the next
        // flyer.
        Step(1, engine::Time::FixedDeltaTime());
    }
};

}  // namespace

// A segment's place is (z - start) / (end - start), held between 0 and 1, and the same fraction is
// used on both scales. With a reversed range from 110 to 10, z 85 gives -25 / -100, a quarter of
// the way. Red on the resting scale is then 32 + 0.25 * (240 - 32) = 84, the 54 in "#5438B8". A z
// of -30 on the forward range would give -0.4 and is held at 0.
TEST_F(FinishTrackTest, SegmentsTakeTheirPlaceOnBothScalesOnTheFirstFrame) {
    struct Case {
        const char* name;
        float startPosZ, endPosZ, segmentZ;
        const char* rest;
        const char* lit;
    } cases[] = {
        {"at the start", 10, 110, 10, kRestStart, kLitStart},
        {"at the end", 10, 110, 110, kRestEnd, kLitEnd},
        {"half way", 10, 110, 60, "#883080", "#78F078"},
        {"before the start takes the first colours", 10, 110, -30, kRestStart, kLitStart},
        {"beyond the end takes the last colours", 10, 110, 300, kRestEnd, kLitEnd},
        {"reversed range: the start is still the start", 110, 10, 110, kRestStart, kLitStart},
        {"reversed range: the end is still the end", 110, 10, 10, kRestEnd, kLitEnd},
        {"reversed range: a quarter of the way", 110, 10, 85, "#5438B8", "#3CF0B4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty runtime, so "s0" can only be the segment of the track
        // loaded next.
        RestartRuntime();
        LoadScene(Track(c.startPosZ, c.endPosZ, {c.segmentZ}));
        EXPECT_EQ(Tint(0), kStone);  // nothing changes before the first frame
        Step();
        EXPECT_EQ(Tint(0), c.rest);
        // Nothing has touched the segment, so its lit colour is known while the resting one is
        // still shown.
        EXPECT_EQ(Active(0), c.lit);
        EXPECT_EQ(Hex(Renderer(0).GetMaterial(0).GetColor()), "#8C7B6B");  // only the second material is tinted
    }
}

TEST_F(FinishTrackTest, OnlyTheBossLightsASegmentAndItStaysLit) {
    struct Case {
        const char* tag;
        bool lights;
    } cases[] = {{"Player", false}, {"Dragon", false}, {"Untagged", false}, {"Boss", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        RestartRuntime();
        // The second segment's trigger starts at z 98, far beyond the flight's end at 10, so it
        // serves as the untouched control.
        LoadScene(Track(0, 100, {0, 100}));
        Step();
        Fly(c.tag, 0, -10, 10);  // over the first segment only
        // The segment at the start shows the first colour of whichever scale applies.
        EXPECT_EQ(Tint(0), c.lights ? kLitStart : kRestStart);
        EXPECT_EQ(Tint(1), kRestEnd);  // the other segment shares the mesh, not the colour
        // Later contacts of any kind never undo it.
        Fly("Player", 0, -10, 10);
        // This pass lights the segment in the cases where the first flyer did not, which is why
        // the check below is the same for all four tags.
        Fly("Boss", 0, -10, 10);
        EXPECT_EQ(Tint(0), kLitStart);
        EXPECT_EQ(Tint(1), kRestEnd);
    }
}

TEST_F(FinishTrackTest, TheBossLightsTheTrackUpToWhereItStops) {
    LoadScene(Track(0, 40, {0, 10, 20, 30, 40}));
    Step();
    // The flight stops at z 22, inside the reach of the segment at 20 and short of the one at 30,
    // whose trigger starts at 28.
    Fly("Boss", 0, -5, 22);
    EXPECT_EQ(Tint(0), kLitStart);
    // Z 10 of 40 is a quarter of the way: red 0.25 * 240 = 60, or 3C, and blue 240 - 60 = 180, or
    // B4.
    EXPECT_EQ(Tint(1), "#3CF0B4");
    EXPECT_EQ(Tint(2), "#78F078");
    EXPECT_EQ(Tint(3), "#BC2848");  // resting, three quarters along the blue-to-red scale
    EXPECT_EQ(Tint(4), kRestEnd);
}

TEST_F(FinishTrackTest, BrokenTrackSetUpIsALoadErrorNamingTheObject) {
    // `object` and `expected` are fragments of the message, looked for separately, so the wording
    // between them is free to change.
    struct Case {
        const char* name;
        std::string json;
        const char* object;
        const char* expected;
    } cases[] = {
        {"equal ends", Track(5, 5, {5}), "'Finish Track'", "FinishMain.endPosZ': must differ"},
        {"a segment with one material",
         R"({"objects": [{"id": "s", "name": "Lone Segment", "components": [
             {"type": "MeshRenderer", "mesh": "cube"}, {"type": "FinishSegment"}]}]})",
         "'Lone Segment'", "two materials"},
        {"a segment without a renderer",
         R"({"objects": [{"id": "s", "name": "Lone Segment", "components": [{"type": "FinishSegment"}]}]})",
         "'Lone Segment'", "FinishSegment.components': needs a MeshRenderer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = ContentErrorOf(c.json, "finish.json");
        // The file name is the one passed in above, so the message must carry it along with the
        // object and the reason.
        EXPECT_NE(message.find("finish.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.object), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}
