#include "client/foundation/RecordJson.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace punto::json_detail {

namespace {

ReadStatus fail(std::string message) { return ReadError { {}, std::move(message) }; }

std::string got(const In& in) { return std::string(", got ") + in.type_name(); }

// Echoes of outside text in error messages are cut short, at a character boundary: a log
// line should show what was wrong, not carry a whole message.
std::string quotedExcerpt(std::string_view text)
{
    constexpr std::size_t Limit = 40;
    std::string out = "\"";
    if (text.size() <= Limit) {
        out += text;
    } else {
        std::size_t cut = Limit;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        out += text.substr(0, cut);
        out += "...";
    }
    out += '"';
    return out;
}

} // namespace

ReadStatus readBool(const In& in, bool& out)
{
    if (!in.is_boolean())
        return fail("expected a boolean" + got(in));
    out = in.get<bool>();
    return {};
}

ReadStatus readInteger(const In& in, long double low, long double high, long double& out)
{
    long double number = 0;
    if (in.is_number_unsigned()) {
        number = static_cast<long double>(in.get<std::uint64_t>());
    } else if (in.is_number_integer()) {
        number = static_cast<long double>(in.get<std::int64_t>());
    } else if (in.is_number_float()) {
        // A whole number written with a fraction or an exponent ("2.0", "1e3") is still whole.
        double value = in.get<double>();
        if (!std::isfinite(value) || std::trunc(value) != value)
            return fail("expected an integer, got a fractional number");
        number = static_cast<long double>(value);
    } else {
        return fail("expected an integer" + got(in));
    }
    if (number < low || number > high)
        return fail("integer out of range");
    out = number;
    return {};
}

ReadStatus readNumber(const In& in, long double& out)
{
    if (in.is_number_unsigned())
        out = static_cast<long double>(in.get<std::uint64_t>());
    else if (in.is_number_integer())
        out = static_cast<long double>(in.get<std::int64_t>());
    else if (in.is_number_float())
        out = static_cast<long double>(in.get<double>());
    else
        return fail("expected a number" + got(in));
    return {};
}

ReadStatus readText(const In& in, std::string& out)
{
    if (!in.is_string())
        return fail("expected a text" + got(in));
    out = in.get_ref<const std::string&>();
    return {};
}

ReadStatus readNullableText(const In& in, NullableText& out)
{
    if (in.is_null()) {
        out.reset();
        return {};
    }
    if (!in.is_string())
        return fail("expected a text" + got(in));
    out.emplace(in.get_ref<const std::string&>());
    return {};
}

ReadStatus readEnum(const In& in, std::string_view typeName, std::span<const EnumEntry> entries, std::int64_t& out)
{
    // Enumerations are 32-bit numbers on both sides, and a peer may send a number that names
    // no member (a bet area above 4 means "no area"): any 32-bit number is kept as it is, as
    // the peers' own readers do, and the writer sends it back unchanged.
    auto byNumber = [&](std::int64_t number) -> bool {
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
            return false;
        out = number;
        return true;
    };
    if (in.is_string()) {
        const std::string& text = in.get_ref<const std::string&>();
        for (const auto& entry : entries) {
            if (detail::equalsIgnoringAsciiCase(entry.name, text)) {
                out = entry.number;
                return {};
            }
        }
        // A number written as text, as some peers send enumerations.
        std::int64_t number = 0;
        const char* last = text.data() + text.size();
        auto [end, error] = std::from_chars(text.data(), last, number);
        if (!text.empty() && error == std::errc() && end == last && byNumber(number))
            return {};
        return fail(quotedExcerpt(text) + " is not a " + std::string(typeName));
    }
    if (in.is_number_integer()) {
        bool fits = !in.is_number_unsigned()
            || in.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        if (fits && byNumber(in.get<std::int64_t>()))
            return {};
        return fail(in.dump() + " is out of range for " + std::string(typeName));
    }
    return fail("expected a " + std::string(typeName) + " name or number" + got(in));
}

Json writeEnum(std::int64_t number, std::span<const EnumEntry> entries, const JsonStyle& style)
{
    if (style.enums == EnumForm::Name) {
        for (const auto& entry : entries) {
            if (entry.number == number)
                return std::string(entry.name);
        }
        // A number that is not a member has no name; it is written as it is.
    }
    return number;
}

ReadStatus expectArray(const In& in)
{
    if (!in.is_array())
        return fail("expected a list" + got(in));
    return {};
}

ReadStatus expectObject(const In& in)
{
    if (!in.is_object())
        return fail("expected an object" + got(in));
    return {};
}

namespace {

// Built by appending: g++ 12 at -O3 reports a false "-Wrestrict" overlap for the
// "[" + text + "]" + path form of these concatenations.
void prependPath(ReadError& error, std::string_view open, std::string_view part, std::string_view close)
{
    std::string path;
    path.reserve(open.size() + part.size() + close.size() + error.path.size());
    path.append(open).append(part).append(close).append(error.path);
    error.path = std::move(path);
}

} // namespace

void prependIndex(ReadError& error, std::size_t index) { prependPath(error, "[", std::to_string(index), "]"); }

void prependKey(ReadError& error, std::string_view key) { prependPath(error, "[", quotedExcerpt(key), "]"); }

void prependMember(ReadError& error, std::string_view member) { prependPath(error, ".", member, ""); }

const In* findMember(const In& object, std::string_view name)
{
    auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

void putMember(Json& object, std::string_view name, Json value) { object[std::string(name)] = std::move(value); }

// The parser's own message quotes the text it last read; a body may hold a password (a sign-in
// request read by the account service), so only the kind of fault and its place are kept.
std::string describeParseError(const nlohmann::json::parse_error& error)
{
    std::string_view what = error.what();
    std::string kind = "syntax error";
    if (what.find("ill-formed UTF-8") != std::string_view::npos)
        kind = "text that is not valid UTF-8";
    else if (what.find("unexpected end of input") != std::string_view::npos)
        kind = "an early end of input";
    return "malformed JSON text (" + kind + " at byte " + std::to_string(error.byte) + ")";
}

namespace {

// Far deeper than any record the game sends, and shallow enough that copying or walking the
// parsed value, which recurses, cannot exhaust the stack.
constexpr int MaxNesting = 256;

// Whether arrays and objects nest deeper than MaxNesting anywhere in the text, brackets inside
// strings aside. A scan of the bytes ahead of the parse: a depth check inside the parser (its
// callback) makes every parse about half again as slow.
bool nestsTooDeeply(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxNesting)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

Result<In> parseText(std::string_view text, std::string_view what)
{
    std::string prefix = std::string(what) + ": ";
    if (nestsTooDeeply(text))
        return Result<In>::failure(prefix + "malformed JSON text (nested too deeply)");
    try {
        return Result<In>::success(In::parse(text.begin(), text.end()));
    } catch (const nlohmann::json::parse_error& error) {
        return Result<In>::failure(prefix + describeParseError(error));
    } catch (const nlohmann::json::out_of_range&) {
        // A number too large for a double ("1e999"); the library's own message quotes it.
        return Result<In>::failure(prefix + "malformed JSON text (a number out of range)");
    } catch (const std::exception&) {
        return Result<In>::failure(prefix + "malformed JSON text (unreadable)");
    }
}

} // namespace punto::json_detail

namespace punto {

std::string jsonText(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

} // namespace punto
