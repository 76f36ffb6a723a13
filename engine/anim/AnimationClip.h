#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Keyframed local transforms of objects below an animator, addressed by path ("Body/Head";
// empty for the animator's own object). Values between keys are interpolated linearly
// (rotations along the shortest arc). File form:
//   {"length": 1.0, "loop": true, "tracks": [{"path": "Body",
//     "position": [[time, x, y, z], ...], "rotation": [[time, ex, ey, ez], ...] (Euler degrees),
//     "scale": [[time, x, y, z], ...]}],
//    "events": [{"time": 0.4, "function": "OnePunch"}]}
// "length" defaults to the time of the last key, "loop" to true. An event calls the method of that
// name (listed with ENGINE_METHODS, without a parameter) on every component of the animator's
// object that has one, when the clip's playback passes its time.
class AnimationClip {
public:
    struct VectorKey {
        float time;
        Vector3 value;
    };
    struct RotationKey {
        float time;
        Quaternion value;
    };
    struct Event {
        float time;
        std::string function;
    };
    struct Track {
        std::string path;
        std::vector<VectorKey> position;
        std::vector<RotationKey> rotation;
        std::vector<VectorKey> scale;
    };

    // Reads a clip; throws ContentError naming `label` and the member at fault.
    static AnimationClip Parse(const nlohmann::json& j, const std::string& label);

    float Length() const { return length_; }
    bool Loops() const { return loop_; }
    const std::vector<Track>& Tracks() const { return tracks_; }
    // In time order.
    const std::vector<Event>& Events() const { return events_; }

    // The clip time for `seconds` since the state began: wrapped when looping, else held at the end.
    float ClipTime(float seconds) const;
    static Vector3 Sample(const std::vector<VectorKey>& keys, float time);
    static Quaternion Sample(const std::vector<RotationKey>& keys, float time);

private:
    float length_ = 0;
    bool loop_ = true;
    std::vector<Track> tracks_;
    std::vector<Event> events_;
};

}  // namespace engine
