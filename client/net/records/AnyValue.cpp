/*
 * Unwraps any values: a string holding [1] stays the text [1] in anyText() but becomes a
 * one-element list in payloadOf().
 */
#include "client/net/records/AnyValue.h"

namespace punto {

std::string anyText(const JsonValue& value)
{
    if (value.is_string())
        return value.get_ref<const std::string&>();
    return jsonText(value);
}

namespace any_detail {

Result<nlohmann::json> payloadOf(const JsonValue& value, std::string_view what)
{
    if (value.is_string())
        return json_detail::parseText(value.get_ref<const std::string&>(), what);
    // Parentheses matter: braces could wrap the value in a list.
    return Result<nlohmann::json>::success(nlohmann::json(value));
}

} // namespace any_detail

} // namespace punto
