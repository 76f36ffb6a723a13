// Each step of a frame runs the engine systems by the order their types declare, not by the order
// they were created.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngineSystem.h"
#include "engine/core/Runtime.h"

namespace {

std::vector<std::string> calls;

// A system that writes "<step> <order>" for each step it takes part in.
template <int Order>
class Recorder : public engine::EngineSystem {
public:
    static constexpr int kFrameOrder = Order;
    explicit Recorder(engine::Runtime&) {}
    void BeginFrame() override { Note("begin"); }
    void PhysicsStep(float) override { Note("physics"); }
    void TweenPass(float, float) override { Note("tween"); }
    void AfterLateUpdate() override { Note("late"); }
    void Render() override { Note("render"); }
    void EndFrame() override { Note("end"); }

private:
    static void Note(const char* step) { calls.push_back(std::string(step) + " " + std::to_string(Order)); }
};

// Creates a system of a higher order and one of a lower order during its first BeginFrame.
class Creator : public engine::EngineSystem {
public:
    static constexpr int kFrameOrder = 20;
    explicit Creator(engine::Runtime& runtime) : runtime_(runtime) {}
    void BeginFrame() override {
        calls.push_back("begin 20");
        runtime_.GetSystem<Recorder<30>>();
        runtime_.GetSystem<Recorder<10>>();
    }

private:
    engine::Runtime& runtime_;
};

TEST(SystemOrderTest, EveryStepRunsTheSystemsByTheirDeclaredOrderWhateverWasCreatedFirst) {
    calls.clear();
    engine::Runtime runtime;
    runtime.GetSystem<Recorder<30>>();
    runtime.GetSystem<Recorder<10>>();
    runtime.GetSystem<Recorder<20>>();
    runtime.Frame(runtime.Clock().fixedDeltaTime);
    const std::vector<std::string> expected{
        "begin 10",  "begin 20",  "begin 30",  "physics 10", "physics 20", "physics 30",
        "tween 10",  "tween 20",  "tween 30",  "late 10",    "late 20",    "late 30",
        "render 10", "render 20", "render 30", "end 10",     "end 20",     "end 30",
    };
    EXPECT_EQ(calls, expected);
}

TEST(SystemOrderTest, ASystemCreatedDuringAStepTakesItsTurnThereOnlyWhenItsPlaceIsAhead) {
    calls.clear();
    engine::Runtime runtime;
    runtime.GetSystem<Creator>();
    runtime.Frame(0.0f);
    runtime.Frame(0.0f);
    const std::vector<std::string> expected{
        "begin 20", "begin 30",  // the first frame: the new 30 runs after its creator, the new 10 waits
        "tween 10", "tween 30", "late 10",  "late 30", "render 10", "render 30", "end 10", "end 30",
        "begin 10", "begin 20", "begin 30",  // the creator runs once a step, in its place
        "tween 10", "tween 30", "late 10",  "late 30", "render 10", "render 30", "end 10", "end 30",
    };
    EXPECT_EQ(calls, expected);
}

}  // namespace
