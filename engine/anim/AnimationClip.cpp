/*
 * Turns clip JSON into keyframe tracks and timed events, then gives a track's value at a chosen
 * time. Parsing rejects malformed input with an error naming the member, so the sampling code
 * checks nothing: it counts on key lists that are non-empty and in time order. Playback time goes
 * through ClipTime first, and the result goes to Sample.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ContentError.h"
#include "engine/assets/JsonExcerpt.h"
#include "engine/assets/JsonNumber.h"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    throw ContentError(where + ": " + message);
}

// Builds one key list, with make turning the three numbers into the stored value. An empty array
// is refused, so an empty list in a Track can only mean that its member was absent.
template <class Key, class Make>
std::vector<Key> ReadKeys(const nlohmann::json& j, const std::string& where, Make make) {
    if (!j.is_array() || j.empty()) Fail(where, "expected a non-empty array of [time, x, y, z] keys");
    std::vector<Key> keys;
    for (const auto& key : j) {
        if (!key.is_array() || key.size() != 4 ||
            !std::all_of(key.begin(), key.end(), [](const auto& v) { return FitsFloat(v); }))
            Fail(where, "expected a key [time, x, y, z], got " + JsonExcerpt(key));
        float time = key[0].get<float>();
        if (!std::isfinite(time) || time < 0) Fail(where, "key times must be finite and not negative");
        if (!keys.empty() && time < keys.back().time) Fail(where, "key times must not decrease");
        keys.push_back({time, make(Vector3{key[1].get<float>(), key[2].get<float>(), key[3].get<float>()})});
    }
    return keys;
}

template <class Key>
float LastTime(const std::vector<Key>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

// Index i such that keys[i].time <= time < keys[i + 1].time; the caller handles the ends.
template <class Key>
size_t Segment(const std::vector<Key>& keys, float time) {
    // upper_bound finds the first key later than time, so the one before it starts the segment.
    // Equal key times are allowed and make a jump: for keys at 0, 1, 1, 2 and time 1 it finds
    // index 3 and gives 2, past the duplicate.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return static_cast<size_t>(it - keys.begin()) - 1;
}

}  // namespace

AnimationClip AnimationClip::Parse(const nlohmann::json& j, const std::string& label) {
    if (!j.is_object()) Fail(label, "a clip is a JSON object");
    AnimationClip clip;
    bool hasLength = false;
    // Members may come in any order, so whatever needs both length and events waits until after
    // the loop.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "length") {
            if (!FitsFloat(*it) || it->get<float>() <= 0)
                Fail(label + ": field 'length'", "expected a positive number");
            clip.length_ = it->get<float>();
            hasLength = true;
        } else if (key == "loop") {
            if (!it->is_boolean()) Fail(label + ": field 'loop'", "expected true or false");
            clip.loop_ = it->get<bool>();
        } else if (key == "tracks") {
            if (!it->is_array()) Fail(label + ": field 'tracks'", "expected an array");
            for (size_t i = 0; i < it->size(); ++i) {
                const auto& t = (*it)[i];
                std::string where = label + ": track " + std::to_string(i);
                if (!t.is_object()) Fail(where, "expected an object");
                Track track;
                for (auto m = t.begin(); m != t.end(); ++m) {
                    std::string field = where + ": field '" + m.key() + "'";
                    if (m.key() == "path") {
                        if (!m->is_string()) Fail(field, "expected a path like \"Body/Head\"");
                        track.path = m->get<std::string>();
                    } else if (m.key() == "position") {
                        track.position = ReadKeys<VectorKey>(*m, field, [](Vector3 v) { return v; });
                    } else if (m.key() == "rotation") {
                        // Once the angles are quaternions, a turn between keys takes the short
                        // way: from 0 to 270 degrees about one axis goes back 90.
                        track.rotation =
                            ReadKeys<RotationKey>(*m, field, [](Vector3 v) { return Quaternion::Euler(v); });
                    } else if (m.key() == "scale") {
                        track.scale = ReadKeys<VectorKey>(*m, field, [](Vector3 v) { return v; });
                    } else {
                        Fail(field, "unknown track member (path, position, rotation, scale)");
                    }
                }
                clip.tracks_.push_back(std::move(track));
            }
        } else if (key == "events") {
            if (!it->is_array()) Fail(label + ": field 'events'", "expected an array");
            for (size_t i = 0; i < it->size(); ++i) {
                const auto& e = (*it)[i];
                const std::string where = label + ": event " + std::to_string(i);
                // contains must come before each index, since indexing a const JSON object with a
                // missing key is undefined. Two members with both names present leave no room for
                // an unknown one.
                if (!e.is_object() || e.size() != 2 || !e.contains("time") || !FitsFloat(e["time"]) ||
                    !e.contains("function") || !e["function"].is_string() || e["function"].get<std::string>().empty())
                    Fail(where, "expected {\"time\": seconds, \"function\": \"MethodName\"}, got " + JsonExcerpt(e));
                const float time = e["time"].get<float>();
                if (!std::isfinite(time) || time < 0) Fail(where, "the time must be finite and not negative");
                clip.events_.push_back({time, e["function"].get<std::string>()});
            }
            // The checks below take back() as the latest event; events with equal times keep their
            // file order.
            std::stable_sort(clip.events_.begin(), clip.events_.end(),
                             [](const Event& a, const Event& b) { return a.time < b.time; });
        } else {
            Fail(label + ": field '" + key + "'", "unknown clip member (length, loop, tracks, events)");
        }
    }
    // A given length stands even if keys lie beyond it. Otherwise the latest key or event sets it:
    // a last key at 1 and an event at 1.2 give 1.2.
    if (!hasLength)
        for (const Track& t : clip.tracks_)
            clip.length_ = std::max({clip.length_, LastTime(t.position), LastTime(t.rotation), LastTime(t.scale)});
    if (!clip.events_.empty()) {
        if (!hasLength) clip.length_ = std::max(clip.length_, clip.events_.back().time);
        if (clip.events_.back().time > clip.length_)
            Fail(label + ": field 'events'", "an event lies beyond the clip's length");
    }
    return clip;
}

// For a looping clip of length 2, 5 seconds give 1 and exactly 2 gives 0; fmod keeps the sign, so
// -0.5 first stays -0.5 and is then lifted to 1.5. The early return for length 0 keeps fmod from a
// zero divisor.
float AnimationClip::ClipTime(float seconds) const {
    if (length_ <= 0) return 0;
    if (!loop_) return std::min(seconds, length_);
    float t = std::fmod(seconds, length_);
    return t < 0 ? t + length_ : t;
}

// Needs at least one key. Times outside the keys hold the first or last value, so Segment is
// reached only strictly between them and keys[i + 1] exists.
Vector3 AnimationClip::Sample(const std::vector<VectorKey>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    size_t i = Segment(keys, time);
    const VectorKey& a = keys[i];
    const VectorKey& b = keys[i + 1];
    // The segment's end is strictly later than its start, so this never divides by zero, even with
    // duplicate key times.
    return Vector3::LerpUnclamped(a.value, b.value, (time - a.time) / (b.time - a.time));
}

Quaternion AnimationClip::Sample(const std::vector<RotationKey>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    size_t i = Segment(keys, time);
    const RotationKey& a = keys[i];
    const RotationKey& b = keys[i + 1];
    return Quaternion::Slerp(a.value, b.value, (time - a.time) / (b.time - a.time));
}

}  // namespace engine
