/*
 * Runs the player's side of a level: trigger contacts, the strength of the leading power, and the
 * death and finish sequences. OnTriggerEnter sorts contacts by tag into Die, Finish, Powerup or
 * Portal. The last two feed AddPowerScore, which updates currentPower and currentPowerValue,
 * switches the sword effect and redraws the bars. Finish hands the final strength to the finale.
 * Awake has to run before Update, because the bar rotation and the fall check compare with values
 * it records.
 */
#include "player/Player.h"

#include <cctype>
#include <string>

#include "camera/CameraController.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "finale/FinaleController.h"
#include "game/GameC.h"
#include "player/PlayerFxController.h"
#include "player/PlayerMovement.h"
#include "player/RagdollHandler.h"

// Reads into a fresh bar and replaces v as a whole, so a member left out of the JSON gets its
// default instead of keeping an old value.
void engine::FieldTraits<Player::PowerProgress>::Read(const Json& j, Player::PowerProgress& v, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a bar {\"Power\": \"Fire\", \"ProgressBarFill\": id}");
    Player::PowerProgress bar;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "Power")
            FieldTraits<PowerType>::Read(*it, bar.Power, ctx);
        else if (it.key() == "ProgressBarFill")
            FieldTraits<Ref<Image>>::Read(*it, bar.ProgressBarFill, ctx);
        else
            ctx.Fail("unknown bar member '" + it.key() + "' (Power, ProgressBarFill)");
    }
    v = bar;
}

namespace {
std::string PowerName(PowerType power) {
    // Indexed by the enumerator's number, so the name table must stay in the order of PowerType.
    std::string name = engine::EnumNames<PowerType>::names[static_cast<size_t>(power)];
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}
}  // namespace

// Later methods use these references without checking them, so a reference they come to rely on
// belongs here too. Bar fills are not required: UpdatePowerUi skips empty ones.
void Player::OnValidate() {
    if (!animator) throw engine::InvalidFieldError("Player.animator", "is not set");
    if (!fxController) throw engine::InvalidFieldError("Player.fxController", "is not set");
    if (!ragdoll) throw engine::InvalidFieldError("Player.ragdoll", "is not set");
    if (!playerMovement) throw engine::InvalidFieldError("Player.playerMovement", "is not set");
    if (!progressBarTransform) throw engine::InvalidFieldError("Player.progressBarTransform", "is not set");
    if (!powerNameText) throw engine::InvalidFieldError("Player.powerNameText", "is not set");
}

void Player::Awake() {
    CreateProgressbarsDictionary(progressBars);
    startBarsRotation = progressBarTransform->Rotation();
    // The fall check measures from this height, so the player must already stand at its starting
    // place when Awake runs.
    startHeight = GetTransform().Position().y;
}

void Player::CreateProgressbarsDictionary(const std::vector<PowerProgress>& bars) {
    progressBarsDictionary.clear();
    // If two bars name the same power, the later one wins.
    for (const PowerProgress& bar : bars) progressBarsDictionary[bar.Power] = bar.ProgressBarFill;
}

void Player::Start() {
    if (CameraController* camera = CameraController::Instance()) camera->SetCameraTarget(&GetTransform());
    game = GameC::Instance();
    if (game) game->StartRun.Subscribe(this, &Player::StartRun);
}

void Player::OnDestroy() {
    // Uses the pointer kept by Start, so the handler is removed from the same object it was added
    // to.
    if (game) game->StartRun.Unsubscribe(this, &Player::StartRun);
}

void Player::Update() {
    SetBarsRotation();
    EndIfFallenOff();
}

// Off the track nothing else would end the run: the level is lost, once.
void Player::EndIfFallenOff() {
    if (GetTransform().Position().y >= startHeight - kFallOutDepth) return;
    if (game && !game->GameOver()) game->LevelEnd(false);
}

void Player::SetBarsRotation() {
    // Written again each frame so that the bars keep their first orientation while the player
    // turns.
    if (progressBarTransform) progressBarTransform->SetRotation(startBarsRotation);
}

void Player::StartRun() { animator->SetBool("Run", true); }

// The first matching tag decides. Pick-ups pass their object along so that it can be hidden;
// portals do not and stay in place.
void Player::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& object = other.Owner();
    if (object.CompareTag("Obstacle"))
        Die(other);
    else if (object.CompareTag("Finish"))
        Finish(other.GetTransform().Position());
    else if (object.CompareTag("Water"))
        Powerup(PowerType::Water, object);
    else if (object.CompareTag("Fire"))
        Powerup(PowerType::Fire, object);
    else if (object.CompareTag("PortalWater"))
        Portal(PowerType::Water);
    else if (object.CompareTag("PortalFire"))
        Portal(PowerType::Fire);
}

void Player::Die(const engine::Collider& hit) {
    if (GameC* gameC = GameC::Instance()) gameC->LevelEnd(false);
    progressBarTransform->Owner().SetActive(false);
    // The animator stops first so that it no longer poses the skeleton, then the ragdoll is
    // switched on, and only then is it thrown.
    animator->SetEnabled(false);
    ragdoll->EnableRagDoll(true);
    ragdoll->Throw(HitThrow(hit));
}

// To the side away from the middle of what hit, up, and on along the track with some of the
// run's speed: the body tumbles on, away from the camera, rather than back into the view's
// lower edge.
engine::Vector3 Player::HitThrow(const engine::Collider& hit) const {
    // At x = 0.4 against a centre of 1.0 the side is -1, away from the obstacle. Exactly in line
    // counts as +1.
    const float side = GetTransform().Position().x >= hit.GetBounds().center.x ? 1.0f : -1.0f;
    return {side * hitThrowSpeed, hitThrowLift, hitCarrySpeed};
}

void Player::Finish(engine::Vector3 finishPosition) {
    // The movement component must let go first, or it would work against the tweens that now place
    // the body.
    playerMovement->StopMove();
    engine::Transform& body = GetTransform();
    engine::Tweens::Rotate(body, engine::Vector3::Zero(), moveToFinishDuration, engine::RotateMode::Fast);
    // Runs when the move ends and reads the strength then, so power gained on the way to the
    // finish point still counts. It captures this, so the player must outlive the tween.
    engine::Tweens::Move(body, finishPosition, moveToFinishDuration).OnComplete([this] {
        if (FinaleController* finale = FinaleController::Instance()) finale->StartFinale(currentPowerValue);
        animator->SetBool("Run", false);
        animator->SetBool("Attack", true);
        fxController->SpawnDragon(currentPower);
    });
}

void Player::Powerup(PowerType powerType, engine::SceneObject& pickupObject) {
    // Decided before the strength changes: a gain for the leader, or any gain from nothing.
    const bool good = currentPowerValue == 0.0f || powerType == currentPower;
    fxController->Poof(good);
    AddPowerScore(powerType, powerupScore);
    // Hidden, not destroyed, so the object still exists after it has been collected.
    pickupObject.SetActive(false);
}

void Player::Portal(PowerType powerType) {
    fxController->PortalFx(powerType);
    AddPowerScore(powerType, portalScore);
}

// Both powers share one strength: the leader's gains add to it and the other power's gains eat it
// away. Once it would drop below zero, the other power takes the lead with what is left over.
void Player::AddPowerScore(PowerType powerType, float amount) {
    float v;
    if (powerType == currentPower) {
        v = currentPowerValue + amount;
    } else {
        // With Fire leading at 0.3, a Water gain of 0.5 gives -0.2, so Water leads at 0.2. A gain
        // of 0.3 gives 0 and Fire stays the leader.
        v = currentPowerValue - amount;
        if (v < 0.0f) {  // exactly 0 keeps the leader
            v = -v;
            currentPower = powerType;
        }
    }
    // Tested before clamping: 0.9 + 0.2 = 1.1 lights the sword and is stored as 1. A later loss to
    // 0.8 puts it out.
    if (v >= 1.0f)
        fxController->SwordFx(powerType);
    else
        fxController->StopSwordFx();
    currentPowerValue = engine::Mathf::Clamp01(v);
    UpdatePowerUi();
}

void Player::UpdatePowerUi() {
    for (auto& [power, image] : progressBarsDictionary) {
        engine::Image* fill = image.Get();
        if (!fill) continue;
        if (power == currentPower) {
            fill->SetFillAmount(currentPowerValue);
            // The label takes its colour from the leader's bar, and keeps its former colour if
            // that power has no fill image.
            powerNameText->SetColor(fill->GetColor());
        } else {
            fill->SetFillAmount(0.0f);
        }
    }
    // The strength is clamped to 1, so the power's name appears only at exactly full strength;
    // 0.99 still shows NoPowerTitle.
    powerNameText->SetText(currentPowerValue >= 1.0f ? PowerName(currentPower) + PowerTitle : NoPowerTitle);
}
