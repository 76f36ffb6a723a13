#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector4.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Runtime;
class Transform;

// Runs the tweens and sequences of a runtime in the frame's tween pass. Tweens live in a pool
// of fixed-size chunks, so starting and completing tweens in steady play allocates nothing once
// the pool has grown to the peak count. Tweens started during the pass (from a completion
// callback) first advance on the next frame.
class TweenManager final : public EngineSystem {
public:
    static constexpr int kFrameOrder = 1300;  // see EngineSystem
    // What a tween drives: a value through a getter and setter, or a transform property.
    enum class Property : uint8_t {
        Value,
        Position,
        LocalPosition,
        LocalScale,
        Euler,
        LocalEuler,
        BlendEuler,
        BlendLocalEuler,
        Timeline
    };

    explicit TweenManager(Runtime& runtime);
    ~TweenManager() override;

    // The manager of the current runtime: Current() finds it, Require() creates it if needed
    // (null only without a runtime).
    static TweenManager* Current();
    static TweenManager* Require();

    void TweenPass(float deltaTime, float unscaledDeltaTime) override;

    Tween StartValue(Object& target, std::function<Vector4()> getter, std::function<void(const Vector4&)> setter,
                     Vector4 goal, float duration);
    Tween StartTransform(Property property, Transform& target, Vector4 goal, float duration,
                         RotateMode mode = RotateMode::Fast);
    Sequence StartSequence();

    // Kills every tween driving the target and every sequence holding one; returns how many.
    int KillTarget(const Object& target);
    // Tweens and sequences alive (running, waiting for their delay, or inside a sequence).
    size_t LiveCount() const { return live_; }

private:
    friend class Tween;
    friend class Sequence;

    struct Child {
        uint32_t index;
        uint32_t id;
        float at;
    };

    // The fields a running tween's pass reads fill the first two cache lines of the record (the
    // record is line-aligned), so walking the pool in order streams 128 bytes per tween; the
    // rest is read only on start, completion or by sequences.
    struct alignas(64) Record {
        uint32_t id = 0;        // 0 while the slot is free
        uint32_t sequence = 0;  // id of the owning sequence, 0 when standalone
        double elapsed = 0;     // time since the start (after the delay)
        double inverseDuration = 0;
        float duration = 0;
        int loops = 1;  // < 0: endless
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        Property property = Property::Value;
        bool snapping = false;
        bool unscaled = false;
        bool started = false;
        bool advanced = false;  // has taken part in a tween pass
        bool relative = false;
        Ref<Object> target;
        std::function<void(const Vector4&)> setter;
        Vector4 start, change;
        RotateMode rotateMode = RotateMode::Fast;
        Vector4 end, goal, applied;
        float delay = 0;
        float lastInsert = 0;      // where the latest tween of a sequence was placed
        double waited = 0;         // time spent in the delay
        double sequenceTime = -1;  // last timeline position a sequence gave this child
        std::function<Vector4()> getter;
        std::function<void()> onComplete;
        std::vector<Child> children;  // a sequence's timeline
    };

    static constexpr uint32_t kChunkBits = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;

    Record& At(uint32_t index) { return chunks_[index >> kChunkBits][index & (kChunkSize - 1)]; }
    const Record& At(uint32_t index) const { return chunks_[index >> kChunkBits][index & (kChunkSize - 1)]; }
    Record* Find(uint32_t index, uint32_t id);
    const Record* Find(uint32_t index, uint32_t id) const;
    // The record behind a handle in the current runtime, or null.
    static Record* Lookup(uint32_t index, uint32_t id);
    uint32_t Acquire();
    void Release(uint32_t index);
    void Recycle(uint32_t index);

    void Advance(Record& r, uint32_t index, float deltaTime);
    void AdvanceTween(Record& r, uint32_t index, float deltaTime);
    void AdvanceSequence(uint32_t index, uint32_t id, float deltaTime);
    // Moves a sequence's tweens to timeline position `position`; false once the sequence is gone.
    bool SeekTimeline(uint32_t index, uint32_t id, double position, bool forward);
    void SeekChild(const Child& child, double local);
    double Span(const Record& r) const;
    double TimelineSpan(const Record& sequence) const;

    void Begin(Record& r);
    // The value at `elapsed` seconds after the start; `reached` when that is past the last loop.
    Vector4 Evaluate(const Record& r, double elapsed, bool reached) const;
    // The value once the last loop is past.
    Vector4 Settled(const Record& r) const;
    // Where loop `loop` of an incremental tween starts.
    Vector4 LoopStart(const Record& r, int64_t loop) const;
    bool Reached(const Record& r, double elapsed) const;
    void Apply(Record& r, Vector4 value);
    // Ask the processor for the record of active_[entry], or for the transform it drives and
    // that transform's parent; past the end they do nothing.
    void PrefetchRecord(size_t entry) const;
    void PrefetchTarget(size_t entry) const;

    void AddToSequence(uint32_t sequenceIndex, uint32_t sequenceId, Tween tween, float at, bool join);
    bool ContainsTarget(const Record& r, const Object& target) const;

    std::vector<std::unique_ptr<Record[]>> chunks_;
    uint32_t slotCount_ = 0;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> pendingFree_;  // released during the pass; recycled after it
    struct Entry {
        uint32_t index;
        uint32_t id;
    };
    std::vector<Entry> active_;  // standalone tweens and sequences, in start order
    size_t live_ = 0;
    bool inPass_ = false;
    bool activeDirty_ = false;  // active_ holds entries of released or nested tweens
};

}  // namespace engine
