#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// What WriteFileAtomically did.
struct AtomicWriteResult {
    bool replaced = false;  // the new contents are in place under the path
    bool durable = false;   // ...and the folder was flushed, so they survive a power cut
    std::string error;      // what went wrong; empty when durable
};

// Replaces `path` with `contents` so that a crash or power cut at any moment leaves either the
// old file or the new one: the text goes to "<path>.tmp" in the same folder, is flushed to disk,
// renamed over the old file, and the folder is flushed. Where the platform keeps flushed files
// only once told to, it is then told (StoragePlatform::keepWrittenFiles).
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

// The suffix of the temporary file WriteFileAtomically uses next to its target.
inline constexpr std::string_view kTemporarySuffix = ".tmp";

}  // namespace engine
