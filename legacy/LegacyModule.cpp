#include "legacy/LegacyModule.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "finale/Boss.h"
#include "legacy/GameManager.h"
#include "legacy/LegacyCoin.h"
#include "legacy/LegacyScore.h"
#include "legacy/PlayerAttack.h"
#include "legacy/PlayerMovementOld.h"
#include "legacy/Spliter.h"
#include "legacy/UiHandler.h"
#include "player/RagdollHandler.h"

void RegisterLegacyModule(engine::ComponentRegistry& registry) {
    registry.Register<GameManager>("GameManager");
    registry.Register<LegacyCoin>("LegacyCoin");
    registry.Register<LegacyScore>("LegacyScore");
    registry.Register<PlayerAttack>("PlayerAttack");
    registry.Register<PlayerMovementOld>("PlayerMovementOld");
    registry.Register<Spliter>("Spliter");
    registry.Register<UiHandler>("UiHandler");
}
