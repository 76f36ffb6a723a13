/*
 * Keeps tweens and sequences as pooled records and plays them once per frame. Starting one takes a
 * slot and stores the goal; the start value is read by Begin when play begins, after the delay.
 * TweenPass then walks active_, turns elapsed time into a value (Evaluate) and writes it to the
 * target (Apply), while a sequence seeks its tweens to a point on its timeline instead. Slot index
 * and id together name a record, so a stale handle or list entry stops matching once the id
 * changes. Release ends a tween at once, but during the pass its slot is recycled only afterwards,
 * because its own functions may still be running.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Easing.h"

namespace engine {
namespace {

// Slack when comparing accumulated frame times with a duration, so a tween of 1 s stepped by
// 50 frames of 0.02f (whose float sum falls a hair short) ends on the 50th frame.
constexpr double kTimeEpsilon = 1e-6;

// Skips 0 when the counter wraps, since id 0 marks a free slot and an empty handle.
uint32_t NextId() {
    static uint32_t next = 0;
    if (++next == 0) ++next;
    return next;
}

bool IsEuler(TweenManager::Property p) {
    using P = TweenManager::Property;
    return p == P::Euler || p == P::LocalEuler || p == P::BlendEuler || p == P::BlendLocalEuler;
}

// fmod keeps the sign and drops whole turns, so 270 becomes -90 and -350 becomes 10. Exactly 180
// and -180 pass both tests unchanged, which preserves the direction of a half turn.
float WrapChange(float degrees) {
    float c = std::fmod(degrees, 360.0f);
    if (c > 180.0f)
        c -= 360.0f;
    else if (c < -180.0f)
        c += 360.0f;
    return c;
}

// The turn from Euler angles `from` to `to`: Euler(to) * Inverse(Euler(from)); about a single
// shared axis, the turn by the difference.
Quaternion EulerStep(Vector3 from, Vector3 to) {
    if (from.x == 0 && from.z == 0 && to.x == 0 && to.z == 0) return Quaternion::Euler({0, to.y - from.y, 0});
    if (from.y == 0 && from.z == 0 && to.y == 0 && to.z == 0) return Quaternion::Euler({to.x - from.x, 0, 0});
    if (from.x == 0 && from.y == 0 && to.x == 0 && to.y == 0) return Quaternion::Euler({0, 0, to.z - from.z});
    // Turns about different axes do not commute, so the angles cannot be subtracted here: the old
    // rotation is undone first, then the new one applied.
    return Quaternion::Euler(to) * Quaternion::Inverse(Quaternion::Euler(from));
}

Vector4 Scaled(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
Vector4 Sum(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vector4 Difference(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }

// The loop a tween is in `elapsed` seconds after its start (before the last loop is past).
// elapsed is never negative, so truncation is the floor (and much cheaper than std::floor).
inline int64_t LoopIndex(const auto& r, double elapsed) {
    // The slack makes a loop that ends a hair short count as ended: with a duration of 1,
    // 0.9999995 s is already loop 1.
    return static_cast<int64_t>((elapsed + kTimeEpsilon) * r.inverseDuration);
}

// The eased progress through the current loop, backwards in the odd loops of a yoyo.
inline float EasedProgress(const auto& r, double elapsed) {
    const double duration = r.duration;
    const double inverse = r.inverseDuration;
    const int64_t loopIndex = LoopIndex(r, elapsed);
    // With a duration of 2, 5 s is loop 2 at t = 0.5. The clamp is needed because the slack in
    // LoopIndex can round up to a loop that begins just after elapsed, giving a slightly negative
    // t.
    const float t =
        static_cast<float>(std::clamp((elapsed - static_cast<double>(loopIndex) * duration) * inverse, 0.0, 1.0));
    const bool backwards = r.loopType == LoopType::Yoyo && (loopIndex & 1);
    return Easing::Evaluate(r.ease, backwards ? 1.0f - t : t);
}

}  // namespace

TweenManager::TweenManager(Runtime& /*runtime*/) {}
TweenManager::~TweenManager() = default;

TweenManager* TweenManager::Current() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->FindSystem<TweenManager>() : nullptr;
}

TweenManager* TweenManager::Require() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        Log::Error("Tweens need a running engine; the tween was not started");
        return nullptr;
    }
    return &runtime->GetSystem<TweenManager>();
}

TweenManager::Record* TweenManager::Lookup(uint32_t index, uint32_t id) {
    TweenManager* manager = Current();
    return manager ? manager->Find(index, id) : nullptr;
}

// A slot is reused under a new id, so an old index and id pair yields null rather than the slot's
// new tenant.
TweenManager::Record* TweenManager::Find(uint32_t index, uint32_t id) {
    if (id == 0 || index >= slotCount_) return nullptr;
    Record& r = At(index);
    return r.id == id ? &r : nullptr;
}

const TweenManager::Record* TweenManager::Find(uint32_t index, uint32_t id) const {
    return const_cast<TweenManager*>(this)->Find(index, id);
}

uint32_t TweenManager::Acquire() {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        // Slots 0 to 255 share the first chunk and slot 256 opens the second. Existing chunks stay
        // where they are when chunks_ grows, so references to records survive.
        if (slotCount_ % kChunkSize == 0) chunks_.push_back(std::make_unique<Record[]>(kChunkSize));
        index = slotCount_++;
    }
    Record& r = At(index);
    std::vector<Child> children = std::move(r.children);  // keeps its capacity for reuse
    r = Record{};
    r.children = std::move(children);
    r.id = NextId();
    active_.push_back({index, r.id});
    ++live_;
    return index;
}

// Clearing the id first makes all handles read as done immediately and turns a second Release into
// a no-op. The entry in active_ stays behind until the next sweep, where it no longer matches.
void TweenManager::Release(uint32_t index) {
    Record& r = At(index);
    if (r.id == 0) return;
    r.id = 0;
    --live_;
    activeDirty_ = true;
    if (r.property == Property::Timeline)
        for (const Child& child : r.children)
            if (Find(child.index, child.id)) Release(child.index);
    // During the pass the record may still be running user code (its setter or callback), so
    // its functions are dropped only after the pass.
    if (inPass_)
        pendingFree_.push_back(index);
    else
        Recycle(index);
}

void TweenManager::Recycle(uint32_t index) {
    Record& r = At(index);
    r.getter = nullptr;
    r.setter = nullptr;
    r.onComplete = nullptr;
    r.target.Reset();
    r.children.clear();
    free_.push_back(index);
}

Tween TweenManager::StartValue(Object& target, std::function<Vector4()> getter,
                               std::function<void(const Vector4&)> setter, Vector4 goal, float duration) {
    const uint32_t index = Acquire();
    Record& r = At(index);
    r.property = Property::Value;
    r.target.Reset(&target);
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    r.goal = goal;
    // A negative duration becomes 0, which Reached treats as complete on the first step.
    r.duration = std::max(0.0f, duration);
    return Tween(index, r.id);
}

Tween TweenManager::StartTransform(Property property, Transform& target, Vector4 goal, float duration,
                                   RotateMode mode) {
    const uint32_t index = Acquire();
    Record& r = At(index);
    r.property = property;
    r.rotateMode = mode;
    r.target.Reset(&target);
    r.goal = goal;
    r.duration = std::max(0.0f, duration);
    return Tween(index, r.id);
}

Sequence TweenManager::StartSequence() {
    const uint32_t index = Acquire();
    Record& r = At(index);
    r.property = Property::Timeline;
    return Sequence(index, r.id);
}

// Tweens inside a sequence are passed over because the sequence has its own entry and dies whole,
// so a sequence with three tweens on the target counts once. Release leaves active_ untouched,
// which keeps the loop index valid.
int TweenManager::KillTarget(const Object& target) {
    int killed = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        const Entry e = active_[i];
        const Record* r = Find(e.index, e.id);
        if (!r || r->sequence != 0 || !ContainsTarget(*r, target)) continue;
        Release(e.index);
        ++killed;
    }
    return killed;
}

bool TweenManager::ContainsTarget(const Record& r, const Object& target) const {
    if (r.property != Property::Timeline) return r.target.Get() == &target;
    for (const Child& child : r.children)
        if (const Record* c = Find(child.index, child.id); c && c->target.Get() == &target) return true;
    return false;
}

namespace {
// How far ahead of the tween at work the pass fetches a record, and the transform it drives.
constexpr size_t kRecordAhead = 8;
constexpr size_t kTargetAhead = 4;
}  // namespace

void TweenManager::PrefetchRecord(size_t entry) const {
    if (entry >= active_.size()) return;
    const Record& r = At(active_[entry].index);
    __builtin_prefetch(&r);
    // The fields the pass reads span two 64-byte cache lines, so the second is requested as well.
    __builtin_prefetch(reinterpret_cast<const char*>(&r) + 64);
}

void TweenManager::PrefetchTarget(size_t entry) const {
    if (entry >= active_.size()) return;
    const Record& r = At(active_[entry].index);
    // A value tween may target any kind of Object and a timeline has no target, so the cast to
    // Transform below holds only for the remaining properties.
    if (r.property == Property::Value || r.property == Property::Timeline) return;
    if (const Object* o = r.target.Get()) {
        const auto* transform = static_cast<const Transform*>(o);
        transform->PrefetchPose();
        if (const Transform* parent = transform->Parent()) parent->PrefetchPose();
    }
}

void TweenManager::TweenPass(float deltaTime, float unscaledDeltaTime) {
    inPass_ = true;
    // The count is taken before any user code runs, so tweens appended by callbacks wait for the
    // next frame.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        // The pass is a chain of misses on a long track (record, transform, its parent): each
        // link is fetched some tweens ahead of its use, once the link before it has arrived.
        PrefetchRecord(i + kRecordAhead);
        PrefetchTarget(i + kTargetAhead);
        // Copied, not referenced: a callback that starts a tween can make active_ reallocate.
        const Entry e = active_[i];
        Record* r = Find(e.index, e.id);
        if (!r || r->sequence != 0) continue;
        Advance(*r, e.index, r->unscaled ? unscaledDeltaTime : deltaTime);
    }
    // Cleared before recycling: destroying a callback may release another tween, which must then
    // be recycled directly instead of growing pendingFree_ while it is being walked.
    inPass_ = false;
    for (uint32_t index : pendingFree_) Recycle(index);
    pendingFree_.clear();
    if (activeDirty_) {
        // Removes dead entries and tweens now owned by a sequence; erase_if keeps the others in
        // start order.
        std::erase_if(active_, [this](const Entry& e) {
            const Record* r = Find(e.index, e.id);
            return !r || r->sequence != 0;
        });
        activeDirty_ = false;
    }
}

// Setting advanced, even while the delay is still running, closes the window in which
// AddToSequence accepts the record. An exception from a getter, setter or callback ends this tween
// alone and the pass goes on. The id is copied because Release zeroes the one in the record.
void TweenManager::Advance(Record& r, uint32_t index, float deltaTime) {
    const uint32_t id = r.id;
    r.advanced = true;
    try {
        if (r.property == Property::Timeline)
            AdvanceSequence(index, id, deltaTime);
        else
            AdvanceTween(r, index, deltaTime);
    } catch (const std::exception& error) {
        Log::Error(std::string("A tween failed and was stopped: ") + error.what(), r.target.Get());
        if (Find(index, id)) Release(index);
    } catch (...) {
        Log::Error("A tween failed and was stopped", r.target.Get());
        if (Find(index, id)) Release(index);
    }
}

// `r` stays valid while user code starts tweens (the pool grows by whole chunks), and a tween
// released during the pass keeps its slot until the pass ends, so `r.id == id` tells whether it
// is still alive.
void TweenManager::AdvanceTween(Record& r, uint32_t index, float deltaTime) {
    const uint32_t id = r.id;
    if (!r.target) {
        Release(index);
        return;
    }
    if (!r.started) {
        r.waited += deltaTime;
        if (r.waited + kTimeEpsilon < r.delay) return;
        // Time beyond the delay is played at once: with a delay of 0.5 s and 0.52 s waited, the
        // tween starts 0.02 s in.
        deltaTime = static_cast<float>(std::max(0.0, r.waited - r.delay));
        Begin(r);
        // Begin may call the user's getter, which can kill this very tween.
        if (r.id != id) return;
    }
    r.elapsed += deltaTime;
    const bool done = Reached(r, r.elapsed);
    if (!done && r.property == Property::Value && !r.snapping && r.loopType != LoopType::Incremental) {
        // The common case, a plain value between its start and end, computed in place.
        const Vector4 value = Sum(r.start, Scaled(r.change, EasedProgress(r, r.elapsed)));
        r.setter(value);
        return;
    }
    Apply(r, Evaluate(r, r.elapsed, done));
    // The setter may have killed the tween, in which case the completion callback must not run.
    if (!done || r.id != id) return;
    // Released before the callback, so the handle already reads as done inside it. The function
    // itself is still intact, since recycling waits for the end of the pass.
    Release(index);
    if (r.onComplete) r.onComplete();
}

void TweenManager::AdvanceSequence(uint32_t index, uint32_t id, float deltaTime) {
    Record& s = At(index);
    bool anyLive = false;
    for (const Child& child : s.children) {
        if (Record* c = Find(child.index, child.id)) {
            if (c->target)
                anyLive = true;
            else
                Release(child.index);
        }
    }
    // This also covers a sequence without tweens. It ends here without calling onComplete.
    if (!anyLive) {
        Release(index);
        return;
    }
    if (!s.started) {
        s.waited += deltaTime;
        if (s.waited + kTimeEpsilon < s.delay) return;
        deltaTime = static_cast<float>(std::max(0.0, s.waited - s.delay));
        s.started = true;
    }
    const double span = TimelineSpan(s);
    const double previous = s.elapsed;
    s.elapsed += deltaTime;
    const bool finite = s.loops > 0;
    // A timeline of no length finishes at once, even with endless loops, as there is nothing to
    // divide the time by.
    const bool done = span <= 0 || (finite && s.elapsed + kTimeEpsilon >= span * s.loops);
    const bool yoyo = s.loopType == LoopType::Yoyo;

    struct Place {
        int64_t loop;
        double position;
        bool forward;
    };
    // Maps time to a loop and a timeline position. With a span of 2 s and yoyo, 2.5 s is loop 1 at
    // 0.5, mirrored to 1.5 and running backwards. At the end of a finite run the last loop is kept
    // at full span; 6 s of three loops is loop 2 at 2, not loop 3 at 0.
    auto locate = [&](double elapsed) {
        Place p{0, span, true};
        if (span <= 0) return p;
        p.loop = static_cast<int64_t>(std::floor((elapsed + kTimeEpsilon) / span));
        if (finite && p.loop >= s.loops) {
            p.loop = s.loops - 1;
            p.position = span;
        } else {
            p.position = std::clamp(elapsed - static_cast<double>(p.loop) * span, 0.0, span);
        }
        if (yoyo && (p.loop & 1)) {
            p.position = span - p.position;
            p.forward = false;
        }
        return p;
    };
    const Place from = locate(previous);
    const Place to = locate(done ? span * std::max(s.loops, 1) : s.elapsed);
    if (to.loop > from.loop) {
        // Finish the loop that ended, then rewind for a restart.
        if (!SeekTimeline(index, id, from.forward ? span : 0.0, from.forward)) return;
        // A yoyo needs no rewind because its next loop begins where this one ended. Rewinding in
        // reverse order applies the first added tween last, so its start value wins when several
        // drive the same property.
        if (!yoyo && !SeekTimeline(index, id, 0.0, false)) return;
    }
    if (!SeekTimeline(index, id, to.position, to.forward)) return;
    if (!done) return;
    Release(index);
    if (s.onComplete) s.onComplete();
}

// Visits tweens in the order they were added, or in reverse when running backwards. A setter or
// callback may kill the sequence midway, so its life is checked after each one and the caller must
// stop on false.
bool TweenManager::SeekTimeline(uint32_t index, uint32_t id, double position, bool forward) {
    const Record& s = At(index);
    const size_t n = s.children.size();
    for (size_t k = 0; k < n; ++k) {
        const Child child = s.children[forward ? k : n - 1 - k];
        SeekChild(child, position - child.at);
        if (!Find(index, id)) return false;
    }
    return true;
}

// Plays one tween at a time relative to its place on the timeline. For a tween placed at 1 with a
// delay of 0.5, timeline position 2 gives local 1 and 0.5 s of play.
void TweenManager::SeekChild(const Child& child, double local) {
    Record* c = Find(child.index, child.id);
    if (!c) return;
    if (!c->target) {
        Release(child.index);
        return;
    }
    // Not reached yet, so the start value stays unread and can still pick up what earlier tweens
    // do to the target.
    if (local < 0 && !c->started) return;
    const double span = Span(*c);
    local = std::clamp(local, 0.0, span);
    // A tween resting at either end is not written again, which leaves the target free for others.
    // The initial sequenceTime of -1 never equals a clamped time, so the first seek gets through.
    if (local == c->sequenceTime) return;
    const double previous = c->sequenceTime;
    c->sequenceTime = local;
    double playing = local - c->delay;
    if (playing < 0) {
        if (!c->started) return;
        // Rewound into its delay after having started, the tween holds its start value.
        playing = 0;
    }
    if (!c->started) {
        Begin(*c);
        if (!Find(child.index, child.id)) return;
    }
    const bool reached = Reached(*c, playing);
    Apply(*c, Evaluate(*c, playing, reached));
    // Completion does not release the tween here: later loops of the sequence may replay it, and
    // it is released along with the sequence.
    if (reached && previous < span && Find(child.index, child.id) && c->onComplete) c->onComplete();
}

double TweenManager::Span(const Record& r) const {
    // A delay of 0.5 and three loops of 1 s make 3.5 s; an endless tween counts as one loop.
    return static_cast<double>(r.delay) + static_cast<double>(r.duration) * std::max(r.loops, 1);
}

// The latest end among the live tweens: one at 0 lasting 2 s and one at 1 lasting 1.5 s give 2.5.
// An empty timeline gives 0.
double TweenManager::TimelineSpan(const Record& sequence) const {
    double span = 0;
    for (const Child& child : sequence.children)
        if (const Record* c = Find(child.index, child.id)) span = std::max(span, child.at + Span(*c));
    return span;
}

void TweenManager::Begin(Record& r) {
    Transform* transform = r.property == Property::Value ? nullptr : static_cast<Transform*>(r.target.Get());
    switch (r.property) {
        case Property::Value: r.start = r.getter(); break;
        case Property::Position: r.start = Vector4(transform->Position()); break;
        case Property::LocalPosition: r.start = Vector4(transform->LocalPosition()); break;
        case Property::LocalScale: r.start = Vector4(transform->LocalScale()); break;
        case Property::Euler: r.start = Vector4(transform->EulerAngles()); break;
        case Property::LocalEuler: r.start = Vector4(transform->LocalEulerAngles()); break;
        case Property::BlendEuler:
        case Property::BlendLocalEuler:
        // A blendable rotation counts the degrees it has added so far, so it starts from zero
        // whatever the transform's rotation is.
        case Property::Timeline: r.start = Vector4::Zero(); break;
    }
    r.started = true;
    const bool blend = r.property == Property::BlendEuler || r.property == Property::BlendLocalEuler;
    r.end = (r.relative && !blend) ? Sum(r.start, r.goal) : r.goal;
    r.change = Difference(r.end, r.start);
    // From 350 to 10 the change of -340 becomes 20, so the tween runs on to 370. The end value
    // stays 10, the same orientation. Relative goals and FastBeyond360 keep their whole turns.
    if (IsEuler(r.property) && !blend && !r.relative && r.rotateMode == RotateMode::Fast) {
        r.change.x = WrapChange(r.change.x);
        r.change.y = WrapChange(r.change.y);
        r.change.z = WrapChange(r.change.z);
    }
    r.applied = Vector4::Zero();
    // The zero avoids a division by zero; Reached reports such a tween as complete, so Evaluate
    // goes to Settled without using it.
    r.inverseDuration = r.duration > 0 ? 1.0 / r.duration : 0.0;
}

bool TweenManager::Reached(const Record& r, double elapsed) const {
    return r.duration <= 0 || (r.loops > 0 && elapsed + kTimeEpsilon >= static_cast<double>(r.duration) * r.loops);
}

Vector4 TweenManager::LoopStart(const Record& r, int64_t loop) const {
    // Rotations wrap so endless spins keep their precision.
    Vector4 base;
    for (int i = 0; i < 4; ++i) {
        // Multiplied in double before narrowing. Five loops of 90 degrees give 450, stored as 90;
        // dropping a whole turn leaves the orientation unchanged.
        double offset = static_cast<double>(r.change[i]) * static_cast<double>(loop);
        if (IsEuler(r.property)) offset = std::fmod(offset, 360.0);
        base[i] = r.start[i] + static_cast<float>(offset);
    }
    return base;
}

// Returns the stored end value where it can, since start plus change may miss it by a rounding
// error. A yoyo of two loops finishes at its start and one of three at its end. Three incremental
// loops of 10 from 0 start the last at 20 and settle at 30.
Vector4 TweenManager::Settled(const Record& r) const {
    const int loops = std::max(r.loops, 1);
    switch (r.loopType) {
        case LoopType::Restart: return r.end;
        case LoopType::Yoyo: return (loops % 2) ? r.end : r.start;
        case LoopType::Incremental: return loops == 1 ? r.end : Sum(LoopStart(r, loops - 1), r.change);
    }
    return r.end;
}

Vector4 TweenManager::Evaluate(const Record& r, double elapsed, bool reached) const {
    if (reached) return Settled(r);
    const float eased = EasedProgress(r, elapsed);
    const Vector4 base = r.loopType == LoopType::Incremental ? LoopStart(r, LoopIndex(r, elapsed)) : r.start;
    return Sum(base, Scaled(r.change, eased));
}

void TweenManager::Apply(Record& r, Vector4 value) {
    if (r.snapping)
        for (int i = 0; i < 4; ++i) value[i] = std::round(value[i]);
    Transform* transform = r.property == Property::Value ? nullptr : static_cast<Transform*>(r.target.Get());
    const Vector3 v(value.x, value.y, value.z);
    switch (r.property) {
        case Property::Value: r.setter(value); break;
        case Property::Position: transform->SetPosition(v); break;
        case Property::LocalPosition: transform->SetLocalPosition(v); break;
        case Property::LocalScale: transform->SetLocalScale(v); break;
        case Property::Euler: transform->SetRotation(Quaternion::Euler(v)); break;
        case Property::LocalEuler: transform->SetLocalRotation(Quaternion::Euler(v)); break;
        case Property::BlendEuler:
        case Property::BlendLocalEuler: {
            // Nothing new to add, so the transform is not written and its rotation is not
            // renormalized needlessly.
            if (value.x == r.applied.x && value.y == r.applied.y && value.z == r.applied.z) break;
            // Only this tween's own change since the last frame, about the world (or parent) axes.
            const Quaternion step = EulerStep({r.applied.x, r.applied.y, r.applied.z}, v);
            const Quaternion local = transform->LocalRotation();
            // Without a parent the world axes are the local ones: the first and last branches agree.
            // NOLINTNEXTLINE(bugprone-branch-clone)
            if (r.property == Property::BlendLocalEuler) {
                transform->SetLocalRotation((step * local).Normalized());
            } else if (const Transform* parent = transform->Parent()) {
                // The world turn taken back under the parent, without the world matrix of the
                // transform itself (its world rotation is the parent's times its own).
                const Quaternion above = parent->Rotation();
                transform->SetLocalRotation(Quaternion::Inverse(above) * (step * (above * local)).Normalized());
            } else {
                transform->SetLocalRotation((step * local).Normalized());
            }
            // Remembers the total added so far. With 30 degrees applied and a new value of 45, the
            // next step turns by 15; without this line the full 45 would be added again.
            r.applied = value;
            break;
        }
        case Property::Timeline: break;
    }
}

// Places a tween at the start of the latest one (join), at the given second, or at the current end
// when the time is negative. After a 2 s timeline, the next appended tween lands at 2, and one
// joined to it also gets 2. Joining an empty sequence places the tween at 0.
void TweenManager::AddToSequence(uint32_t sequenceIndex, uint32_t sequenceId, Tween tween, float at, bool join) {
    Record* s = Find(sequenceIndex, sequenceId);
    if (!s) return;
    Record* t = Find(tween.index_, tween.id_);
    if (!t) {
        Log::Warning("A finished or killed tween cannot join a sequence; ignored");
        return;
    }
    if (t->sequence != 0 || t->advanced || s->advanced) {
        Log::Warning("A tween can join a sequence only before either of them has started; ignored", t->target.Get());
        return;
    }
    if (t->loops < 0) {
        Log::Warning("An endless tween plays once inside a sequence", t->target.Get());
        t->loops = 1;
    }
    if (join)
        at = s->lastInsert;
    else if (at < 0)
        at = static_cast<float>(TimelineSpan(*s));
    s->lastInsert = at;
    s->children.push_back({tween.index_, tween.id_, at});
    // From here TweenPass skips the tween's own entry and only the sequence drives it; the flag
    // below has that entry swept after the next pass.
    t->sequence = sequenceId;
    activeDirty_ = true;
}

}  // namespace engine
