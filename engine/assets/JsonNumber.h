#pragma once
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

// Whether a JSON value is a number a float holds: finite and within the float range (1e39 is
// not; it would read as infinity).
inline bool FitsFloat(const nlohmann::json& j) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace engine
