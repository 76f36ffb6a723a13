#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "player/PlayerInput.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

class PlayerInputTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        LoadScene(R"({"objects": [{"id": "runner", "name": "Runner", "components": [{"type": "PlayerInput"}]}]})");
        input = FindComponent<PlayerInput>("Runner");
        Step();
    }
    PlayerInput* input = nullptr;
};

// One pointer source: how a press, a move and a release are injected.
struct Source {
    const char* name;
    std::function<void(Vector2)> press, move, release;
};

TEST_F(PlayerInputTest, TheDeltaIsTheMovementOfTheLastFrameFromPressToRelease) {
    auto* system = engine::Input::System();
    const Source sources[] = {
        {"mouse", [&](Vector2 p) { system->PressPointer(p); }, [&](Vector2 p) { system->MovePointer(p); },
         [&](Vector2 p) { system->ReleasePointer(p); }},
        {"finger", [&](Vector2 p) { system->QueueTouch(3, TouchPhase::Began, p); },
         [&](Vector2 p) { system->QueueTouch(3, TouchPhase::Moved, p); },
         [&](Vector2 p) { system->QueueTouch(3, TouchPhase::Ended, p); }},
    };
    enum Action { Press, Move, Release, Nothing };
    struct Frame {
        Action action;
        Vector2 at;
        Vector3 delta;  // after the frame
    };
    const Frame frames[] = {
        {Press, {100, 200}, {0, 0, 0}},    // the press only records where it went down
        {Move, {112, 195}, {12, -5, 0}},   // movement since the press
        {Nothing, {}, {0, 0, 0}},          // held still
        {Move, {109, 195}, {-3, 0, 0}},    // movement since the last held frame
        {Move, {109, 195}, {0, 0, 0}},
        {Release, {109, 195}, {0, 0, 0}},  // the release clears it
        {Nothing, {}, {0, 0, 0}},
        {Press, {300, 300}, {0, 0, 0}},    // a new press measures from its own point
        {Move, {310, 330}, {10, 30, 0}},
        {Release, {400, 330}, {0, 0, 0}},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        for (size_t i = 0; i < std::size(frames); ++i) {
            const Frame& f = frames[i];
            if (f.action == Press) source.press(f.at);
            if (f.action == Move) source.move(f.at);
            if (f.action == Release) source.release(f.at);
            Step();
            EXPECT_EQ(input->MouseDelta(), f.delta) << "frame " << i;
        }
    }
}

TEST_F(PlayerInputTest, WithoutAnyPointerTheDeltaStaysZero) {
    engine::Input::System()->MovePointer({300, 500});  // a mouse moving with no button held
    Step();
    engine::Input::System()->MovePointer({100, 50});
    Step();
    EXPECT_EQ(input->MouseDelta(), Vector3::Zero());
}

}  // namespace
