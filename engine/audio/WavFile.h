#pragma once
#include <filesystem>
#include <string>

#include "engine/audio/SoundClip.h"

namespace engine {

// Reads a RIFF WAVE file of 8- or 16-bit PCM, mono or stereo, at any rate, as a mono clip at
// the mixer's rate. Throws ContentError naming `label` when the file is missing or of another kind.
SoundClip ReadWavFile(const std::filesystem::path& file, const std::string& label);

}  // namespace engine
