#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

enum class SynthWave { Sine, Square, Triangle, Saw, Noise };

// One waveform at a frequency that may change from sample to sample. Noise comes from its own
// small generator, so a voice sounds the same wherever it is played.
class Oscillator {
public:
    Oscillator() = default;
    explicit Oscillator(SynthWave wave, std::uint32_t noiseSeed = 0x50D) : wave_(wave), noise_(noiseSeed | 1u) {}

    // The next sample in [-1, 1] at `hz`, for a rate of `sampleRate` samples a second.
    float Next(float hz, float sampleRate) {
        const float p = phase_;
        phase_ += hz / sampleRate;
        phase_ -= std::floor(phase_);
        switch (wave_) {
            case SynthWave::Sine: return std::sin(2 * std::numbers::pi_v<float> * p);
            case SynthWave::Square: return p < 0.5f ? 1.0f : -1.0f;
            case SynthWave::Triangle: return 1 - 4 * std::abs(p - 0.5f);
            case SynthWave::Saw: return 2 * p - 1;
            case SynthWave::Noise: break;
        }
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        return static_cast<float>(noise_) * (2.0f / 4294967296.0f) - 1.0f;
    }

private:
    SynthWave wave_ = SynthWave::Sine;
    float phase_ = 0;  // in cycles, 0..1
    std::uint32_t noise_ = 0x50D;
};

// Two one-pole low-pass stages in a row (12 dB an octave above the cutoff).
class Lowpass {
public:
    // The smoothing factor of a stage for a cutoff of `hz`; at or above half the sample rate the
    // filter lets everything through.
    static float Factor(float hz, float sampleRate) {
        if (hz <= 0 || hz >= sampleRate / 2) return 1;
        return 1 - std::exp(-2 * std::numbers::pi_v<float> * hz / sampleRate);
    }
    float Next(float x, float factor) {
        a_ += factor * (x - a_);
        b_ += factor * (a_ - b_);
        return b_;
    }

private:
    float a_ = 0, b_ = 0;
};

}  // namespace engine
