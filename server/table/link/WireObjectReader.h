#pragma once

#include "client/foundation/RecordFields.h"
#include "client/foundation/RecordJson.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace punto::table::wire {

// Where a value read from the account link went wrong: the path inside it (".seats[2].userId")
// and why.
struct WireProblem {
    std::string path;
    std::string message;
};
using WireStatus = std::optional<WireProblem>;

enum class TextRule {
    AnyText,
    NotEmpty,
};

// Reads one JSON object of the link strictly: every key asked for must be present with the
// right type and range, and finish() refuses any key nobody asked for. The first problem is
// kept and later reads do nothing, so a reader is a straight list of calls and one check at
// the end.
class WireObjectReader {
public:
    explicit WireObjectReader(const nlohmann::json& in);

    void text(std::string_view key, std::string& out, TextRule rule);
    void texts(std::string_view key, std::vector<std::string>& out, TextRule rule);
    void integer(std::string_view key, std::int64_t& out, std::int64_t low, std::int64_t high);
    void integer(std::string_view key, int& out, int low, int high);
    void integers(std::string_view key, std::vector<std::int32_t>& out, std::int32_t low, std::int32_t high);

    // A record of the project's record JSON (TableInfo, ...), read with its own reader and
    // refused when it holds a key that is none of its members.
    template<DeclaredRecord R>
    void record(std::string_view key, R& out)
    {
        if (const nlohmann::json* value = take(key))
            keep(key, readRecord(*value, out));
    }

    // A list whose elements are read by `read(const nlohmann::json&, T&) -> WireStatus`.
    template<typename T, typename Read>
    void list(std::string_view key, std::vector<T>& out, Read read)
    {
        const nlohmann::json* value = take(key);
        if (!value)
            return;
        if (!value->is_array())
            return keep(key, expected("a list", *value));
        std::vector<T> items;
        items.reserve(value->size());
        for (std::size_t index = 0; index < value->size(); ++index) {
            T item {};
            if (WireStatus problem = read((*value)[index], item)) {
                problem->path = "[" + std::to_string(index) + "]" + problem->path;
                return keep(key, std::move(problem));
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
    }

    // The first problem met, or a key of the object that was not read.
    WireStatus finish();

    static WireProblem expected(std::string_view what, const nlohmann::json& got);

    // Checks that a value is an object holding only the record's members, then reads it.
    template<DeclaredRecord R>
    static WireStatus readRecord(const nlohmann::json& in, R& out)
    {
        if (!in.is_object())
            return expected("an object", in);
        std::set<std::string_view, std::less<>> names;
        forEachMember<R>([&](const auto& member) { names.insert(member.name); });
        for (auto it = in.begin(); it != in.end(); ++it)
            if (names.find(it.key()) == names.end())
                return unknownKey(it.key());
        Result<R> read = fromJson<R>(in);
        if (!read)
            return WireProblem { {}, read.error() };
        out = std::move(read).value();
        return {};
    }

    static WireProblem unknownKey(std::string_view key);
    static WireStatus readText(const nlohmann::json& in, std::string& out, TextRule rule);
    static WireStatus readInteger(const nlohmann::json& in, std::int64_t& out, std::int64_t low, std::int64_t high);

private:
    // The value under the key, marked as read; null (and a problem kept) when it is missing
    // or a problem was already met.
    const nlohmann::json* take(std::string_view key);
    void keep(std::string_view key, WireStatus problem);

    const nlohmann::json& in_;
    std::set<std::string, std::less<>> read_;
    WireStatus problem_;
};

} // namespace punto::table::wire
