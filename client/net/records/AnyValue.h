#pragma once

#include "client/foundation/NullableText.h"
#include "client/foundation/RecordJson.h"
#include "client/foundation/Result.h"

#include <string>
#include <string_view>
#include <type_traits>

// The members typed "any" (RpcRequestModel.Data, RpcResponseModel.Data, WsResponseModel.data)
// hold whatever JSON value the other side sent, untouched, because what they carry depends on
// the call: a record, a list of records, a text, or null. They are read as a record only by
// the code that knows which call it answers, through readAny.
//
// Web RPC bodies and envelopes are written with every member present and null for a member
// without a value (JsonStyle::everyMember()): the account service reads a missing key and a
// null alike, but its logs and the other clients expect the full form.
namespace punto {

// A record (or list, or any other value) as an any member holds it: the web RPC form.
template<typename T>
JsonValue anyOf(const T& value)
{
    return toJson(value, JsonStyle::everyMember());
}

// The web RPC form as JSON text: every member, null where a member has no value.
template<typename T>
std::string toRpcJsonText(const T& value)
{
    return toJsonText(value, JsonStyle::everyMember());
}

// The JSON text of an any value. A JSON text value stands for itself (some answers carry their
// payload as JSON text inside a string), so it is given as it is, without quotes; every other
// value is written as compact JSON.
std::string anyText(const JsonValue& value);

namespace any_detail {

// The payload an any value holds, ready for the record reader: a text value parsed as the
// JSON text it carries, any other value as it is. Malformed text is an error naming `what`.
Result<nlohmann::json> payloadOf(const JsonValue& value, std::string_view what);

template<typename T>
constexpr bool isText = std::is_same_v<T, NullableText> || std::is_same_v<T, std::string>;

} // namespace any_detail

// Reads an any value as T: the value written back to JSON text (anyText) and read by the
// record reader, with the reader's rules (missing members keep their defaults, enumerations by
// name or number). Reading it as a text takes a text value as it is. A value that does not
// read as T is an error result, e.g. "EmailModel list: expected a list, got object".
template<typename T>
Result<T> readAny(const JsonValue& value)
{
    if constexpr (any_detail::isText<T>) {
        if (value.is_string())
            return Result<T>::success(T(value.get_ref<const std::string&>()));
        return fromJson<T>(value);
    } else {
        auto payload = any_detail::payloadOf(value, json_detail::describe<T>());
        if (!payload)
            return Result<T>::failure(payload.error());
        return fromJson<T>(payload.value());
    }
}

} // namespace punto
