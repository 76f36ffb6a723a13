/*
 * Plays the game by queueing pointer presses, moves and releases. The game's notices only record
 * flags, phases and times or ask the runtime to quit, while EndFrame does the playing: it lifts a
 * tapped finger, connects to the game, prepares for a newly loaded level and then runs the step
 * for the current phase. While running, Steer asks the planner for a sideways aim, passes it
 * through the skill's noise and delay, and turns it into a drag. Play has to come first, since it
 * sets the input system that the finger methods use without a check.
 */
#include "Bot.h"

#include <algorithm>
#include <cmath>

#include "SceneSearch.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/DeviceInput.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "finale/FinaleController.h"
#include "game/GameC.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "ui/MenuUI.h"

namespace {
using engine::Vector2;

constexpr float kFingerHeight = 0.3f;  // of the screen height: below the middle, clear of the HUD's buttons
constexpr float kFingerEdge = 0.08f;   // of the screen width: a finger this near the edge is lifted and set down again
constexpr long kConnectRetryFrames = 30;

// A good player looks a second ahead, keeps well clear, moves at once and taps eight times a
// second; a poor one sees less, cuts close, acts 0.4 s late, aims loosely, overshoots and taps
// five times a second.
constexpr Bot::Manner kGood{
    .sight = {.lookAhead = 1.0f, .obstacleMargin = 0.3f, .lateralSpeed = 12.0f, .aimAhead = 0.15f},
    .startDelayMin = 0.5f,
    .startDelayMax = 0.9f,
    .reaction = 0.0f,
    .aimNoise = 0.0f,
    .dragLag = 0.0f,
    .dragGain = 1.0f,
    .tapInterval = 1.0f / 8.0f,
    .tapJitter = 0.12f,
    .finaleReaction = 0.15f,
    .screenWait = 0.4f};
// The nonzero reaction, aimNoise and dragLag switch on the branches in DelayedAim and Steer that
// the zeros of kGood bypass.
constexpr Bot::Manner kPoor{
    .sight = {.lookAhead = 0.6f, .obstacleMargin = 0.0f, .lateralSpeed = 10.0f, .aimAhead = 0.4f},
    .startDelayMin = 0.9f,
    .startDelayMax = 1.6f,
    .reaction = 0.4f,
    .aimNoise = 0.45f,
    .dragLag = 0.12f,
    .dragGain = 1.5f,
    .tapInterval = 1.0f / 5.0f,
    .tapJitter = 0.35f,
    .finaleReaction = 0.5f,
    .screenWait = 1.0f};
constexpr double kRetryTap = 0.6;  // seconds after an unanswered tap before tapping again

Vector2 ScreenSize() {
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

// Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre. Other transforms give
// their position.
Vector2 Centre(const engine::Transform& transform) {
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform)) {
        const auto corners = rect->WorldCorners();
        return {0.5f * (corners[0].x + corners[2].x), 0.5f * (corners[0].y + corners[2].y)};
    }
    return {transform.Position().x, transform.Position().y};
}

// The absolute values keep the size positive for a mirrored rectangle. Other transforms give zero,
// which puts a tap exactly on the centre.
Vector2 HalfSize(const engine::Transform& transform) {
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform)) {
        const auto corners = rect->WorldCorners();
        return {0.5f * std::abs(corners[2].x - corners[0].x), 0.5f * std::abs(corners[2].y - corners[0].y)};
    }
    return {};
}
}  // namespace

Bot::Bot(engine::Runtime& runtime) : runtime_(runtime) {}

// The subscriptions hold this object's address, so they have to be removed before it goes.
Bot::~Bot() { Disconnect(); }

void Bot::Play(const Settings& settings) {
    settings_ = settings;
    // Doubling the seed leaves room for the skill in the lowest bit: seed 3 becomes 6 for Good and
    // 7 for Poor, so the two skills do not share a sequence.
    random_.SetSeed(settings.seed * 2 + (settings.skill == Skill::Poor ? 1 : 0));
    manner_ = settings.skill == Skill::Good ? kGood : kPoor;
    input_ = &runtime_.GetSystem<engine::DeviceInput>();
    playing_ = true;
}

// Without a GameC nothing is subscribed and EndFrame tries again later. The finale and the menu
// are optional, and they are looked up only along with the game, not again while game_ is set.
void Bot::Connect() {
    const engine::SceneManager& scenes = runtime_.Scenes();
    GameC* game = FindInScenes<GameC>(scenes);
    if (!game) return;
    game_ = game;
    game->OnLevelStartLoading.Subscribe(this, &Bot::OnLevelStartLoading);
    game->OnLevelLoaded.Subscribe(this, &Bot::OnLevelLoaded);
    game->OnLevelEnd.Subscribe(this, &Bot::OnLevelEnd);
    game->StartRun.Subscribe(this, &Bot::OnStartRun);
    if (FinaleController* finale = FindInScenes<FinaleController>(scenes)) {
        finale_ = finale;
        finale->OnStartFinale.Subscribe(this, &Bot::OnStartFinale);
        finale->OnStopFinale.Subscribe(this, &Bot::OnStopFinale);
    }
    menu_ = FindInScenes<MenuUI>(scenes);
}

// Mirrors Connect: a subscription added there needs its counterpart here. Either object may be
// gone already, so each is checked.
void Bot::Disconnect() {
    if (GameC* game = game_.Get()) {
        game->OnLevelStartLoading.Unsubscribe(this, &Bot::OnLevelStartLoading);
        game->OnLevelLoaded.Unsubscribe(this, &Bot::OnLevelLoaded);
        game->OnLevelEnd.Unsubscribe(this, &Bot::OnLevelEnd);
        game->StartRun.Unsubscribe(this, &Bot::OnStartRun);
    }
    if (FinaleController* finale = finale_.Get()) {
        finale->OnStartFinale.Unsubscribe(this, &Bot::OnStartFinale);
        finale->OnStopFinale.Unsubscribe(this, &Bot::OnStopFinale);
    }
    game_ = nullptr;
    finale_ = nullptr;
}

// ---- the game's notices --------------------------------------------------------------------

void Bot::OnLevelStartLoading(int) {
    // With end screens the quit waits until here, after the last button has been tapped and the
    // next level begins to load. A limit of 0 means no quit.
    if (settings_.levels > 0 && levelEnds_ >= settings_.levels) runtime_.quitRequested = true;
    phase_ = Phase::WaitingForLevel;
    // Stops the planner from observing the old level until FindRunner has looked up the new
    // runner.
    runner_ = nullptr;
}

// Only a flag: the scene is searched and scanned in the next EndFrame.
void Bot::OnLevelLoaded(int) { levelLoaded_ = true; }

void Bot::OnStartRun() { runStarted_ = true; }

void Bot::OnStartFinale() {
    phase_ = Phase::Finale;
    phaseTime_ = clock_;
    // A finger still down from steering is not lifted here; TapInFinale does that before its first
    // tap.
    nextTap_ = clock_ + manner_.finaleReaction;
}

void Bot::OnStopFinale() {
    // If the level end was announced first, the phase is already EndScreen and must stay so, or
    // its button would not be tapped.
    if (phase_ == Phase::Finale) phase_ = Phase::AfterFinale;
}

void Bot::OnLevelEnd(bool won) {
    ++levelEnds_;
    // Without end screens there is no button to go on with.
    if (settings_.levels > 0 && levelEnds_ >= settings_.levels && !menu_) runtime_.quitRequested = true;
    won_ = won;
    phase_ = Phase::EndScreen;
    phaseTime_ = clock_;
    // A negative time means that the end screen has not been seen fully shown yet.
    shownAt_ = -1.0;
}

// ---- the frame -----------------------------------------------------------------------------

void Bot::EndFrame() {
    if (!playing_) return;
    const float dt = engine::Time::UnscaledDeltaTime();
    // Unscaled time, so the bot's waits do not stretch or stop with the game's time scale.
    clock_ += dt;
    // Comes before the phases, so a tap stays down for one frame and the steps below find the
    // finger free again.
    if (releaseNext_) {
        releaseNext_ = false;
        Release();
    }
    // The counter starts at 0, so the first frame tries at once; after a failure the next try
    // comes 30 frames later.
    if (!game_ && --framesToConnect_ <= 0) {
        framesToConnect_ = kConnectRetryFrames;
        Connect();
    }
    if (levelLoaded_) {
        levelLoaded_ = false;
        FindRunner();
        planner_.Scan(runtime_.Scenes());
        // A start notice left from before must not count as the start of this level.
        runStarted_ = false;
        phase_ = Phase::AtStart;
        phaseTime_ = clock_ + random_.Range(manner_.startDelayMin, manner_.startDelayMax);
        // Empties the ring, so that the first aim here is not one made for the last level.
        aimsCount_ = 0;
        fingerSpeed_ = 0.0f;
    }
    if (runner_) planner_.Observe(engine::Time::DeltaTime());

    const Vector2 screen = ScreenSize();
    switch (phase_) {
        case Phase::WaitingForLevel:
        case Phase::AfterFinale: break;
        case Phase::AtStart:
            if (runStarted_) {
                phase_ = Phase::Running;
            } else if (clock_ >= phaseTime_ && !releaseNext_) {
                Tap({screen.x * random_.Range(0.4f, 0.6f), screen.y * kFingerHeight});
                // In this phase phaseTime_ holds the time of the next tap, so taps repeat every
                // 0.6 s until the run's start is announced.
                phaseTime_ = clock_ + kRetryTap;
            }
            break;
        case Phase::Running: Steer(dt); break;
        case Phase::Finale: TapInFinale(); break;
        case Phase::EndScreen: TapEndScreenButton(); break;
        case Phase::Leaving:
            // The tap did not take (the screen was not ready): look again.
            if (clock_ >= phaseTime_) phase_ = Phase::EndScreen;
            break;
    }
}

// All three are set together, and to null when there is no runner, so parts of an earlier runner
// are not kept.
void Bot::FindRunner() {
    PlayerMovement* movement = FindInScenes<PlayerMovement>(runtime_.Scenes());
    runner_ = movement;
    player_ = movement ? movement->GetComponent<Player>() : nullptr;
    capsule_ = movement ? movement->GetComponent<engine::CharacterController>() : nullptr;
}

// Without a player the strength is 0, for which the planner counts gains of either power as good,
// so the Fire given here has no effect.
void Bot::ReadPower(PowerType& power, float& strength) const {
    const Player* player = player_.Get();
    power = player ? player->CurrentPower() : PowerType::Fire;
    strength = player ? player->CurrentPowerValue() : 0.0f;
}

// ---- steering ------------------------------------------------------------------------------

void Bot::Steer(float dt) {
    const PlayerMovement* movement = runner_.Get();
    if (!movement || releaseNext_) return;
    const Vector2 screen = ScreenSize();
    if (!held_) {
        // Sets the finger down on the side away from the drag: one going right starts at 0.3 of
        // the width and has the longer way before the edge.
        const float from = fingerSpeed_ > 0.0f ? 0.3f : fingerSpeed_ < 0.0f ? 0.7f : 0.5f;
        Press({screen.x * from, screen.y * kFingerHeight});
        return;
    }
    const engine::Transform& body = movement->GetTransform();
    BotPlanner::Runner runner;
    runner.position = body.Position();
    if (const engine::CharacterController* controller = capsule_.Get()) {
        runner.radius = controller->Radius();
        runner.height = controller->Height();
    }
    runner.forwardSpeed = movement->ForwardSpeed * movement->VInput;
    ReadPower(runner.power, runner.strength);

    float aim = planner_.Plan(runner, manner_.sight);
    if (manner_.aimNoise > 0.0f) {
        // Each offset is held for 0.2 to 0.45 s, which makes the aim drift; a new one every frame
        // would only make it tremble. The clamp keeps the shifted aim on the track.
        if (clock_ >= nextWander_) {
            aimOffset_ = random_.Range(-manner_.aimNoise, manner_.aimNoise);
            nextWander_ = clock_ + random_.Range(0.2f, 0.45f);
        }
        aim = std::clamp(aim + aimOffset_, planner_.TrackLeft(), planner_.TrackRight());
    }
    // Delayed after the noise, so the ring stores the aims as already shifted.
    aim = DelayedAim(aim);

    // The drag queued now moves the runner in the next frame's physics steps.
    const float gap = aim - runner.position.x;
    // Asks for the speed that would close the gap in 0.06 s: a gap of 0.3 units gives 5 units per
    // second at gain 1 and 7.5 at gain 1.5. Gaps under 0.02 count as reached, so the finger does
    // not jitter about the aim.
    float wanted = std::abs(gap) < 0.02f ? 0.0f : manner_.dragGain * gap / 0.06f;
    // No faster than the plan reckons the runner moves.
    const float fastest = std::min(manner_.sight.lateralSpeed, PlayerMovement::MaxSpeedX);
    wanted = std::clamp(wanted, -fastest, fastest);
    // Covers dt / dragLag of the difference each frame, so 0.02 s against a lag of 0.12 s closes a
    // sixth of it. The cap at 1 keeps a long frame from jumping past the wanted speed.
    if (manner_.dragLag > 0.0f)
        fingerSpeed_ += (wanted - fingerSpeed_) * std::min(1.0f, dt / manner_.dragLag);
    else
        fingerSpeed_ = wanted;

    // The runner moves SideSpeed units per screen width of drag.
    const float pixels = movement->SideSpeed != 0.0f ? fingerSpeed_ * dt * screen.x / movement->SideSpeed : 0.0f;
    // At 6 units per second, a frame of 0.02 s, a screen 1000 pixels wide and a SideSpeed of 12,
    // the finger moves 10 pixels.
    Vector2 next = finger_ + Vector2(pixels, 0.0f);
    // On a screen 1000 pixels wide the limits are 80 and 920. fingerSpeed_ is kept through the
    // lift, because the next press picks its side from it.
    if (next.x < screen.x * kFingerEdge || next.x > screen.x * (1.0f - kFingerEdge)) {
        // Out of room on the screen: lift the finger and set it down again further back.
        Release();
        return;
    }
    MoveFinger(next);
}

// Returns the newest aim that is at least the reaction time old. aimsHead_ marks the oldest entry,
// and new ones go in aimsCount_ places after it.
float Bot::DelayedAim(float aim) {
    if (manner_.reaction <= 0.0f) return aim;
    if (aimsCount_ == aims_.size()) {  // more frames than the ring holds within the reaction time
        aimsHead_ = (aimsHead_ + 1) % aims_.size();
        --aimsCount_;
    }
    // An aim just added is too young to be taken out below, so once filled the ring stays filled
    // until the next level load. The first aim is therefore followed at once, until it has aged.
    if (aimsCount_ == 0) delayedAim_ = aim;
    aims_[(aimsHead_ + aimsCount_) % aims_.size()] = {clock_, aim};
    ++aimsCount_;
    // At clock 10.0 with a reaction of 0.4 s, entries from 9.6 or earlier are taken out, and the
    // last of them becomes the aim.
    while (aimsCount_ > 0 && aims_[aimsHead_].time <= clock_ - manner_.reaction) {
        delayedAim_ = aims_[aimsHead_].x;
        aimsHead_ = (aimsHead_ + 1) % aims_.size();
        --aimsCount_;
    }
    return delayedAim_;
}

// ---- taps ----------------------------------------------------------------------------------

void Bot::TapInFinale() {
    // Lifts the steering finger in a frame of its own, so that the first tap is a fresh press.
    if (held_ && !releaseNext_) {
        Release();
        return;
    }
    if (clock_ < nextTap_ || releaseNext_) return;
    const Vector2 screen = ScreenSize();
    const float across = random_.Range(0.35f, 0.65f);
    const float up = random_.Range(0.25f, 0.4f);
    Tap({screen.x * across, screen.y * up});
    // Varies the pause by the skill's share: for Good, 0.125 s times 0.88 to 1.12, or 0.11 to 0.14
    // s.
    const float jitter = 1.0f + random_.Range(-manner_.tapJitter, manner_.tapJitter);
    nextTap_ = clock_ + manner_.tapInterval * jitter;
}

void Bot::TapEndScreenButton() {
    // A finger still steering when the level ended is lifted first; one belonging to a tap is left
    // to EndFrame.
    if (held_) {
        if (!releaseNext_) Release();
        return;
    }
    const MenuUI* menu = menu_.Get();
    if (!menu) return;
    const Morvel::UI::BaseEndScreenUI* screen = nullptr;
    const engine::Button* button = nullptr;
    // Only the screen that fits the result is considered. If it or its button is missing, both
    // pointers stay null and the next frame looks again.
    if (won_) {
        if (const Morvel::UI::WinUI* win = menu->winUI.Get()) {
            screen = win;
            button = win->continueButton.Get();
        }
    } else if (const Morvel::UI::LoseUI* lose = menu->loseUI.Get()) {
        screen = lose;
        button = lose->restartButton.Get();
    }
    if (!screen || !button) return;
    // The group is optional; where there is one, its fade-in has to be practically complete before
    // the button counts as shown.
    const engine::CanvasGroup* group = screen->GetComponent<engine::CanvasGroup>();
    const bool shown =
        button->Owner().ActiveInHierarchy() && button->IsInteractable() && (!group || group->Alpha() >= 0.99f);
    if (!shown) {
        // Starts the wait afresh if the button is hidden again, so screenWait runs over one
        // unbroken showing.
        shownAt_ = -1.0;
        return;
    }
    if (shownAt_ < 0.0) shownAt_ = clock_;
    if (clock_ < shownAt_ + manner_.screenWait) return;
    const engine::Transform& rect = button->GetTransform();
    const Vector2 half = HalfSize(rect);
    // Drawn in separate statements: compilers evaluate a call's arguments in different orders.
    const float across = random_.Range(-0.3f, 0.3f);
    // At most 0.3 of the half size from the centre: on a button 200 pixels wide the tap lands
    // within 30 pixels of the middle.
    const float up = random_.Range(-0.3f, 0.3f);
    Tap(Centre(rect) + Vector2(half.x * across, half.y * up));
    phase_ = Phase::Leaving;
    // Here phaseTime_ is a deadline. If no level has begun to load within a second, EndFrame goes
    // back to EndScreen, where shownAt_ is still set, so a button still shown is tapped again
    // without a new wait.
    phaseTime_ = clock_ + 1.0;
}

// ---- the finger ----------------------------------------------------------------------------

void Bot::Press(Vector2 position) {
    finger_ = position;
    held_ = true;
    input_->PressPointer(position);
}

void Bot::MoveFinger(Vector2 position) {
    finger_ = position;
    input_->MovePointer(position);
}

void Bot::Release() {
    held_ = false;
    // Lifts at the last place pressed or moved to, so a release adds no sideways drag.
    input_->ReleasePointer(finger_);
}

// Only the press is queued now. held_ stays true until the next EndFrame lifts the finger, so
// callers check that it is free first.
void Bot::Tap(Vector2 position) {
    Press(position);
    releaseNext_ = true;
}
