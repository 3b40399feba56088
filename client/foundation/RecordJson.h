#pragma once

#include "client/foundation/EnumNames.h"
#include "client/foundation/NullableText.h"
#include "client/foundation/RecordFields.h"
#include "client/foundation/Result.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The JSON form of records.
//
// Reading: the keys are the member names exactly (case included); a key that is missing keeps
// the member's default, and so does JSON null for a member that cannot be none; JSON null makes
// a nullable member (a NullableText, or a list or record held in std::optional) none. Unknown
// keys are ignored. An enumeration is read from its name (ASCII case ignored) or its number.
// Anything else of the wrong type is an error naming the member, e.g.
// "Profile.Chips: expected an integer, got string"; nothing throws.
//
// Writing: one function and a JsonStyle that says which members, how enumerations look and
// what a member without a value becomes. The styles the game uses:
//   - JsonStyle::wire(): every member, plain fields and properties alike; enumerations by
//     name; a member without a value is left out (readers treat a missing key as no value).
//   - JsonStyle::everyMember(): the same, but a member without a value is written as null.
//   - JsonStyle::engine(): the engine-style form, used for the player property "profile",
//     the room property "TableInfo" and chat messages. It is the form of the game engine's
//     own plain-field JSON writer, which the other clients of a room expect for these texts:
//     plain fields only (properties are left out), enumerations as numbers, and no null, so a
//     member without a value takes its empty form (a text "", a list [], a record its
//     defaults). Decimal members (TableInfo.Cap) are written as JSON numbers like any other.
// Members are written in declaration order (ordered_json keeps insertion order).
//
// Every record adds code for each of its members, so the per-member templates below only
// dispatch: the work (type checks, range checks, messages, key lookup) is done by functions
// compiled once in RecordJson.cpp.
namespace punto {

using Json = nlohmann::ordered_json;

// The type of a record member that holds whatever JSON value the other side sends.
using JsonValue = Json;

enum class MemberSelection {
    AllMembers,
    PlainFieldsOnly,
};

enum class EnumForm {
    Name,
    Number,
};

enum class AbsentForm {
    Omitted,
    Null,
    EmptyValue,
};

struct JsonStyle {
    MemberSelection members = MemberSelection::AllMembers;
    EnumForm enums = EnumForm::Name;
    AbsentForm absent = AbsentForm::Omitted;

    static constexpr JsonStyle wire() { return {}; }
    static constexpr JsonStyle everyMember()
    {
        return { MemberSelection::AllMembers, EnumForm::Name, AbsentForm::Null };
    }
    static constexpr JsonStyle engine()
    {
        return { MemberSelection::PlainFieldsOnly, EnumForm::Number, AbsentForm::EmptyValue };
    }
};

namespace json_detail {

// Records are read from nlohmann::json (its map finds keys quickly); ordered JSON given to
// fromJson is converted first.
using In = nlohmann::json;

// Where a read went wrong, relative to the value being read (".Rows[3].Winner"), and why.
struct ReadError {
    std::string path;
    std::string message;
};
using ReadStatus = std::optional<ReadError>;

// The compiled-once workers (RecordJson.cpp).
ReadStatus readBool(const In& in, bool& out);
ReadStatus readInteger(const In& in, long double low, long double high, long double& out);
ReadStatus readNumber(const In& in, long double& out);
ReadStatus readText(const In& in, std::string& out);
ReadStatus readNullableText(const In& in, NullableText& out);

struct EnumEntry {
    std::int64_t number;
    std::string_view name;
};
ReadStatus readEnum(const In& in, std::string_view typeName, std::span<const EnumEntry> entries, std::int64_t& out);
Json writeEnum(std::int64_t number, std::span<const EnumEntry> entries, const JsonStyle& style);

ReadStatus expectArray(const In& in);
ReadStatus expectObject(const In& in);
void prependIndex(ReadError& error, std::size_t index);
void prependKey(ReadError& error, std::string_view key);
void prependMember(ReadError& error, std::string_view member);

// The value under the key, or nullptr when the key is missing.
const In* findMember(const In& object, std::string_view name);
void putMember(Json& object, std::string_view name, Json value);

std::string describeParseError(const nlohmann::json::parse_error& error);
Result<In> parseText(std::string_view text, std::string_view what);

template<typename T>
struct IsOptional : std::false_type { };
template<typename T>
struct IsOptional<std::optional<T>> : std::true_type { };

// Member types that can hold "no value": written per AbsentForm, set to none by JSON null.
template<typename T>
constexpr bool isNullable = IsOptional<T>::value || std::is_same_v<T, NullableText>;

template<typename T>
struct IsVector : std::false_type { };
template<typename T>
struct IsVector<std::vector<T>> : std::true_type { };

template<typename T>
struct Codec; // one specialisation per kind of member type

template<>
struct Codec<bool> {
    static Json write(bool value, const JsonStyle&) { return value; }
    static Json empty(const JsonStyle&) { return false; }
    static ReadStatus read(const In& in, bool& out) { return readBool(in, out); }
};

template<std::integral T>
    requires(!std::same_as<T, bool>)
struct Codec<T> {
    static Json write(T value, const JsonStyle&) { return value; }
    static Json empty(const JsonStyle&) { return T {}; }
    static ReadStatus read(const In& in, T& out)
    {
        // long double holds every 64-bit integer exactly, so one range check serves all widths.
        long double number = 0;
        auto status = readInteger(in, static_cast<long double>(std::numeric_limits<T>::min()),
            static_cast<long double>(std::numeric_limits<T>::max()), number);
        if (!status)
            out = static_cast<T>(number);
        return status;
    }
};

template<std::floating_point T>
struct Codec<T> {
    static Json write(T value, const JsonStyle&)
    {
        // JSON has no NaN or infinity.
        if (!std::isfinite(value))
            return nullptr;
        return static_cast<double>(value);
    }
    static Json empty(const JsonStyle&) { return 0.0; }
    static ReadStatus read(const In& in, T& out)
    {
        long double number = 0;
        auto status = readNumber(in, number);
        if (!status)
            out = static_cast<T>(number);
        return status;
    }
};

template<>
struct Codec<std::string> {
    static Json write(const std::string& value, const JsonStyle&) { return value; }
    static Json empty(const JsonStyle&) { return ""; }
    static ReadStatus read(const In& in, std::string& out) { return readText(in, out); }
};

template<>
struct Codec<NullableText> {
    static Json write(const NullableText& value, const JsonStyle& style)
    {
        if (value)
            return *value;
        return style.absent == AbsentForm::EmptyValue ? Json("") : Json(nullptr);
    }
    static Json empty(const JsonStyle&) { return ""; }
    static ReadStatus read(const In& in, NullableText& out) { return readNullableText(in, out); }
};

template<NamedEnum E>
struct Codec<E> {
    static constexpr auto entries = [] {
        constexpr auto& members = EnumTraits<E>::members;
        std::array<EnumEntry, members.size()> table {};
        for (std::size_t i = 0; i < members.size(); ++i)
            table[i] = { enumNumber(members[i].value), members[i].name };
        return table;
    }();

    static Json write(E value, const JsonStyle& style) { return writeEnum(enumNumber(value), entries, style); }
    static Json empty(const JsonStyle& style) { return write(E {}, style); }
    static ReadStatus read(const In& in, E& out)
    {
        std::int64_t number = 0;
        auto status = readEnum(in, EnumTraits<E>::typeName, entries, number);
        if (!status)
            out = static_cast<E>(number);
        return status;
    }
};

template<typename J>
    requires nlohmann::detail::is_basic_json<J>::value
struct Codec<J> {
    static Json write(const J& value, const JsonStyle&) { return Json(value); }
    static Json empty(const JsonStyle&) { return nullptr; }
    static ReadStatus read(const In& in, J& out)
    {
        out = J(in);
        return {};
    }
};

template<typename T>
struct Codec<std::optional<T>> {
    static Json write(const std::optional<T>& value, const JsonStyle& style)
    {
        if (value)
            return Codec<T>::write(*value, style);
        return style.absent == AbsentForm::EmptyValue ? Codec<T>::empty(style) : Json(nullptr);
    }
    static Json empty(const JsonStyle& style) { return Codec<T>::empty(style); }
    static ReadStatus read(const In& in, std::optional<T>& out)
    {
        if (in.is_null()) {
            out.reset();
            return {};
        }
        T value {};
        if (auto status = Codec<T>::read(in, value))
            return status;
        out = std::move(value);
        return {};
    }
};

template<typename T>
struct Codec<std::vector<T>> {
    static Json write(const std::vector<T>& values, const JsonStyle& style)
    {
        Json out = Json::array();
        for (const auto& value : values)
            out.push_back(Codec<T>::write(value, style));
        return out;
    }
    static Json empty(const JsonStyle&) { return Json::array(); }
    static ReadStatus read(const In& in, std::vector<T>& out)
    {
        if (auto status = expectArray(in))
            return status;
        std::vector<T> values;
        values.reserve(in.size());
        for (std::size_t index = 0; index < in.size(); ++index) {
            T value {};
            if (auto status = Codec<T>::read(in[index], value)) {
                prependIndex(*status, index);
                return status;
            }
            values.push_back(std::move(value));
        }
        out = std::move(values);
        return {};
    }
};

template<typename T>
struct Codec<std::map<std::string, T>> {
    static Json write(const std::map<std::string, T>& values, const JsonStyle& style)
    {
        Json out = Json::object();
        for (const auto& [key, value] : values)
            putMember(out, key, Codec<T>::write(value, style));
        return out;
    }
    static Json empty(const JsonStyle&) { return Json::object(); }
    static ReadStatus read(const In& in, std::map<std::string, T>& out)
    {
        if (auto status = expectObject(in))
            return status;
        std::map<std::string, T> values;
        for (auto it = in.begin(); it != in.end(); ++it) {
            T value {};
            if (auto status = Codec<T>::read(it.value(), value)) {
                prependKey(*status, it.key());
                return status;
            }
            values.emplace(it.key(), std::move(value));
        }
        out = std::move(values);
        return {};
    }
};

// One member of a record, read or written. Kept out of line on purpose: a record's read and
// write are then one short call per member, which keeps the compile time of records with
// forty members small (the optimiser would otherwise inline every member's checks and
// messages into one large function per record).
template<typename V>
[[gnu::noinline]] bool readMember(const In& object, std::string_view name, V& out, ReadStatus& status)
{
    const In* value = findMember(object, name);
    if (!value)
        return true;
    // null means "no value": none for a nullable member, the default for any other.
    if constexpr (!isNullable<V> && !nlohmann::detail::is_basic_json<V>::value) {
        if (value->is_null())
            return true;
    }
    status = Codec<V>::read(*value, out);
    if (!status)
        return true;
    prependMember(*status, name);
    return false;
}

template<typename V>
[[gnu::noinline]] void writeMember(Json& object, std::string_view name, const V& value, const JsonStyle& style)
{
    if constexpr (isNullable<V>) {
        if (!value && style.absent == AbsentForm::Omitted)
            return;
    }
    putMember(object, name, Codec<V>::write(value, style));
}

template<DeclaredRecord R>
struct Codec<R> {
    static Json write(const R& record, const JsonStyle& style)
    {
        Json out = Json::object();
        bool plainOnly = style.members == MemberSelection::PlainFieldsOnly;
        forEachMember<R>([&](const auto& member) {
            if (!plainOnly || member.kind == MemberKind::PlainField)
                writeMember(out, member.name, record.*(member.pointer), style);
        });
        return out;
    }
    static Json empty(const JsonStyle& style) { return write(R {}, style); }
    static ReadStatus read(const In& in, R& out)
    {
        if (auto status = expectObject(in))
            return status;
        ReadStatus status;
        bool ok = true;
        forEachMember<R>([&](const auto& member) {
            ok = ok && readMember(in, member.name, out.*(member.pointer), status);
        });
        return status;
    }
};

template<typename T>
std::string describe()
{
    if constexpr (DeclaredRecord<T>)
        return std::string(RecordFields<T>::name);
    else if constexpr (IsOptional<T>::value)
        return describe<typename T::value_type>();
    else if constexpr (IsVector<T>::value)
        return describe<typename T::value_type>() + " list";
    else
        return "value";
}

} // namespace json_detail

// The JSON of a record (or of a list, map or optional of records and values) in a style.
template<typename T>
Json toJson(const T& value, JsonStyle style = JsonStyle::wire())
{
    return json_detail::Codec<T>::write(value, style);
}

// Compact JSON text. Text members that are not valid UTF-8 are written with the replacement
// character instead of failing the whole record.
std::string jsonText(const Json& json);

template<typename T>
std::string toJsonText(const T& value, JsonStyle style = JsonStyle::wire())
{
    return jsonText(toJson(value, style));
}

// The engine-style text of a record (see JsonStyle::engine()).
template<DeclaredRecord R>
std::string toEngineJsonText(const R& record)
{
    return toJsonText(record, JsonStyle::engine());
}

// Reads a value from parsed JSON. Members missing from an object keep their defaults; an
// error names the member: "TableInfo.HandId: expected an integer, got string".
template<typename T>
Result<T> fromJson(const nlohmann::json& in)
{
    T value {};
    if (auto status = json_detail::Codec<T>::read(in, value))
        return Result<T>::failure(json_detail::describe<T>() + status->path + ": " + status->message);
    return Result<T>::success(std::move(value));
}

template<typename T>
Result<T> fromJson(const Json& in)
{
    return fromJson<T>(nlohmann::json(in));
}

// Reads a value from JSON text. Malformed text is an error result, like a wrong member type.
template<typename T>
Result<T> fromJsonText(std::string_view text)
{
    auto parsed = json_detail::parseText(text, json_detail::describe<T>());
    if (!parsed)
        return Result<T>::failure(parsed.error());
    return fromJson<T>(parsed.value());
}

} // namespace punto
