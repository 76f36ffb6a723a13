#pragma once
#include <string>
#include <string_view>

namespace engine {

// Appends `text` as a JSON string: quotes, backslashes and control characters escaped, bytes
// that are not UTF-8 replaced by U+FFFD. Writes into the caller's buffer, so a buffer that is
// reused allocates nothing once it has room.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace engine
