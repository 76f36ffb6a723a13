#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/Envelope.h"
#include "engine/audio/Oscillator.h"

namespace engine {

// Reading the members that sound effects and music instruments share. Each throws a
// ContentError "<where>: field '<key>': <problem>" for a value it cannot take.
[[noreturn]] void FailMember(const std::string& where, const std::string& key, const std::string& problem);
float ReadNumber(const nlohmann::json& j, const std::string& where, const std::string& key, float min, float max);
int ReadWhole(const nlohmann::json& j, const std::string& where, const std::string& key, int min, int max);
SynthWave ReadWave(const nlohmann::json& j, const std::string& where, const std::string& key);
// Reads `key` into the envelope when it is one of its members (attack, decay, sustain, release).
bool ReadEnvelopeMember(const nlohmann::json& j, const std::string& where, const std::string& key, Envelope& envelope);

}  // namespace engine
