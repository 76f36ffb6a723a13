/*
 * Loads the whole file into memory, walks its RIFF chunks for the format and the sample bytes,
 * then averages the channels to mono floats and resamples them to the mixer's rate. The walk keeps
 * a pointer into the loaded bytes, and the checks after it reject absent or unsupported values, so
 * the decoding loops can rely on them.
 */
#include "engine/audio/WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/assets/ContentError.h"

namespace engine {
namespace {

// Little-endian; the top byte is made unsigned first, since shifting an int of 128 or more left by
// 24 would overflow.
uint32_t Read32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
constexpr size_t kMaxBytes = 32u << 20;

}  // namespace

SoundClip ReadWavFile(const std::filesystem::path& file, const std::string& label) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(label + ": file not found");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() > kMaxBytes) throw ContentError(label + ": larger than 32 MB; sounds are short effects");
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw ContentError(label + ": not a WAVE file");
    int channels = 0, rate = 0, bits = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + at;
        size_t size = Read32(chunk + 4);
        if (size > bytes.size() - at - 8) size = bytes.size() - at - 8;  // a truncated last chunk
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (Read16(chunk + 8) != 1) throw ContentError(label + ": only uncompressed PCM is supported");
            channels = Read16(chunk + 10);
            rate = static_cast<int>(Read32(chunk + 12));
            bits = Read16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size;
        }
        // Chunks are padded to an even length: a size of 5 advances 14 bytes, 8 of header, 5 of
        // data and 1 of padding.
        at += 8 + size + (size & 1);
    }
    // Channels still at 0 here also means that no usable format chunk was found.
    if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 1000 || rate > 192000)
        throw ContentError(label + ": expected 8- or 16-bit PCM, mono or stereo, 1000 to 192000 Hz");
    if (!data) throw ContentError(label + ": no sound data");
    const size_t frameBytes = static_cast<size_t>(channels * bits / 8);
    // The division drops a trailing partial frame: 10 bytes of 16-bit stereo give 2 frames of 4
    // bytes.
    const size_t frames = dataSize / frameBytes;
    std::vector<float> source(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            const uint8_t* s = data + f * frameBytes + static_cast<size_t>(c * bits / 8);
            // 8-bit samples are unsigned around 128, so 0 becomes -1; 16-bit ones are signed, so
            // -32768 becomes -1.
            sum += bits == 8 ? (static_cast<float>(*s) - 128) / 128.0f
                             : static_cast<float>(static_cast<int16_t>(Read16(s))) / 32768.0f;
        }
        source[f] = sum / static_cast<float>(channels);
    }
    SoundClip clip;
    if (rate == SoundClip::kSampleRate) {
        clip.samples = std::move(source);
        return clip;
    }
    const double step = static_cast<double>(rate) / SoundClip::kSampleRate;
    // At half the mixer's rate step is 0.5, so 100 frames make 200 samples; the last reads x =
    // 99.5, where k = 99 has no next frame and its value is held.
    const size_t count = frames == 0 ? 0 : static_cast<size_t>(static_cast<double>(frames) / step);
    clip.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) * step;
        const size_t k = static_cast<size_t>(x);
        const float u = static_cast<float>(x - static_cast<double>(k));
        const float a = source[k];
        const float b = k + 1 < frames ? source[k + 1] : a;
        clip.samples[i] = a + (b - a) * u;
    }
    return clip;
}

}  // namespace engine
