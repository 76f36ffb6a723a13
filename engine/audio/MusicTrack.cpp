#include "engine/audio/MusicTrack.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>

#include "engine/assets/ContentError.h"
#include "engine/assets/JsonExcerpt.h"

namespace engine {
namespace {

constexpr std::array kWaveNames{"sine", "square", "triangle", "saw", "noise"};
constexpr int kMaxBars = 16;

float Number(const nlohmann::json& j, const std::string& where, float min, float max) {
    if (!j.is_number()) throw ContentError(where + ": expected a number, got " + JsonExcerpt(j));
    const float v = j.get<float>();
    if (!(v >= min && v <= max))
        throw ContentError(where + ": expected a number from " + std::to_string(min) + " to " + std::to_string(max));
    return v;
}

int Whole(const nlohmann::json& j, const std::string& where, int min, int max) {
    if (!j.is_number_integer()) throw ContentError(where + ": expected a whole number, got " + JsonExcerpt(j));
    const int v = j.get<int>();
    if (v < min || v > max)
        throw ContentError(where + ": expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return v;
}

const nlohmann::json& Object(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) throw ContentError(where + ": expected an object, got " + JsonExcerpt(j));
    return j;
}

// "C4" -> 261.6 Hz, "F#3", "Bb2"; 0 when `text` is not a note name.
float NoteHz(std::string_view text) {
    static constexpr std::array<int, 7> kSemitones{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return 0;
    int semitone = kSemitones[static_cast<size_t>(text[0] - 'A')];
    size_t at = 1;
    if (text[at] == '#') ++semitone, ++at;
    else if (text[at] == 'b') --semitone, ++at;
    if (at + 1 != text.size() || text[at] < '0' || text[at] > '8') return 0;
    const int midi = 12 * (text[at] - '0' + 1) + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

MusicInstrument ParseInstrument(const nlohmann::json& j, const std::string& where) {
    MusicInstrument in;
    for (auto it = Object(j, where).begin(); it != j.end(); ++it) {
        const std::string field = where + ": field '" + it.key() + "'";
        if (it.key() == "wave") {
            auto name = it->is_string() ? it->get<std::string>() : std::string();
            auto found = std::find(kWaveNames.begin(), kWaveNames.end(), name);
            if (found == kWaveNames.end()) throw ContentError(field + ": expected sine, square, triangle, saw or noise");
            in.wave = static_cast<SynthWave>(found - kWaveNames.begin());
        } else if (it.key() == "volume") {
            in.volume = Number(*it, field, 0, 1);
        } else if (it.key() == "attack") {
            in.envelope.attack = Number(*it, field, 0, 10);
        } else if (it.key() == "decay") {
            in.envelope.decay = Number(*it, field, 0, 10);
        } else if (it.key() == "sustain") {
            in.envelope.sustain = Number(*it, field, 0, 1);
        } else if (it.key() == "release") {
            in.envelope.release = Number(*it, field, 0, 10);
        } else if (it.key() == "lowpass") {
            in.lowpassHz = Number(*it, field, 20, 20000);
        } else if (it.key() == "drop") {
            in.drop = Number(*it, field, 0, 48);
        } else if (it.key() == "note") {
            in.noteHz = it->is_string() ? NoteHz(it->get<std::string>()) : 0;
            if (in.noteHz == 0) throw ContentError(field + ": expected a note name such as \"C4\", got " + JsonExcerpt(*it));
        } else {
            throw ContentError(field + ": unknown member (wave, volume, attack, decay, sustain, release, lowpass, drop, note)");
        }
    }
    return in;
}

MusicTrack::Pattern ParsePattern(const nlohmann::json& j, const std::string& where, const MusicTrack& track,
                                 const std::map<std::string, int>& instruments) {
    MusicTrack::Pattern pattern;
    const int barSteps = track.StepsPerBar();
    for (auto it = Object(j, where).begin(); it != j.end(); ++it) {
        const std::string field = where + ": instrument '" + it.key() + "'";
        auto instrument = instruments.find(it.key());
        if (instrument == instruments.end()) throw ContentError(field + ": no such instrument in 'instruments'");
        if (!it->is_string()) throw ContentError(field + ": expected a string of steps, got " + JsonExcerpt(*it));
        std::istringstream tokens(it->get<std::string>());
        std::string token;
        int step = 0;
        size_t lastNotes = 0, lastCount = 0;  // the notes a "-" holds longer
        for (; tokens >> token; ++step) {
            const std::string at = field + ": step " + std::to_string(step + 1) + " '" + token + "'";
            if (token == ".") {
                lastCount = 0;
            } else if (token == "-") {
                if (lastCount == 0) throw ContentError(at + ": a hold with no note before it");
                for (size_t n = lastNotes; n < lastNotes + lastCount; ++n) ++pattern.notes[n].steps;
            } else {
                lastNotes = pattern.notes.size();
                lastCount = 0;
                std::istringstream chord(token);
                std::string name;
                while (std::getline(chord, name, '+')) {
                    const MusicInstrument& in = track.instruments[static_cast<size_t>(instrument->second)];
                    const float hz = name == "x" ? in.noteHz : NoteHz(name);
                    if (hz == 0) throw ContentError(at + ": expected a note (\"C4\", \"F#3\", \"Bb2\", \"x\"), \"-\" or \".\"");
                    pattern.notes.push_back({step, instrument->second, hz, 1});
                    ++lastCount;
                }
            }
        }
        if (step == 0 || step % barSteps != 0 || step > kMaxBars * barSteps)
            throw ContentError(field + ": " + std::to_string(step) + " steps; expected whole bars of " + std::to_string(barSteps) +
                               " steps, at most " + std::to_string(kMaxBars) + " bars");
        if (pattern.steps != 0 && pattern.steps != step)
            throw ContentError(field + ": " + std::to_string(step) + " steps where the pattern's other instruments have " +
                               std::to_string(pattern.steps));
        pattern.steps = step;
    }
    if (pattern.steps == 0) throw ContentError(where + ": expected at least one instrument's steps");
    std::stable_sort(pattern.notes.begin(), pattern.notes.end(),
                     [](const MusicTrack::Note& a, const MusicTrack::Note& b) { return a.step < b.step; });
    pattern.firstNote.assign(static_cast<size_t>(pattern.steps) + 1, 0);
    size_t n = 0;
    for (int s = 0; s <= pattern.steps; ++s) {
        while (n < pattern.notes.size() && pattern.notes[n].step < s) ++n;
        pattern.firstNote[static_cast<size_t>(s)] = static_cast<uint32_t>(n);
    }
    return pattern;
}

MusicTrack::Section ParseSection(const nlohmann::json& j, const std::string& where, const MusicTrack& track) {
    MusicTrack::Section section;
    bool hasOrder = false;
    for (auto it = Object(j, where).begin(); it != j.end(); ++it) {
        const std::string field = where + ": field '" + it.key() + "'";
        if (it.key() == "order") {
            if (!it->is_array() || it->empty()) throw ContentError(field + ": expected a list of pattern names");
            for (const auto& name : *it) {
                auto found = std::find_if(track.patterns.begin(), track.patterns.end(), [&](const MusicTrack::Pattern& p) {
                    return name.is_string() && p.name == name.get<std::string>();
                });
                if (found == track.patterns.end()) throw ContentError(field + ": no pattern named " + JsonExcerpt(name));
                section.order.push_back(static_cast<int>(found - track.patterns.begin()));
            }
            hasOrder = true;
        } else if (it.key() == "loop") {
            if (!it->is_boolean()) throw ContentError(field + ": expected true or false");
            section.loop = it->get<bool>();
        } else if (it.key() == "transpose") {
            section.transpose = Whole(*it, field, -24, 24);
        } else {
            throw ContentError(field + ": unknown member (order, loop, transpose)");
        }
    }
    if (!hasOrder) throw ContentError(where + ": field 'order' is missing");
    return section;
}

}  // namespace

MusicTrack MusicTrack::Parse(const nlohmann::json& j, const std::string& label) {
    MusicTrack track;
    Object(j, label);
    for (const char* required : {"instruments", "patterns", "sections"})
        if (!j.contains(required)) throw ContentError(label + ": field '" + required + "' is missing");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string field = label + ": field '" + it.key() + "'";
        if (it.key() == "tempo") track.tempo = Number(*it, field, 30, 300);
        else if (it.key() == "beatsPerBar") track.beatsPerBar = Whole(*it, field, 1, 16);
        else if (it.key() == "stepsPerBeat") track.stepsPerBeat = Whole(*it, field, 1, 8);
        else if (it.key() != "instruments" && it.key() != "patterns" && it.key() != "sections" && it.key() != "comment")
            throw ContentError(field + ": unknown member (tempo, beatsPerBar, stepsPerBeat, instruments, patterns, sections, comment)");
    }
    std::map<std::string, int> instruments;
    for (auto it = Object(j["instruments"], label + ": field 'instruments'").begin(); it != j["instruments"].end(); ++it) {
        instruments[it.key()] = static_cast<int>(track.instruments.size());
        track.instruments.push_back(ParseInstrument(*it, label + ": instrument '" + it.key() + "'"));
    }
    for (auto it = Object(j["patterns"], label + ": field 'patterns'").begin(); it != j["patterns"].end(); ++it) {
        track.patterns.push_back(ParsePattern(*it, label + ": pattern '" + it.key() + "'", track, instruments));
        track.patterns.back().name = it.key();
    }
    for (auto it = Object(j["sections"], label + ": field 'sections'").begin(); it != j["sections"].end(); ++it) {
        track.sections.push_back(ParseSection(*it, label + ": section '" + it.key() + "'", track));
        track.sections.back().name = it.key();
    }
    return track;
}

int MusicTrack::FindSection(std::string_view name) const {
    for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
