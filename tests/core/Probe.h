/*
 * Defines the component that tests place in scenes to record which hooks ran and in what order.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

// A component that writes every hook it receives into a shared journal ("label.Hook").
class Probe : public engine::Component {
public:
    // Shared by all probes and kept between scenes and tests, so a test clears it before
    // comparing.
    static std::vector<std::string>& Journal();

    std::string label = "probe";
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Probe> peer;
    int updates = 0;
    int fixedUpdates = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        // Noted only the first time, so the journal does not grow with every frame; the counter
        // goes on.
        if (updates == 1) Note("Update");
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        if (fixedUpdates == 1) Note("FixedUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnValidate() override { Note("OnValidate"); }

    // Listed fields can be set from a scene text, as label is; the counters are left out.
    ENGINE_FIELDS(Probe, label, other, peer)

private:
    void Note(const char* hook) { Journal().push_back(label + "." + hook); }
};
