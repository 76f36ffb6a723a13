/*
 * Reads physics.json into gravity, layer names and per-layer collision masks, throwing
 * ContentError at the first thing it cannot accept. Names go into the caller's table, while
 * gravity and masks come back in the result.
 */
#include "engine/physics/PhysicsSettings.h"

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonNumber.h"
#include "engine/core/ContentError.h"

namespace engine {

// Keeps the masks symmetric by changing both sides: separating layers 2 and 5 clears bit 5 in
// masks[2] and bit 2 in masks[5]. Both indices must be valid layers, as they are used unchecked.
void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (collide) {
        masks[ua] |= 1u << b;
        masks[ub] |= 1u << a;
    } else {
        masks[ua] &= ~(1u << b);
        masks[ub] &= ~(1u << a);
    }
}

PhysicsSettings PhysicsSettings::Load(const std::filesystem::path& file, Layers& layers) {
    PhysicsSettings settings;
    std::ifstream in(file);
    // A file that cannot be opened is no error: the defaults are returned and `layers` stays
    // untouched.
    if (!in) return settings;
    const std::string label = "physics.json";
    // Always throws, so the code after each check can rely on the type and range just tested.
    auto fail = [&](const std::string& field, const std::string& what) {
        throw ContentError(label + ": field '" + field + "': " + what);
    };
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(label + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) fail("", "expected an object");
    // Rejecting unknown keys reports a misspelt field instead of silently ignoring it. The value
    // of "comment" is accepted but not read.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "gravity" && it.key() != "layers" && it.key() != "ignore" && it.key() != "comment")
            fail(it.key(), "unknown field");
    if (doc.contains("gravity")) {
        const auto& g = doc["gravity"];
        if (!g.is_array() || g.size() != 3 || !FitsFloat(g[0]) || !FitsFloat(g[1]) || !FitsFloat(g[2]))
            fail("gravity", "expected [x, y, z] with numbers within the float range");
        settings.gravity = {g[0].get<float>(), g[1].get<float>(), g[2].get<float>()};
    }
    if (doc.contains("layers")) {
        const auto& named = doc["layers"];
        if (!named.is_object()) fail("layers", "expected {\"Name\": index, ...}");
        for (auto it = named.begin(); it != named.end(); ++it) {
            // Index 0 is refused, so the file cannot rename that layer.
            if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() >= Layers::kCount ||
                (it->is_number_unsigned() && it->get<unsigned long long>() >= Layers::kCount))
                fail("layers." + it.key(), "expected a layer index from 1 to " + std::to_string(Layers::kCount - 1));
            // Written straight into the caller's table, so an error further on leaves it partly
            // filled.
            layers.SetName(it->get<int>(), it.key());
        }
    }
    // Has to follow the layers block, because the pairs are looked up by the names set there.
    if (doc.contains("ignore")) {
        const auto& ignore = doc["ignore"];
        if (!ignore.is_array()) fail("ignore", "expected [[\"LayerA\", \"LayerB\"], ...]");
        for (size_t i = 0; i < ignore.size(); ++i) {
            const std::string field = "ignore[" + std::to_string(i) + "]";
            const auto& pair = ignore[i];
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                fail(field, "expected a pair of layer names");
            const int a = layers.NameToLayer(pair[0].get<std::string>());
            const int b = layers.NameToLayer(pair[1].get<std::string>());
            if (a < 0) fail(field, "unknown layer '" + pair[0].get<std::string>() + "'");
            if (b < 0) fail(field, "unknown layer '" + pair[1].get<std::string>() + "'");
            // Naming one layer twice in a pair stops it colliding with itself; repeating a pair
            // changes nothing more.
            settings.SetLayersCollide(a, b, false);
        }
    }
    return settings;
}

}  // namespace engine
