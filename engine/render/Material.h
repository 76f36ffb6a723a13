#pragma once
#include "engine/assets/FieldTraits.h"
#include "engine/math/Color.h"

namespace engine {

// How a surface is shaded: a base colour, an emitted colour added after lighting, and an
// opacity (below 1 the surface is drawn blended, after opaque ones, back to front). A renderer
// holds its own materials by value, so changing one never changes another renderer's.
class Material {
public:
    Material() = default;
    explicit Material(Color color, Color emission = Color::Black(), float opacity = 1.0f)
        : color_(color), emission_(emission), opacity_(opacity) {}

    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    Color GetEmission() const { return emission_; }
    void SetEmission(Color c) { emission_ = c; }
    float Opacity() const { return opacity_; }
    void SetOpacity(float opacity) { opacity_ = opacity; }

    // Colour alpha and opacity together.
    float Alpha() const { return color_.a * opacity_; }
    bool IsTransparent() const { return Alpha() < 0.999f; }

private:
    Color color_ = Color::White();
    Color emission_ = Color::Black();
    float opacity_ = 1.0f;
};

// In content: {"color": "#E9E1D3", "emission": "#000000", "opacity": 1}, every member optional.
template <>
struct FieldTraits<Material> {
    static void Read(const Json& j, Material& v, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected a material {\"color\": ..., \"emission\": ..., \"opacity\": ...}");
        Material m;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "color") {
                Color c;
                FieldTraits<Color>::Read(*it, c, ctx);
                m.SetColor(c);
            } else if (it.key() == "emission") {
                Color c;
                FieldTraits<Color>::Read(*it, c, ctx);
                m.SetEmission(c);
            } else if (it.key() == "opacity") {
                float o = 1;
                FieldTraits<float>::Read(*it, o, ctx);
                if (o < 0 || o > 1) ctx.Fail("opacity must be within 0..1");
                m.SetOpacity(o);
            } else {
                ctx.Fail("unknown material member '" + it.key() + "' (color, emission, opacity)");
            }
        }
        v = m;
    }
};

}  // namespace engine
