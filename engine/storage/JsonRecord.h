#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/ForEachMacro.h"

namespace engine {

// JSON whose object members keep the order in which they were written.
using OrderedJson = nlohmann::ordered_json;

// Compact text (no white space), members in declared order.
template <class T>
std::string WriteRecord(const T& record) {
    OrderedJson j = record;
    return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// A new record read from `text`; members missing from the text keep the values a new record
// has. Nothing when the text is not JSON or a member has the wrong type; `error` then says why.
template <class T>
std::optional<T> ReadRecord(std::string_view text, std::string* error = nullptr) {
    try {
        T record{};
        OrderedJson::parse(text).get_to(record);
        return record;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace engine

#define ENGINE_JSON_RECORD_TO(Type, member) j[#member] = record.member;
#define ENGINE_JSON_RECORD_FROM(Type, member) \
    if (auto it = j.find(#member); it != j.end()) it->get_to(record.member);

// Declares how a record type is written to and read from OrderedJson, with its members in the
// order given here. Use at namespace scope, in the record's namespace. Reading requires an
// object; members that are absent keep their current values.
#define ENGINE_JSON_RECORD(Type, ...) \
    inline void to_json(::engine::OrderedJson& j, const Type& record) { \
        j = ::engine::OrderedJson::object(); \
        ENGINE_FOR_EACH(ENGINE_JSON_RECORD_TO, Type, __VA_ARGS__) \
    } \
    inline void from_json(const ::engine::OrderedJson& j, Type& record) { \
        if (!j.is_object()) throw ::nlohmann::json::type_error::create(302, #Type " must be a JSON object", &j); \
        ENGINE_FOR_EACH(ENGINE_JSON_RECORD_FROM, Type, __VA_ARGS__) \
    }
