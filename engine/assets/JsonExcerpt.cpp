#include "engine/assets/JsonExcerpt.h"

namespace engine {
namespace {

constexpr size_t kExcerptLength = 60;

// Writes `value` until `out` is longer than the excerpt. Every level of nesting writes at least
// one character first, so the recursion is as deep as the excerpt is long at most.
void Append(const nlohmann::json& value, std::string& out) {
    if (out.size() > kExcerptLength) return;
    if (value.is_array() || value.is_object()) {
        const bool array = value.is_array();
        out += array ? '[' : '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (out.size() > kExcerptLength) return;
            if (!first) out += ", ";
            first = false;
            if (!array) out += nlohmann::json(it.key()).dump() + ": ";
            Append(*it, out);
        }
        out += array ? ']' : '}';
        return;
    }
    out += value.dump();
}

}  // namespace

std::string JsonExcerpt(const nlohmann::json& value) {
    std::string out;
    Append(value, out);
    if (out.size() > kExcerptLength) {
        out.resize(kExcerptLength);
        out += "...";
    }
    return out;
}

}  // namespace engine
