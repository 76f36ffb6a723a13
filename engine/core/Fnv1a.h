#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The 64-bit FNV-1a hash, fed in pieces: a cheap checksum for files that must be read back
// whole (not a defence against deliberate tampering).
class Fnv1a {
public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * kPrime;
    }
    void Add(std::string_view text) { Add(text.data(), text.size()); }
    uint64_t Value() const { return value_; }
    // Sixteen lower-case hex digits.
    std::string Hex() const;

private:
    static constexpr uint64_t kPrime = 0x100000001b3ull;
    uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace engine
