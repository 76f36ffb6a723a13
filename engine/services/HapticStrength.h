#pragma once

namespace engine {

enum class HapticStrength { Light, Medium, Heavy };

}  // namespace engine
