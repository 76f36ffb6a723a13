#pragma once
#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "player/Player.h"
#include "player/PlayerFxController.h"
#include "player/RagdollHandler.h"
#include "tests/support/HeadlessFixture.h"

// The shipped runner prefab on a wide floor beside the managers it talks to (game flow, finale,
// the poof pools). Far off to the side stand tagged trigger objects, one per contact, which a
// test hands to the runner as the physics world would on a contact.
class PlayerFixture : public testing_support::HeadlessFixture {
protected:
    static constexpr int kContactsPerTag = 12;

    void LoadRunner(const std::string& runnerPose = R"({"position": [0, 0, 0]})") {
        std::string s = R"({"objects": [
            {"id": "game", "name": "GameC", "components": [{"type": "GameC"}]},
            {"id": "save", "name": "Save", "components": [{"type": "SaveLoadSystem", "saveDelay": 0}]},
            {"id": "finale", "name": "FinaleController", "components": [{"type": "FinaleController"}]},
            {"id": "pools", "name": "PoolManager", "components": [{"type": "PoolManager"},
              {"type": "PoolGenerator", "pools": [{"template": {"prefab": "prefabs/poof_star.json"}, "count": 6},
                                                  {"template": {"prefab": "prefabs/poof_dust.json"}, "count": 6}]}]},
            {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0]},
             "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
            {"id": "runner", "prefab": "prefabs/runner.json", "transform": )" +
                        runnerPose + "}";
        int n = 0;
        for (const char* tag : {"Fire", "Water", "PortalFire", "PortalWater", "Ground", "Obstacle", "Finish", "Boss"})
            for (int i = 0; i < kContactsPerTag; ++i, ++n)
                s += ",\n{\"id\": \"c" + std::to_string(n) + "\", \"name\": \"" + tag + " " + std::to_string(i) +
                     "\", \"tag\": \"" + tag + "\", \"transform\": {\"position\": [100, 0, " + std::to_string(3 * n) +
                     "]}, \"components\": [{\"type\": \"BoxCollider\", \"isTrigger\": true}]}";
        LoadScene(s + "]}");
        Step(3);  // first frames and the game's start-up step
        runner = Find("Runner");
        player = runner->GetComponent<Player>();
        fx = runner->GetComponent<PlayerFxController>();
        bars = Find("Power Bars");
    }

    // Hands the runner a contact with the next unused object of that tag.
    void Touch(const std::string& tag) {
        engine::SceneObject* object = Find(tag + " " + std::to_string(used[tag]++));
        ASSERT_NE(object, nullptr) << tag;
        player->OnTriggerEnter(*object->GetComponent<engine::Collider>());
    }
    // Touches tag `times` times.
    void Touch(const std::string& tag, int times) {
        for (int i = 0; i < times; ++i) Touch(tag);
    }

    engine::Image& Bar(const char* name) { return *FindComponent<engine::Image>(name); }
    engine::Text& Title() { return *FindComponent<engine::Text>("Title"); }
    engine::Animator& Anim() { return *runner->GetComponent<engine::Animator>(); }
    engine::SceneObject& Bone(const char* path) { return runner->GetTransform().Find(path)->Owner(); }
    engine::SceneObject& BreathObject(const char* name) {
        return Bone((std::string("Hips/Spine/Head/") + name).c_str());
    }
    engine::SceneObject& Dragon(const char* name) { return runner->GetTransform().Find(name)->Owner(); }

    // Moves every copy of a poof pool out of the way, so the next poof is the one at its place.
    void ClearPoofs(const char* pool) {
        const engine::Transform& holder = Find(pool)->GetTransform();
        for (size_t i = 0; i < holder.ChildCount(); ++i) holder.Child(i).SetPosition({0, -100, 0});
    }
    // Whether an active copy of the pool stands at `place`, unturned.
    bool PoofAt(const char* pool, engine::Vector3 place) const {
        const engine::Transform& holder = Find(pool)->GetTransform();
        for (size_t i = 0; i < holder.ChildCount(); ++i) {
            const engine::Transform& copy = holder.Child(i);
            if (copy.Owner().ActiveSelf() && (copy.Position() - place).Magnitude() < 1e-4f)
                return copy.Rotation() == engine::Quaternion::Identity();
        }
        return false;
    }
    engine::Vector3 PoofPlace() const { return runner->GetTransform().Find("Poof Place")->Position(); }

    engine::SceneObject* runner = nullptr;
    Player* player = nullptr;
    PlayerFxController* fx = nullptr;
    engine::SceneObject* bars = nullptr;  // the holder of the bars and the title
    std::map<std::string, int> used;
};
