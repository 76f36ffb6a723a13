#pragma once
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/MethodCall.h"
#include "engine/core/Component.h"

namespace engine {

// Calls methods of other objects when a collider starts touching a trigger on this object: a
// designer's way to wire "when the runner reaches here, do that" without code.
//   {"type": "TriggerEvent", "tag": "Player", "onEnter": [{"target": "boss", "method": "GameManager.BossFight"}]}
class TriggerEvent : public Component {
public:
    std::string tag;                  // only colliders whose object carries this tag; empty: any
    std::vector<MethodCall> onEnter;  // called in list order

    ENGINE_FIELDS(TriggerEvent, tag, onEnter)

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace engine
