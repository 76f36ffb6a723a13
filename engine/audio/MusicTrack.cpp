/*
 * Turns a piece of music written as JSON into a MusicTrack, and stops with a ContentError at the
 * first value it cannot take. Parse reads the timing first, then the instruments, the patterns and
 * the sections, because a pattern needs the bar length and the instrument indices, and a section
 * looks its patterns up by name. These links are kept as indices into the track's vectors, so
 * reordering a vector after parsing would make notes and sections point at the wrong entries.
 */
#include "engine/audio/MusicTrack.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>

#include "engine/assets/ContentError.h"
#include "engine/assets/JsonExcerpt.h"
#include "engine/audio/SynthFields.h"

namespace engine {
namespace {

// The longest pattern, in bars: with the default 4 beats of 4 steps that is 256 steps.
constexpr int kMaxBars = 16;

// Hands back its argument, not a copy, so a caller can check and begin a loop in one expression
// and still compare against `j.end()` of the same object.
const nlohmann::json& Object(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) throw ContentError(where + ": expected an object, got " + JsonExcerpt(j));
    return j;
}

// "C4" -> 261.6 Hz, "F#3", "Bb2"; 0 when `text` is not a note name.
float NoteHz(std::string_view text) {
    // Counted from C, not A, because octave numbers change at C: A and B lie 9 and 11 semitones
    // above the C of their octave.
    static constexpr std::array<int, 7> kSemitones{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return 0;
    int semitone = kSemitones[static_cast<size_t>(text[0] - 'A')];
    size_t at = 1;
    if (text[at] == '#')
        ++semitone, ++at;
    else if (text[at] == 'b')
        --semitone, ++at;
    // Exactly one character, an octave digit, must be left. The length is tested first, so "C#"
    // returns here before a character past its end is read.
    if (at + 1 != text.size() || text[at] < '0' || text[at] > '8') return 0;
    // MIDI numbering, where C4 is 60 and A4 is 69, the 440 Hz reference. "Bb2" gives 12 * 3 + 10 =
    // 46, 23 semitones below A4, or about 116.5 Hz.
    const int midi = 12 * (text[at] - '0' + 1) + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// The readers run once, at start-up: marked cold, they are compiled for size, not speed.
[[gnu::cold]] MusicInstrument ParseInstrument(const nlohmann::json& j, const std::string& where) {
    MusicInstrument in;
    for (auto it = Object(j, where).begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // Envelope members are stored by the shared reader, which returns false for other names
        // and so lets them fall through to the tests below.
        if (ReadEnvelopeMember(*it, where, key, in.envelope)) continue;
        if (key == "wave") {
            in.wave = ReadWave(*it, where, key);
        } else if (key == "volume") {
            in.volume = ReadNumber(*it, where, key, 0, 1);
        } else if (key == "lowpass") {
            // The range starts at 20, so 0, which stands for no filter, comes from leaving the
            // member out.
            in.lowpassHz = ReadNumber(*it, where, key, 20, 20000);
        } else if (key == "drop") {
            in.drop = ReadNumber(*it, where, key, 0, 48);
        } else if (key == "note") {
            // A value that is not a string becomes 0 as well, so both mistakes end in the same
            // message; a valid note is never 0 Hz.
            in.noteHz = it->is_string() ? NoteHz(it->get<std::string>()) : 0;
            if (in.noteHz == 0) FailMember(where, key, "expected a note name such as \"C4\", got " + JsonExcerpt(*it));
        } else {
            FailMember(where, key,
                       "unknown member (wave, volume, attack, decay, sustain, release, lowpass, drop, note)");
        }
    }
    return in;
}

// Expects `track` to hold its timing and instruments already. Notes are gathered one instrument at
// a time, then sorted by step and indexed; the name is left for the caller to fill in.
[[gnu::cold]] MusicTrack::Pattern ParsePattern(const nlohmann::json& j, const std::string& where,
                                               const MusicTrack& track, const std::map<std::string, int>& instruments) {
    MusicTrack::Pattern pattern;
    const int barSteps = track.StepsPerBar();
    for (auto it = Object(j, where).begin(); it != j.end(); ++it) {
        const std::string field = where + ": instrument '" + it.key() + "'";
        auto instrument = instruments.find(it.key());
        if (instrument == instruments.end()) throw ContentError(field + ": no such instrument in 'instruments'");
        if (!it->is_string()) throw ContentError(field + ": expected a string of steps, got " + JsonExcerpt(*it));
        // Splitting on whitespace lets a writer put extra spaces between bars without adding
        // steps.
        std::istringstream tokens(it->get<std::string>());
        std::string token;
        int step = 0;
        size_t lastNotes = 0, lastCount = 0;  // the notes a "-" holds longer
        for (; tokens >> token; ++step) {
            // Steps count from 0 in the code but from 1 in the message. It throws, so the code
            // after a call does not run.
            auto fail = [&](const char* problem) {
                throw ContentError(field + ": step " + std::to_string(step + 1) + " '" + token + "': " + problem);
            };
            if (token == ".") {
                // A rest ends the hold: in "C4 . -" the "-" has no note to lengthen and is
                // refused.
                lastCount = 0;
            } else if (token == "-") {
                if (lastCount == 0) fail("a hold with no note before it");
                // Lengthens the whole chord: "C4+E4 - -" leaves two notes of 3 steps. Positions
                // serve here because pointers would dangle when the vector grows, and they hold
                // good because sorting waits until all instruments are read.
                for (size_t n = lastNotes; n < lastNotes + lastCount; ++n) ++pattern.notes[n].steps;
            } else {
                lastNotes = pattern.notes.size();
                lastCount = 0;
                std::istringstream chord(token);
                std::string name;
                while (std::getline(chord, name, '+')) {
                    const MusicInstrument& in = track.instruments[static_cast<size_t>(instrument->second)];
                    const float hz = name == "x" ? in.noteHz : NoteHz(name);
                    if (hz == 0) fail("expected a note (\"C4\", \"F#3\", \"Bb2\", \"x\"), \"-\" or \".\"");
                    pattern.notes.push_back({step, instrument->second, hz, 1});
                    ++lastCount;
                }
            }
        }
        // With 16 steps to a bar, 16, 32 and so on up to 256 pass, and 15 does not. Zero needs its
        // own test, since 0 % 16 is 0 too.
        if (step == 0 || step % barSteps != 0 || step > kMaxBars * barSteps)
            throw ContentError(field + ": " + std::to_string(step) + " steps; expected whole bars of " +
                               std::to_string(barSteps) + " steps, at most " + std::to_string(kMaxBars) + " bars");
        // 0 means that no instrument has been read yet; the check above keeps a finished one from
        // leaving 0 behind.
        if (pattern.steps != 0 && pattern.steps != step)
            throw ContentError(field + ": " + std::to_string(step) +
                               " steps where the pattern's other instruments have " + std::to_string(pattern.steps));
        pattern.steps = step;
    }
    if (pattern.steps == 0) throw ContentError(where + ": expected at least one instrument's steps");
    // The notes stand grouped by instrument until now. A stable sort keeps that order within a
    // step, and a chord's notes in the order written.
    std::stable_sort(pattern.notes.begin(), pattern.notes.end(),
                     [](const MusicTrack::Note& a, const MusicTrack::Note& b) { return a.step < b.step; });
    // The extra entry closes the last step, so the notes of step s run from firstNote[s] up to,
    // but not including, firstNote[s + 1], with no special case at the end.
    pattern.firstNote.assign(static_cast<size_t>(pattern.steps) + 1, 0);
    size_t n = 0;
    // One pass is enough because the notes are sorted and `n` never moves back. Notes at steps 0,
    // 0 and 3 begin the table 0, 2, 2, 2, 3: steps 1 and 2 are empty, and step 3 holds the note at
    // index 2.
    for (int s = 0; s <= pattern.steps; ++s) {
        while (n < pattern.notes.size() && pattern.notes[n].step < s) ++n;
        pattern.firstNote[static_cast<size_t>(s)] = static_cast<uint32_t>(n);
    }
    return pattern;
}

// Needs the full list of patterns in `track`, since names are resolved to indices here.
[[gnu::cold]] MusicTrack::Section ParseSection(const nlohmann::json& j, const std::string& where,
                                               const MusicTrack& track) {
    MusicTrack::Section section;
    bool hasOrder = false;
    for (auto it = Object(j, where).begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "order") {
            if (!it->is_array() || it->empty()) FailMember(where, key, "expected a list of pattern names");
            for (const auto& name : *it) {
                auto found =
                    std::find_if(track.patterns.begin(), track.patterns.end(), [&](const MusicTrack::Pattern& p) {
                        // Testing the type first keeps get from throwing its own error on a number
                        // or a list; such an entry matches nothing and is reported below.
                        return name.is_string() && p.name == name.get<std::string>();
                    });
                if (found == track.patterns.end()) FailMember(where, key, "no pattern named " + JsonExcerpt(name));
                section.order.push_back(static_cast<int>(found - track.patterns.begin()));
            }
            hasOrder = true;
        } else if (key == "loop") {
            if (!it->is_boolean()) FailMember(where, key, "expected true or false");
            section.loop = it->get<bool>();
        } else if (key == "transpose") {
            section.transpose = ReadWhole(*it, where, key, -24, 24);
        } else {
            FailMember(where, key, "unknown member (order, loop, transpose)");
        }
    }
    // An empty list was refused above, so a section that gets through has at least one pattern to
    // play.
    if (!hasOrder) FailMember(where, "order", "is missing");
    return section;
}

}  // namespace

[[gnu::cold]] MusicTrack MusicTrack::Parse(const nlohmann::json& j, const std::string& label) {
    MusicTrack track;
    Object(j, label);
    // Checked before anything else because the lookups below use [] on a const object, which is
    // undefined for a missing key.
    for (const char* required : {"instruments", "patterns", "sections"})
        if (!j.contains(required)) FailMember(label, required, "is missing");
    // A pass of its own for the timing, so that tempo and bar length are known before any pattern
    // is measured, wherever they stand in the file. "comment" is accepted and ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "tempo")
            track.tempo = ReadNumber(*it, label, key, 30, 300);
        else if (key == "beatsPerBar")
            track.beatsPerBar = ReadWhole(*it, label, key, 1, 16);
        else if (key == "stepsPerBeat")
            track.stepsPerBeat = ReadWhole(*it, label, key, 1, 8);
        else if (key != "instruments" && key != "patterns" && key != "sections" && key != "comment")
            FailMember(label, key,
                       "unknown member (tempo, beatsPerBar, stepsPerBeat, instruments, patterns, sections, comment)");
    }
    std::map<std::string, int> instruments;
    for (auto it = Object(j["instruments"], label + ": field 'instruments'").begin(); it != j["instruments"].end();
         ++it) {
        // The size before the push is the index the new instrument is about to get, so this must
        // come first.
        instruments[it.key()] = static_cast<int>(track.instruments.size());
        track.instruments.push_back(ParseInstrument(*it, label + ": instrument '" + it.key() + "'"));
    }
    for (auto it = Object(j["patterns"], label + ": field 'patterns'").begin(); it != j["patterns"].end(); ++it) {
        track.patterns.push_back(ParsePattern(*it, label + ": pattern '" + it.key() + "'", track, instruments));
        track.patterns.back().name = it.key();
    }
    // Comes last, as the indices a section stores point into the finished `patterns`.
    for (auto it = Object(j["sections"], label + ": field 'sections'").begin(); it != j["sections"].end(); ++it) {
        track.sections.push_back(ParseSection(*it, label + ": section '" + it.key() + "'", track));
        track.sections.back().name = it.key();
    }
    return track;
}

// Compares names exactly, one after another, and returns the first match.
int MusicTrack::FindSection(std::string_view name) const {
    for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
