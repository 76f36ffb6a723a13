#pragma once
#include <map>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldTraits.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "player/PowerType.h"

namespace engine {
class Animator;
class Text;
class Transform;
}  // namespace engine
class GameC;
class PlayerFxController;
class PlayerMovement;
class RagdollHandler;

// The runner's game logic: one elemental power with a strength from 0 to 1, shown on a bar per
// power and a title floating above the head, and its reactions to what it runs into. Gains of
// the leading power add to the strength, gains of the other subtract from it, and when the
// strength would drop below zero the other power takes the lead with the remainder. Only the
// leading power's bar is filled; the title names the power only while the strength is full.
// An obstacle kills the runner: the level is lost at that moment and the body, a ragdoll now, is
// thrown off to the side away from what hit it and tumbles on. The finish line glides it to the
// finish point and hands its strength to the finale. A runner that falls off the track
// (kFallOutDepth below where it started) loses the level too.
class Player : public engine::Component {
public:
    // One bar: the power it shows and its fill image (length = strength, colour = the power's).
    struct PowerProgress {
        PowerType Power = PowerType::Fire;
        engine::Ref<engine::Image> ProgressBarFill;
    };

    engine::Ref<engine::Animator> animator;  // bools "Run" and "Attack"
    engine::Ref<PlayerFxController> fxController;
    engine::Ref<RagdollHandler> ragdoll;
    engine::Ref<PlayerMovement> playerMovement;
    float powerupScore = 0.1f;          // strength of one pickup
    float portalScore = 0.25f;          // strength of one portal
    float moveToFinishDuration = 0.5f;  // seconds of the glide to the finish point
    float hitThrowSpeed = 4.0f;         // units/s the dead body flies off to the side away from what hit it
    float hitThrowLift = 4.0f;          // units/s upwards at the same time
    float hitCarrySpeed = 4.0f;         // units/s it keeps going along the track
    engine::Ref<engine::Transform> progressBarTransform;  // holder of the bars and the title
    std::vector<PowerProgress> progressBars;
    engine::Ref<engine::Text> powerNameText;

    static constexpr const char* PowerTitle = " BREATHING";
    static constexpr const char* NoPowerTitle = "NO TECHNIQUE";
    static constexpr float kFallOutDepth = 10;  // units below its starting height

    ENGINE_FIELDS(Player, animator, fxController, ragdoll, playerMovement, powerupScore, portalScore,
                  moveToFinishDuration, hitThrowSpeed, hitThrowLift, hitCarrySpeed, progressBarTransform, progressBars,
                  powerNameText)

    PowerType CurrentPower() const { return currentPower; }
    float CurrentPowerValue() const { return currentPowerValue; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // A runner missing its animator, effects, ragdoll, movement, bar holder or title is refused.
    void OnValidate() override;

private:
    void CreateProgressbarsDictionary(const std::vector<PowerProgress>& bars);
    void SetBarsRotation();
    void StartRun();
    void Die(const engine::Collider& hit);
    // The velocity the hit gives the dead body.
    engine::Vector3 HitThrow(const engine::Collider& hit) const;
    void EndIfFallenOff();
    void Finish(engine::Vector3 finishPosition);
    void Powerup(PowerType powerType, engine::SceneObject& pickupObject);
    void Portal(PowerType powerType);
    void AddPowerScore(PowerType powerType, float amount);
    void UpdatePowerUi();

    std::map<PowerType, engine::Ref<engine::Image>> progressBarsDictionary;
    PowerType currentPower = PowerType::Fire;  // the power in the lead
    float currentPowerValue = 0.0f;            // its strength, 0..1
    engine::Quaternion startBarsRotation;      // world rotation of the bar holder when created
    float startHeight = 0;                     // world y when created
    engine::Ref<GameC> game;                   // whose StartRun list this runner joined
};

namespace engine {
// In content: {"Power": "Fire", "ProgressBarFill": "fireFill"}.
template <>
struct FieldTraits<Player::PowerProgress> {
    static void Read(const Json& j, Player::PowerProgress& v, LoadContext& ctx);
    static void Remap(Player::PowerProgress& v, const RemapTable& map) {
        FieldTraits<Ref<Image>>::Remap(v.ProgressBarFill, map);
    }
};
}  // namespace engine
