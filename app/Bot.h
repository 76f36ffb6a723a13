#pragma once
#include <array>
#include <cstdint>

#include "BotPlanner.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"

class FinaleController;
class GameC;
class MenuUI;
class Player;
class PlayerMovement;
namespace engine {
class CharacterController;
class DeviceInput;
class Runtime;
class SceneObject;
}  // namespace engine

// The built-in player. It plays as a person with a finger does, and only through the pointer
// (the engine's input injection): after each level has loaded it taps to start the run, holds a
// finger down and drags it sideways to steer, lifts it at the finish and taps in the finale, and
// taps the end screen's button to go on. What it knows it reads from the scene (track objects'
// boxes, the runner's transform and power, the end screens' buttons) and from the game's
// notices; it never changes the game otherwise.
//
// After each frame it looks at the scene and queues the finger's moves for the next frame, as a
// person reacts to the frame on the screen. A good player looks a second ahead, keeps clear of
// obstacles and taps about eight times a second in the finale; a poor one reacts 0.4 s late,
// looks less far ahead, aims loosely (its aim wanders, its drags overshoot) and taps slower.
class Bot final : public engine::EngineSystem {
public:
    static constexpr int kFrameOrder = 1000;  // see EngineSystem
    enum class Skill { Good, Poor };
    struct Settings {
        Skill skill = Skill::Good;
        std::uint64_t seed = 1;  // its choices repeat for the same seed
        int levels = 0;          // level ends after which the game quits; 0: plays on
    };

    // How a player of a skill plays.
    struct Manner {
        BotPlanner::Sight sight;
        float startDelayMin, startDelayMax;  // seconds from the level's appearance to the first tap
        float reaction;                      // seconds between seeing and acting while steering
        float aimNoise;                      // units the aim wanders either side
        float dragLag;                       // seconds the finger's speed lags behind the wish (overshoot)
        float dragGain;                      // eagerness of the drag towards the aim
        float tapInterval, tapJitter;        // finale taps: seconds between, and the share it varies
        float finaleReaction;                // seconds before the first finale tap
        float screenWait;                    // seconds the end screen is looked at before its button is tapped
    };

    explicit Bot(engine::Runtime& runtime);
    ~Bot() override;

    // Starts playing with these settings.
    void Play(const Settings& settings);

    void EndFrame() override;

private:
    enum class Phase { WaitingForLevel, AtStart, Running, Finale, AfterFinale, EndScreen, Leaving };
    struct Aim {
        double time;
        float x;
    };

    void Connect();
    void Disconnect();
    void OnLevelStartLoading(int level);
    void OnLevelLoaded(int level);
    void OnLevelEnd(bool won);
    void OnStartRun();
    void OnStartFinale();
    void OnStopFinale();

    void FindRunner();
    void ReadPower(PowerType& power, float& strength) const;
    void Steer(float dt);
    float DelayedAim(float aim);
    void TapInFinale();
    void TapEndScreenButton();

    void Press(engine::Vector2 position);
    void MoveFinger(engine::Vector2 position);
    void Release();
    void Tap(engine::Vector2 position);

    engine::Runtime& runtime_;
    engine::DeviceInput* input_ = nullptr;
    Settings settings_;
    Manner manner_{};
    engine::Random random_;
    BotPlanner planner_;
    bool playing_ = false;

    engine::Ref<GameC> game_;
    engine::Ref<FinaleController> finale_;
    engine::Ref<MenuUI> menu_;
    // The runner and the parts of it read every frame, found together when a level has loaded.
    engine::Ref<PlayerMovement> runner_;
    engine::Ref<Player> player_;
    engine::Ref<engine::CharacterController> capsule_;
    long framesToConnect_ = 0;

    Phase phase_ = Phase::WaitingForLevel;
    double clock_ = 0.0;        // unscaled seconds since Play
    double phaseTime_ = 0.0;    // clock when the current phase (or its last step) began
    double nextTap_ = 0.0;      // clock of the next finale tap
    double shownAt_ = -1.0;     // clock when the end screen was first fully shown
    bool levelLoaded_ = false;  // a level has loaded since the last frame
    bool runStarted_ = false;
    bool won_ = false;
    int levelEnds_ = 0;

    // The finger.
    bool held_ = false;
    bool releaseNext_ = false;  // a tap's finger comes up next frame
    engine::Vector2 finger_;
    float fingerSpeed_ = 0.0f;  // units per second of sideways speed the drag asks for
    float aimOffset_ = 0.0f;
    double nextWander_ = 0.0;
    std::array<Aim, 256> aims_{};  // aims waiting out the reaction time, a ring
    size_t aimsHead_ = 0, aimsCount_ = 0;
    float delayedAim_ = 0.0f;
};
