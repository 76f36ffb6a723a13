/*
 * Builds small physics scenes in code and records which colliders entered which triggers. Every
 * object from Make carries a TriggerLog, whose entries land in one static journal that Count reads
 * back. The journal outlives a fixture, so Reset empties it along with the scene, and a test that
 * loops over cases calls RestartWorld before each one.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/HeadlessFixture.h"

// Writes "Receiver<Other" into a shared journal for every trigger enter it gets.
class TriggerLog : public engine::Component {
public:
    static std::vector<std::string>& Journal();
    void OnTriggerEnter(engine::Collider& other) override;
};

// A scene built in code: objects with colliders and bodies, stepped one physics step per frame.
class PhysicsFixture : public testing_support::HeadlessFixture {
protected:
    PhysicsFixture() { Reset(); }

    void Reset() {
        TriggerLog::Journal().clear();
        LoadScene(R"({"objects": []})");
    }
    void RestartWorld() {
        RestartRuntime();
        Reset();
    }
    // Runs frames of exactly one physics step each.
    void StepPhysics(int steps = 1) { Step(steps, engine::Time::FixedDeltaTime()); }

    engine::SceneObject* Make(const std::string& name, engine::Vector3 position, engine::Vector3 euler = {},
                              engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetEulerAngles(euler);
        o->AddComponent<TriggerLog>();
        return o;
    }
    engine::BoxCollider* Box(engine::SceneObject* o, engine::Vector3 size, bool trigger = false) {
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return c;
    }
    // The first flag is kinematic and the second gravity, so Body(o, false, false) is a dynamic
    // body that floats. No collider is added; callers use Box for that.
    engine::RigidBody* Body(engine::SceneObject* o, bool kinematic, bool gravity = true, float mass = 1.0f) {
        auto* b = o->AddComponent<engine::RigidBody>();
        b->SetMass(mass);
        b->SetKinematic(kinematic);
        b->SetUseGravity(gravity);
        return b;
    }
    // A static ground slab whose top face lies at y = 0.
    engine::SceneObject* Ground(const std::string& name = "Ground") {
        // Half the slab's height of 1 is 0.5, so a centre at -0.5 puts the top at 0.
        engine::SceneObject* g = Make(name, {0, -0.5f, 0});
        Box(g, {200, 1, 200});
        return g;
    }
    int Count(const std::string& entry) const {
        int n = 0;
        // The comparison adds 0 or 1, so repeated enters of one pair are counted separately. "A<B"
        // is what A received and "B<A" what B received.
        for (const std::string& e : TriggerLog::Journal()) n += e == entry;
        return n;
    }
};
