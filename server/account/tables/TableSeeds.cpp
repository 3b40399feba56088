/*
 * Fills the leagues, game_tables and levels tables from two JSON content files. tableSeeds loads
 * both files and returns one step per file; each step, when run with a session, walks its list and
 * inserts the rows. Every value goes through a SeedReader, which throws at the first wrong one
 * with the file name and the entry's place. Rows before that entry have been inserted by then, so
 * a clean stop relies on the transaction around the step.
 */
#include "server/account/tables/TableRpcs.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace punto::account {

namespace {

using Json = nlohmann::json;

// A seed file read with its name in every complaint, so a bad edit stops the service with
// a message that says where.
class SeedReader {
public:
    explicit SeedReader(std::string file) : file_(std::move(file)) { }

    // Hands back the same value it was given, so a call can stand directly in a range-for; the
    // second argument serves only the error text. The reference is valid as long as the JSON
    // document is.
    const Json& array(const Json& parent, std::string_view what) const
    {
        if (!parent.is_array())
            fail(std::string(what) + " is not a list");
        return parent;
    }
    const Json& member(const Json& object, const char* key, std::string_view where) const
    {
        // Checked before at(), so a missing key is reported with the entry's place and not as a
        // bare JSON library exception.
        if (!object.is_object() || !object.contains(key))
            fail(std::string(where) + " has no \"" + key + "\"");
        return object.at(key);
    }
    std::string text(const Json& object, const char* key, std::string_view where) const
    {
        const Json& value = member(object, key, where);
        // An empty text is refused like a missing one, so ids, keys and names are never stored
        // blank.
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            fail(std::string(where) + ": \"" + key + "\" is not a text");
        return value.get<std::string>();
    }
    std::int64_t number(const Json& object, const char* key, std::string_view where) const
    {
        const Json& value = member(object, key, where);
        // Text such as "500" and fractions such as 1.5 are refused, not converted. Zero is
        // accepted.
        if (!value.is_number_integer() || value.get<std::int64_t>() < 0)
            fail(std::string(where) + ": \"" + key + "\" is not a whole number of at least 0");
        return value.get<std::int64_t>();
    }

    // Marked noreturn because the checks above carry straight on to use the value once their test
    // has passed.
    [[noreturn]] void fail(const std::string& why) const { throw std::runtime_error(file_ + ": " + why); }

private:
    std::string file_;
};

void seedLeagues(SqlSession& session, const Json& leagues)
{
    SeedReader read("leagues.json");
    int leaguePosition = 0;
    for (const Json& league : read.array(leagues, "the file")) {
        // Messages count from 1 while the stored position counts from 0, so the first league is
        // "league 1" in an error and 0 in the database.
        std::string where = "league " + std::to_string(leaguePosition + 1);
        std::string key = read.text(league, "key", where);
        // The league goes in before the tables that carry its key. The increment happens here,
        // after the message text for this league was built.
        session.prepare("INSERT INTO leagues (league_key, position) VALUES (?, ?)").bind(1, key).bind(2, leaguePosition++).run();
        int tablePosition = 0;
        for (const Json& table : read.array(read.member(league, "tables", where), where + " tables")) {
            std::string at = where + " table " + std::to_string(tablePosition + 1);
            std::string chips;
            for (const Json& chip : read.array(read.member(table, "chips", at), at + " chips")) {
                // The upper limit matches chipValuesOf, which parses chips as 32-bit numbers and
                // would silently leave a larger one out of the table.
                if (!chip.is_number_integer() || chip.get<std::int64_t>() <= 0 || chip.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
                    read.fail(at + ": a chip is not a whole number above 0");
                // Builds the comma-separated form that chipValuesOf splits again: chips 100, 500
                // and 1000 become "100,500,1000", in the file's order. An empty list passes and
                // stores an empty text.
                chips += (chips.empty() ? "" : ",") + std::to_string(chip.get<std::int64_t>());
            }
            session
                .prepare("INSERT INTO game_tables (table_id, league_key, position, table_name, game_mode, min_blind, max_blind,"
                         " min_buy_in, max_buy_in, chip_values, betting_seconds, bots, player_ttl_seconds, room_ttl_seconds)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .bind(1, read.text(table, "id", at))
                .bind(2, key)
                .bind(3, tablePosition++)
                .bind(4, read.text(table, "name", at))
                .bind(5, read.text(table, "gameMode", at))
                .bind(6, read.number(table, "minBlind", at))
                .bind(7, read.number(table, "maxBlind", at))
                .bind(8, read.number(table, "minBuyIn", at))
                .bind(9, read.number(table, "maxBuyIn", at))
                .bind(10, chips)
                .bind(11, read.number(table, "bettingSeconds", at))
                .bind(12, read.number(table, "bots", at))
                .bind(13, read.number(table, "playerTtlSeconds", at))
                .bind(14, read.number(table, "roomTtlSeconds", at))
                .run();
        }
    }
}

void seedLevels(SqlSession& session, const Json& levels)
{
    SeedReader read("levels.json");
    int position = 0;
    for (const Json& level : read.array(levels, "the file")) {
        // The position is used only to name the entry in errors; the level number stored is the
        // one the file gives, so the file's order does not matter.
        std::string where = "entry " + std::to_string(++position);
        session.prepare("INSERT INTO levels (level, wagered, bonus) VALUES (?, ?, ?)")
            .bind(1, read.number(level, "level", where))
            .bind(2, read.number(level, "wagered", where))
            .bind(3, read.number(level, "bonus", where))
            .run();
    }
}

} // namespace

std::vector<SeedStep> tableSeeds(const Content& content)
{
    // Parsed now, so the steps hold their data and a file that does not parse stops the start.
    Json leagues = content.json("leagues.json");
    Json levels = content.json("levels.json");
    // Each lambda captures its JSON by value, because the local variables are gone by the time the
    // steps run.
    return {
        {"leagues.json", [leagues](SqlSession& session) { seedLeagues(session, leagues); }},
        {"levels.json", [levels](SqlSession& session) { seedLevels(session, levels); }},
    };
}

} // namespace punto::account
