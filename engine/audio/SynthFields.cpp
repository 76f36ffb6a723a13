/*
 * Checks and reads single JSON values for sound effects and music instruments, so that both word
 * their errors alike. A reader either yields a value within its limits or throws through
 * FailMember, which leaves callers nothing to check.
 */
#include "engine/audio/SynthFields.h"

#include <algorithm>
#include <array>

#include "engine/assets/ContentError.h"
#include "engine/assets/JsonExcerpt.h"

namespace engine {
namespace {

// In the order of SynthWave, because ReadWave casts the position to the enum: "triangle" is at 2,
// as is SynthWave::Triangle.
constexpr std::array kWaveNames{"sine", "square", "triangle", "saw", "noise"};
constexpr float kMaxSeconds = 10;

}  // namespace

// Must throw on every path: it is declared [[noreturn]], and the readers carry on after it as if
// the value were good.
void FailMember(const std::string& where, const std::string& key, const std::string& problem) {
    throw ContentError(where + ": field '" + key + "': " + problem);
}

float ReadNumber(const nlohmann::json& j, const std::string& where, const std::string& key, float min, float max) {
    if (!j.is_number()) FailMember(where, key, "expected a number, got " + JsonExcerpt(j));
    const float v = j.get<float>();
    // Both ends are allowed. Written as a negated range so that NaN, which fails any comparison,
    // is refused too.
    if (!(v >= min && v <= max))
        FailMember(where, key, "expected a number from " + std::to_string(min) + " to " + std::to_string(max));
    return v;
}

int ReadWhole(const nlohmann::json& j, const std::string& where, const std::string& key, int min, int max) {
    // Goes by how the number is stored, so 4.0 is refused where 4 is taken.
    if (!j.is_number_integer()) FailMember(where, key, "expected a whole number, got " + JsonExcerpt(j));
    const int v = j.get<int>();
    if (v < min || v > max)
        FailMember(where, key, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return v;
}

SynthWave ReadWave(const nlohmann::json& j, const std::string& where, const std::string& key) {
    // A value of another type goes through the same search and ends in the same message as an
    // unknown name.
    const std::string name = j.is_string() ? j.get<std::string>() : std::string();
    auto found = std::find(kWaveNames.begin(), kWaveNames.end(), name);
    if (found == kWaveNames.end()) FailMember(where, key, "expected sine, square, triangle, saw or noise");
    return static_cast<SynthWave>(found - kWaveNames.begin());
}

// Returns false, with the envelope untouched, for a key that is not its own, so callers can try it
// first and go on to their other members. Times go up to 10 seconds; sustain is a level from 0 to
// 1.
bool ReadEnvelopeMember(const nlohmann::json& j, const std::string& where, const std::string& key, Envelope& envelope) {
    if (key == "attack")
        envelope.attack = ReadNumber(j, where, key, 0, kMaxSeconds);
    else if (key == "decay")
        envelope.decay = ReadNumber(j, where, key, 0, kMaxSeconds);
    else if (key == "sustain")
        envelope.sustain = ReadNumber(j, where, key, 0, 1);
    else if (key == "release")
        envelope.release = ReadNumber(j, where, key, 0, kMaxSeconds);
    else
        return false;
    return true;
}

}  // namespace engine
