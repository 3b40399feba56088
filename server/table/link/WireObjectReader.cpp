/*
 * Turns one parsed JSON object into plain C++ values, keeping at most one problem. A keyed read
 * goes through take(), which notes the key and looks it up; a static reader then checks type and
 * range, and keep() puts the key in front of the problem's path. An output is written after its
 * check has passed, so a refused value leaves the caller's variable as it was. finish() has to be
 * called last, because it compares the object's keys with those noted so far. The reader stores a
 * reference to the JSON, which must outlive it.
 */
#include "server/table/link/WireObjectReader.h"

#include <limits>

namespace punto::table::wire {

namespace {

// Keys echoed in messages are cut short: a log line should say what was wrong, not carry
// whatever the other side sent.
std::string excerpt(std::string_view text)
{
    constexpr std::size_t Limit = 40;
    if (text.size() <= Limit)
        return "\"" + std::string(text) + "\"";
    std::size_t cut = Limit;
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx, so stepping back
    // over them keeps the cut from splitting one. With a three-byte character at bytes 39 to 41,
    // text[40] is such a byte and the cut moves to 39.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + std::string(text.substr(0, cut)) + "...\"";
}

std::string typeOf(const nlohmann::json& value)
{
    // type_name() says just "number" for any numeric value, so without this 2.5 would be reported
    // as "expected an integer, got number".
    if (value.is_number_float())
        return "a fractional number";
    return value.type_name();
}

} // namespace

WireStatus WireObjectReader::readText(const nlohmann::json& in, std::string& out, TextRule rule)
{
    if (!in.is_string())
        return expected("a string", in);
    const auto& text = in.get_ref<const std::string&>();
    if (rule == TextRule::NotEmpty && text.empty())
        return WireProblem { {}, "must not be empty" };
    out = text;
    return {};
}

WireStatus WireObjectReader::readInteger(const nlohmann::json& in, std::int64_t& out, std::int64_t low,
                                         std::int64_t high)
{
    // Whole numbers only, and never as floating point: "2.0" or "1e3" are not what the other
    // end writes, so they point to a fault there.
    if (!in.is_number_integer())
        return expected("an integer", in);
    auto outOfRange = [&](const std::string& got) {
        return WireProblem { {}, "expected an integer from " + std::to_string(low) + " to " + std::to_string(high) +
                                     ", got " + got };
    };
    std::int64_t value = 0;
    // The library parses whole numbers without a minus sign as unsigned. One above the signed
    // maximum, such as 9223372036854775808, would turn negative in the cast below, so it is
    // refused first, whatever the range.
    if (in.is_number_unsigned()) {
        auto wide = in.get<std::uint64_t>();
        if (wide > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return outOfRange(std::to_string(wide));
        value = static_cast<std::int64_t>(wide);
    } else {
        value = in.get<std::int64_t>();
    }
    if (value < low || value > high)
        return outOfRange(std::to_string(value));
    out = value;
    return {};
}

WireObjectReader::WireObjectReader(const nlohmann::json& in) : in_(in)
{
    if (!in.is_object())
        problem_ = expected("an object", in);
}

WireProblem WireObjectReader::expected(std::string_view what, const nlohmann::json& got)
{
    return { {}, "expected " + std::string(what) + ", got " + typeOf(got) };
}

WireProblem WireObjectReader::unknownKey(std::string_view key)
{
    return { {}, "unknown key " + excerpt(key) };
}

const nlohmann::json* WireObjectReader::take(std::string_view key)
{
    if (problem_)
        return nullptr;
    read_.emplace(key);
    auto it = in_.find(key);
    if (it == in_.end()) {
        problem_ = WireProblem { "." + std::string(key), "missing" };
        return nullptr;
    }
    return &*it;
}

void WireObjectReader::keep(std::string_view key, WireStatus problem)
{
    if (!problem || problem_)
        return;
    // The path grows from the inside out: for a bad third element under "seats", list() supplies
    // "[2]" and this makes it ".seats[2]".
    problem->path = "." + std::string(key) + problem->path;
    problem_ = std::move(problem);
}

void WireObjectReader::text(std::string_view key, std::string& out, TextRule rule)
{
    if (const nlohmann::json* value = take(key))
        keep(key, readText(*value, out, rule));
}

void WireObjectReader::texts(std::string_view key, std::vector<std::string>& out, TextRule rule)
{
    list(key, out, [rule](const nlohmann::json& in, std::string& text) { return readText(in, text, rule); });
}

void WireObjectReader::integer(std::string_view key, std::int64_t& out, std::int64_t low, std::int64_t high)
{
    if (const nlohmann::json* value = take(key))
        keep(key, readInteger(*value, out, low, high));
}

void WireObjectReader::integer(std::string_view key, int& out, int low, int high)
{
    std::int64_t wide = 0;
    const nlohmann::json* value = take(key);
    if (!value)
        return;
    WireStatus problem = readInteger(*value, wide, low, high);
    // The bounds are ints, so a value that passed fits in one and the cast loses nothing.
    if (!problem)
        out = static_cast<int>(wide);
    keep(key, std::move(problem));
}

void WireObjectReader::integers(std::string_view key, std::vector<std::int32_t>& out, std::int32_t low,
                                std::int32_t high)
{
    list(key, out, [low, high](const nlohmann::json& in, std::int32_t& item) {
        std::int64_t wide = 0;
        WireStatus problem = readInteger(in, wide, low, high);
        if (!problem)
            item = static_cast<std::int32_t>(wide);
        return problem;
    });
}

WireStatus WireObjectReader::finish()
{
    if (problem_)
        return problem_;
    for (auto it = in_.begin(); it != in_.end(); ++it)
        if (read_.find(it.key()) == read_.end())
            return unknownKey(it.key());
    return {};
}

} // namespace punto::table::wire
