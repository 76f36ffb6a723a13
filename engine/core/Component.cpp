/*
 * Passes enable changes, routine calls and list removal on to the current Runtime; with none, only
 * the enabled flag is kept and routine calls have no effect.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() {
    // An index of 0 or more means the runtime still lists this component for its start or a
    // per-frame pass, so it has to be unlisted before its memory goes.
    Runtime* r = Runtime::Current();
    if (r && (startQueueIndex_ >= 0 || passIndex_[0] >= 0 || passIndex_[1] >= 0 || passIndex_[2] >= 0))
        r->Unlist(*this);
}

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
const std::string& Component::Name() const { return owner_->Name(); }

std::string Component::DebugName() const {
    return owner_ ? owner_->DebugName() + ":" + std::string(typeName_) : std::string(typeName_);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // The flag is stored even when no runtime call follows, as on an inactive object; the live_
    // tests below keep a component from being enabled or disabled twice.
    enabled_ = enabled;
    Runtime* r = Runtime::Current();
    if (!r || !owner_ || destroyPending_) return;
    if (enabled && owner_->ActiveInHierarchy() && awoken_ && !live_)
        r->EnableComponent(*this);
    else if (!enabled && live_)
        r->DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Runtime* r = Runtime::Current();
    if (!r) return {};
    if (!owner_ || !owner_->ActiveInHierarchy() || destroyPending_) {
        Log::Warning("StartRoutine on a component whose object is inactive; the routine does not run", this);
        return {};
    }
    return r->Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Runtime* r = Runtime::Current()) r->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (Runtime* r = Runtime::Current()) r->Routines().StopAllOwnedBy(this);
}

}  // namespace engine
