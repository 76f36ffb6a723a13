/*
 * Converts the persistent record to JSON text and back. Each stored value is wrapped in an object
 * with a "value" member, inside a Game or Settings section. Reading goes from section to holder to
 * value, and one ok flag passed through the helpers collects problems, so a bad member does not
 * stop the rest from being read.
 */
#include "game/SaveLoadData.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace {
using Json = nlohmann::ordered_json;

template <class T>
Json Stored(const StoredValue<T>& v) {
    // A braced pair that starts with a string becomes an object member, giving {"value":1} rather
    // than an array.
    return Json{{"value", v.Value()}};
}

// The object under `key`, or null when it is absent; a member of another type marks the read bad.
const Json* Section(const Json& parent, const char* key, bool& ok) {
    auto it = parent.find(key);
    if (it == parent.end()) return nullptr;
    if (!it->is_object()) {
        ok = false;
        return nullptr;
    }
    return &*it;
}

// For "Level" in {"Level":{"value":7}} this returns the node holding 7; a missing holder or value
// gives null without clearing ok.
const Json* StoredMember(const Json* section, const char* key, bool& ok) {
    if (!section) return nullptr;
    const Json* holder = Section(*section, key, ok);
    if (!holder) return nullptr;
    auto it = holder->find("value");
    return it == holder->end() ? nullptr : &*it;
}

void Read(const Json* section, const char* key, StoredValue<int>& out, bool& ok) {
    const Json* v = StoredMember(section, key, ok);
    if (!v) return;
    constexpr long long lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    // Unsigned numbers are checked as such: read as signed, the largest ones would wrap into range.
    const bool fits = v->is_number_unsigned()
                          ? v->get<unsigned long long>() <= static_cast<unsigned long long>(highest)
                          : v->is_number_integer() && v->get<long long>() >= lowest && v->get<long long>() <= highest;
    // With a 32-bit int, 2147483648 and 1.5 both fail: out keeps its value and the read is marked
    // bad.
    if (fits)
        out.Restore(static_cast<int>(v->get<long long>()));
    else
        ok = false;
}

void Read(const Json* section, const char* key, StoredValue<bool>& out, bool& ok) {
    const Json* v = StoredMember(section, key, ok);
    if (!v) return;
    if (v->is_boolean())
        out.Restore(v->get<bool>());
    else
        ok = false;
}
}  // namespace

std::string SaveLoadData::ToJson() const {
    Json j;
    j["Game"]["Level"] = Stored(Game.Level);
    j["Game"]["Coins"] = Stored(Game.Coins);
    j["Settings"]["SoundEnabled"] = Stored(Settings.SoundEnabled);
    j["Settings"]["VibrationEnabled"] = Stored(Settings.VibrationEnabled);
    return j.dump();
}

bool SaveLoadData::ReadJson(std::string_view text) {
    // With exceptions switched off by the last argument, malformed text comes back as a discarded
    // value.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    bool ok = true;
    const Json* game = Section(j, "Game", ok);
    Read(game, "Level", Game.Level, ok);
    Read(game, "Coins", Game.Coins, ok);
    const Json* settings = Section(j, "Settings", ok);
    Read(settings, "SoundEnabled", Settings.SoundEnabled, ok);
    Read(settings, "VibrationEnabled", Settings.VibrationEnabled, ok);
    return ok;
}
