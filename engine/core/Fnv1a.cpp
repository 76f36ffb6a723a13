/*
 * Prints the hash at fixed width, so small values keep leading zeros.
 */
#include "engine/core/Fnv1a.h"

#include <cinttypes>
#include <cstdio>

namespace engine {

std::string Fnv1a::Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value_);
    return text;
}

}  // namespace engine
