/*
 * Hashes a folder in two passes: it first collects the relative paths of the regular files, then
 * feeds each file's path, size and bytes to one running hash in sorted order. A failure to list,
 * open or read throws ContentError.
 */
#include "engine/assets/ContentFingerprint.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/core/Fnv1a.h"

namespace engine {

std::string ContentFingerprint(const std::filesystem::path& contentFolder) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(contentFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(contentFolder).generic_string());
    if (ec) throw ContentError(contentFolder.string() + ": cannot list the content folder: " + ec.message());
    // Directory iteration order is unspecified, so without sorting, equal folders could give
    // different hashes.
    std::sort(files.begin(), files.end());

    Fnv1a hash;
    std::array<char, 64 * 1024> buffer;
    for (const std::string& file : files) {
        std::ifstream in(contentFolder / file, std::ios::binary);
        if (!in) throw ContentError(file + ": cannot open file for the content fingerprint");
        // Each file enters as its path, a NUL and its size before its bytes, so that no two
        // different folders run together into the same stream of bytes.
        const uint64_t size = fs::file_size(contentFolder / file, ec);
        if (ec) throw ContentError(file + ": cannot read file for the content fingerprint");
        hash.Add(file);
        hash.Add("\0", 1);
        hash.Add(&size, sizeof size);
        // The last read usually comes up short and fails, yet still delivers bytes, hence the
        // gcount test. A 100 KiB file arrives as 65536 bytes, then 36864.
        while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0)
            hash.Add(buffer.data(), static_cast<size_t>(in.gcount()));
        if (in.bad()) throw ContentError(file + ": cannot read file for the content fingerprint");
    }
    return hash.Hex();
}

}  // namespace engine
