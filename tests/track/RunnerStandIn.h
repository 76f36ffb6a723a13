#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/HeadlessFixture.h"

// Records the tags of the trigger colliders its object enters, as the runner would see them.
class ContactProbe : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override { tags.push_back(other.Owner().Tag()); }
    std::vector<std::string> tags;
};

// Track objects met by a stand-in for the runner's collider, in frames of one physics step each
// so that contacts land on known frames.
class RunnerStandInFixture : public testing_support::HeadlessFixture {
protected:
    static constexpr float kFrame = 0.02f;

    // A runner-sized kinematic body tagged `tag` at `at`, with a probe of what it enters.
    ContactProbe* AddRunnerStandIn(const std::string& tag, engine::Vector3 at) {
        engine::SceneObject* o = engine::SceneObject::Create("Runner");
        o->SetTag(tag);
        o->GetTransform().SetPosition(at);
        auto* body = o->AddComponent<engine::RigidBody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        o->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
        return o->AddComponent<ContactProbe>();
    }
    // Moves the stand-in along +z at `speed` units per second, a frame at a time, until it reaches `z`.
    void RunAlong(ContactProbe& standIn, float z, float speed) {
        engine::Transform& t = standIn.GetTransform();
        while (t.Position().z < z) {
            t.Translate({0, 0, speed * kFrame}, false);
            Step(1, kFrame);
        }
    }
};
