#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// A short text of a JSON value for an error message: a long or deeply nested value is cut off
// with "..." after a few dozen characters, without walking more of it than is shown.
std::string JsonExcerpt(const nlohmann::json& value);

}  // namespace engine
