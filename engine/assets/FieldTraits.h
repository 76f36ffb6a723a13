/*
 * Converts JSON values into typed component fields and fixes up references when fields are copied.
 * The compiler picks a FieldTraits specialisation from the field's type, and compound readers call
 * those of their parts, so a vector of colours goes through the vector, colour and number readers
 * in turn. Bad input goes to LoadContext::Fail, and the readers rely on it not returning, since
 * the lines after it use the value as if it were valid. CopyField assigns the value and then calls
 * Remap where the type has one.
 */
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonExcerpt.h"
#include "engine/assets/JsonNumber.h"
#include "engine/assets/LoadContext.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

using Json = nlohmann::json;

// How a field type is read from content and fixed up when copied. Specialise for new types.
template <class T, class = void>
struct FieldTraits;

namespace detail {
inline float ReadNumber(const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, got " + std::string(j.type_name()));
    // Checked before the conversion, because converting a double beyond the float range to float
    // is undefined behaviour.
    if (!FitsFloat(j)) ctx.Fail("the number " + JsonExcerpt(j) + " is beyond the float range");
    return j.get<float>();
}
template <size_t N>
std::array<float, N> ReadFloats(const Json& j, LoadContext& ctx, const char* what) {
    // The length must be exactly N: [1, 2] is refused for a 3D vector rather than padded with
    // zero.
    std::array<float, N> out{};
    if (!j.is_array() || j.size() != N)
        ctx.Fail(std::string("expected ") + what + " as an array of " + std::to_string(N) + " numbers");
    for (size_t i = 0; i < N; ++i) out[i] = ReadNumber(j[i], ctx);
    return out;
}
template <class E>
concept NamedEnum = requires {
    EnumNames<E>::names;
};
// Whether a whole JSON number is representable in T (no silent wrap-around).
template <class T>
bool FitsIn(const Json& j) {
    // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
    // each is fetched in its own form before comparing. For an 8-bit unsigned T, 300 and -1 both
    // fail. The value must already be known to be a whole number.
    return j.is_number_unsigned() ? std::in_range<T>(j.get<std::uint64_t>()) : std::in_range<T>(j.get<std::int64_t>());
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static void Read(const Json& j, bool& v, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false, got " + std::string(j.type_name()));
        v = j.get<bool>();
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& v, LoadContext& ctx) {
        if constexpr (std::is_integral_v<T>) {
            // This tests how the number is written, not its value: 3.0 is stored as floating point
            // and is refused for an integer field.
            if (!j.is_number_integer()) ctx.Fail("expected a whole number, got " + JsonExcerpt(j));
            if (!detail::FitsIn<T>(j)) ctx.Fail("the number " + JsonExcerpt(j) + " is out of range");
            v = j.get<T>();
        } else {
            // A double field also passes through float, so it has float range and precision.
            v = static_cast<T>(detail::ReadNumber(j, ctx));
        }
    }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const Json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a string, got " + std::string(j.type_name()));
        v = j.get<std::string>();
    }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, LoadContext& ctx) {
        if (j.is_number_integer()) {
            // For an enum without names, a number is accepted if it fits the underlying type. For
            // a named enum this result is replaced by a test against the name list: with five
            // names, 0 to 4 pass and 5 fails.
            bool known = detail::FitsIn<std::underlying_type_t<E>>(j);
            if constexpr (detail::NamedEnum<E>)
                known =
                    j.get<long long>() >= 0 && j.get<long long>() < static_cast<long long>(EnumNames<E>::names.size());
            if (!known) ctx.Fail("no enumeration value " + JsonExcerpt(j));
            v = static_cast<E>(j.get<std::underlying_type_t<E>>());
            return;
        }
        if constexpr (detail::NamedEnum<E>) {
            if (j.is_string()) {
                const std::string name = j.get<std::string>();
                const auto& names = EnumNames<E>::names;
                // The index of the matching name becomes the enum value, so names must be listed
                // in value order, starting at 0 and without gaps. The comparison is
                // case-sensitive.
                for (size_t i = 0; i < names.size(); ++i)
                    if (name == names[i]) {
                        v = static_cast<E>(i);
                        return;
                    }
                std::string known;
                for (const auto* n : names) known += (known.empty() ? "" : ", ") + std::string(n);
                ctx.Fail("unknown value '" + name + "' (one of: " + known + ")");
            }
        }
        // Also reached by a string when the enum has no name list.
        ctx.Fail("expected an enumeration value, got " + JsonExcerpt(j));
    }
};

template <>
struct FieldTraits<Vector2> {
    static void Read(const Json& j, Vector2& v, LoadContext& ctx) {
        auto a = detail::ReadFloats<2>(j, ctx, "a 2D vector");
        v = {a[0], a[1]};
    }
};
template <>
struct FieldTraits<Vector3> {
    static void Read(const Json& j, Vector3& v, LoadContext& ctx) {
        auto a = detail::ReadFloats<3>(j, ctx, "a 3D vector");
        v = {a[0], a[1], a[2]};
    }
};
template <>
struct FieldTraits<Vector4> {
    static void Read(const Json& j, Vector4& v, LoadContext& ctx) {
        auto a = detail::ReadFloats<4>(j, ctx, "a 4D vector");
        v = {a[0], a[1], a[2], a[3]};
    }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> {
    static void Read(const Json& j, Quaternion& v, LoadContext& ctx) {
        auto a = detail::ReadFloats<3>(j, ctx, "Euler angles");
        v = Quaternion::Euler(a[0], a[1], a[2]);
    }
};
// Colours: "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] in 0..1.
template <>
struct FieldTraits<Color> {
    static void Read(const Json& j, Color& v, LoadContext& ctx) {
        if (j.is_string()) {
            auto c = Color::FromHex(j.get<std::string>());
            // The parsed colour may be empty, so it has to be tested before it is dereferenced
            // below.
            if (!c) ctx.Fail("expected a colour like \"#FF5A1F\", got " + JsonExcerpt(j));
            v = *c;
            return;
        }
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            // Three numbers give an opaque colour: [1, 0.5, 0] gets alpha 1. The numbers are not
            // clamped here.
            v = {detail::ReadNumber(j[0], ctx), detail::ReadNumber(j[1], ctx), detail::ReadNumber(j[2], ctx),
                 j.size() == 4 ? detail::ReadNumber(j[3], ctx) : 1.0f};
            return;
        }
        ctx.Fail("expected a colour (\"#RRGGBB\" or [r, g, b, a]), got " + JsonExcerpt(j));
    }
};
// Curves: [[time, value, inTangent, outTangent], ...], or {"linear": [t0, v0, t1, v1]}, or
// {"easeInOut": [t0, v0, t1, v1]}.
template <>
struct FieldTraits<Curve> {
    static void Read(const Json& j, Curve& v, LoadContext& ctx) {
        if (j.is_object() && j.size() == 1 && (j.contains("linear") || j.contains("easeInOut"))) {
            bool linear = j.contains("linear");
            // The four numbers are two points, time before value: [0, 1, 2, 5] runs from value 1
            // at time 0 to value 5 at time 2.
            auto a = detail::ReadFloats<4>(linear ? j["linear"] : j["easeInOut"], ctx, "a curve's two end points");
            v = linear ? Curve::Linear(a[0], a[1], a[2], a[3]) : Curve::EaseInOut(a[0], a[1], a[2], a[3]);
            return;
        }
        if (!j.is_array() || j.empty()) ctx.Fail("expected curve keys [[time, value, inTangent, outTangent], ...]");
        std::vector<CurveKey> keys;
        for (const Json& k : j) {
            // Short and full keys may be mixed in one curve. A short key gets zero tangents, so
            // [0.5, 2] is stored as 0.5, 2, 0, 0 and the curve is flat at that key.
            if (!k.is_array() || (k.size() != 2 && k.size() != 4))
                ctx.Fail("a curve key is [time, value] or [time, value, inTangent, outTangent]");
            keys.push_back({detail::ReadNumber(k[0], ctx), detail::ReadNumber(k[1], ctx),
                            k.size() == 4 ? detail::ReadNumber(k[2], ctx) : 0.0f,
                            k.size() == 4 ? detail::ReadNumber(k[3], ctx) : 0.0f});
        }
        // SetKeys makes the final decision on key count and order, and a false result is turned
        // into a load error.
        if (!v.SetKeys(keys)) ctx.Fail("too many curve keys, or keys out of time order");
    }
};
// Gradients: {"colors": [["#hex", time], ...], "alphas": [[alpha, time], ...], "mode": "Blend"|"Fixed"}.
template <>
struct FieldTraits<Gradient> {
    static void Read(const Json& j, Gradient& v, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected a gradient {\"colors\": [...], \"alphas\": [...]}");
        // Keys are gathered here and handed over together after the loop, so "colors" and "alphas"
        // may come in either order, or one may be missing.
        std::vector<GradientColorKey> colors;
        std::vector<GradientAlphaKey> alphas;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "colors") {
                for (const Json& k : *it) {
                    if (!k.is_array() || k.size() != 2) ctx.Fail("a gradient colour key is [colour, time]");
                    GradientColorKey key;
                    FieldTraits<Color>::Read(k[0], key.color, ctx);
                    key.time = detail::ReadNumber(k[1], ctx);
                    colors.push_back(key);
                }
            } else if (it.key() == "alphas") {
                for (const Json& k : *it) {
                    auto a = detail::ReadFloats<2>(k, ctx, "a gradient alpha key [alpha, time]");
                    alphas.push_back({a[0], a[1]});
                }
            } else if (it.key() == "mode") {
                // The mode is set on v directly, so a gradient without "mode" keeps the mode v
                // already had.
                if (*it == "Blend")
                    v.SetMode(GradientMode::Blend);
                else if (*it == "Fixed")
                    v.SetMode(GradientMode::Fixed);
                else
                    ctx.Fail("gradient mode is \"Blend\" or \"Fixed\"");
            } else {
                ctx.Fail("unknown gradient member '" + it.key() + "'");
            }
        }
        // A missing or empty list gets one key at time 0, white or fully opaque. {"alphas": [[0,
        // 0], [1, 1]]} is therefore white that fades in.
        if (colors.empty()) colors.push_back({Color::White(), 0});
        if (alphas.empty()) alphas.push_back({1, 0});
        if (!v.SetKeys(colors, alphas)) ctx.Fail("a gradient takes 1 to 8 colour and alpha keys with times in 0..1");
    }
};

// References: an object id of this file, null, or {"prefab": "prefabs/name.json"}. For a
// component type the first component of that type on the object is taken.
template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.Reset();
            return;
        }
        // Both forms of reference lead to an object first; the component, if one is wanted, is
        // then looked up on it.
        SceneObject* object = nullptr;
        if (j.is_string())
            object = &ctx.ResolveObject(j.get<std::string>());
        else if (j.is_object() && j.size() == 1 && j.contains("prefab") && j["prefab"].is_string())
            object = &ctx.ResolvePrefab(j["prefab"].get<std::string>());
        else
            ctx.Fail("expected an object id, null or {\"prefab\": \"path\"}, got " + JsonExcerpt(j));
        // A reference to the object itself needs no lookup. For a component type, an object
        // lacking that component is an error rather than a null reference.
        if constexpr (std::is_same_v<T, SceneObject>) {
            v.Reset(object);
        } else {
            T* target = object->GetComponent<T>();
            if (!target) ctx.Fail("object '" + object->Name() + "' has no component of the referenced type");
            v.Reset(target);
        }
    }
    // Redirects a reference whose target was copied too. A target absent from the table lies
    // outside the copied set, so the reference keeps pointing at it, and a null reference stays
    // null.
    static void Remap(Ref<T>& v, const RemapTable& map) {
        T* target = v.Get();
        if (!target) return;
        // The table is keyed by Object pointers, so the target is converted to that base before
        // the lookup. The cast back to T below relies on a copy having the same type as its
        // original.
        auto it = map.find(static_cast<const Object*>(target));
        if (it != map.end()) v.Reset(static_cast<T*>(it->second));
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array, got " + std::string(j.type_name()));
        // Elements start default-constructed in a separate vector that replaces v once all are
        // read. Content thus replaces old elements instead of adding to them: reading [1, 2] over
        // five elements leaves two.
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldTraits<T>::Read(j[i], out[i], ctx);
        v = std::move(out);
    }
    static void Remap(std::vector<T>& v, const RemapTable& map) {
        // Does nothing for element types without a Remap, such as numbers. Nested vectors work
        // because a vector has a Remap itself, so the call recurses down to the references.
        if constexpr (requires(T & t) { FieldTraits<T>::Remap(t, map); })
            for (T& item : v) FieldTraits<T>::Remap(item, map);
    }
};

// Copies a field value from an original to its copy, pointing references into the copy.
template <class T>
void CopyField(const T& from, T& to, const RemapTable& map) {
    // Assignment must come first, since Remap looks up the target that `to` holds. After it alone,
    // a reference in the copy would still point at the original's objects.
    to = from;
    if constexpr (requires(T & t) { FieldTraits<T>::Remap(t, map); }) FieldTraits<T>::Remap(to, map);
}

}  // namespace engine
