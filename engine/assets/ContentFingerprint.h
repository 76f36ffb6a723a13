#pragma once
#include <filesystem>
#include <string>

namespace engine {

// A hash of a content folder: every regular file's path (relative, '/'-separated) and bytes, in
// sorted path order. Equal folders give equal fingerprints; any edit, addition, removal or
// rename changes it. Files are read in pieces, never whole. Throws ContentError when a file
// cannot be read.
std::string ContentFingerprint(const std::filesystem::path& contentFolder);

}  // namespace engine
