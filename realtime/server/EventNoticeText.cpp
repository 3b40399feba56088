#include "realtime/server/EventNoticeText.h"

#include <charconv>

namespace realtime {

namespace {

// A JSON string as nlohmann::json dumps it: printable ASCII with nothing to escape is
// written as it is, anything else by the library.
void appendString(std::string& out, const std::string& text)
{
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E || byte == '"' || byte == '\\') {
            out += Json(text).dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
            return;
        }
    }
    out += '"';
    out += text;
    out += '"';
}

// How nlohmann::json dumps a value with no indent and ensure_ascii off, written straight
// into `out` without a string of its own. Plain strings, integers, booleans, null and the
// objects and arrays made of them (most contents) are written here; anything else (floats,
// text to escape) is left to the library, value by value.
void appendDump(std::string& out, const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        out += "null";
        return;
    case Json::value_t::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
        char digits[24];
        auto written = value.is_number_unsigned()
                           ? std::to_chars(digits, digits + sizeof digits, value.get<std::uint64_t>())
                           : std::to_chars(digits, digits + sizeof digits, value.get<std::int64_t>());
        out.append(digits, written.ptr);
        return;
    }
    case Json::value_t::string:
        appendString(out, value.get_ref<const std::string&>());
        return;
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
            if (!first)
                out += ',';
            first = false;
            appendString(out, key);
            out += ':';
            appendDump(out, member);
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const Json& element : value) {
            if (!first)
                out += ',';
            first = false;
            appendDump(out, element);
        }
        out += ']';
        return;
    }
    default:
        out += value.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
        return;
    }
}

} // namespace

std::string eventNoticeText(std::uint8_t code, const Json& content, int sender)
{
    // The keys in the order of the JSON object protocol::serialize dumps (by name). Text
    // that is not UTF-8 becomes U+FFFD there as here.
    std::string text;
    text.reserve(128);
    text += R"({"code":)";
    text += std::to_string(static_cast<int>(code));
    text += R"(,"content":)";
    appendDump(text, content);
    text += R"(,"op":"event","sender":)";
    text += std::to_string(sender);
    text += '}';
    return text;
}

} // namespace realtime
