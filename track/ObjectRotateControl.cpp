/*
 * Builds a rotation sequence holding a single tween on Awake and keeps its handle in the
 * component.
 */
#include "track/ObjectRotateControl.h"

#include "engine/tween/Tweens.h"

ENGINE_REGISTER_COMPONENT(ObjectRotateControl);

void ObjectRotateControl::Awake() { SimpleRotateObject(); }

void ObjectRotateControl::SimpleRotateObject() {
    _rotateSequence = engine::Tweens::NewSequence();
    _rotateSequence.Append(engine::Tweens::Rotate(GetTransform(), _rotateValue, _rotateSpeed,
                                                  engine::RotateMode::RelativeBlendable)
                               .SetEase(_rotateEaseType));
    // A loop count of -1 repeats without end; otherwise the one turn plays once.
    if (_isLoop) _rotateSequence.SetLoops(-1);
}
