// The JSON form of the account link's values: each one comes back intact, and answers that
// are not the envelope's shape are refused with a reason.
#include "server/table/link/AccountLinkWire.h"
#include "tests/server/table/link/LinkValueText.h"

#include <gtest/gtest.h>

#include <limits>

using namespace punto;
using namespace punto::table;
using namespace punto::table::wire;

namespace {

using punto::table::testing::show;

// These add to the show functions brought in above. They must come before expectRoundTrip: a
// template finds later functions only through the namespaces of its argument, and this unnamed one
// is not among them.
std::string show(const TableQuery& query) { return "TableQuery{" + show(query.tableId) + "}"; }
std::string show(const UserQuery& query) { return "UserQuery{" + show(query.userId) + "}"; }
std::string show(const BetRelease& release)
{
    return "BetRelease{" + show(release.userId) + " " + show(release.betIds) + "}";
}
std::string show(const LevelCollection& collection)
{
    return "LevelCollection{" + show(collection.userId) + " " + show(collection.levelId) + "}";
}

// Through text and back, as the value travels.
template<typename T>
void expectRoundTrip(const T& value)
{
    // Going through real text, not just a JSON value in memory, also tests how numbers and strings
    // are written and read.
    std::string text = jsonText(toWire(value));
    Result<T> back = fromWire<T>(nlohmann::json::parse(text));
    ASSERT_TRUE(back.ok()) << text << ": " << back.error();
    // The values are compared by their printed form, so a member is covered only if show prints
    // it. A new member needs adding there too.
    EXPECT_EQ(show(back.value()), show(value)) << text;
}

// Only the id varies, which is enough to show two levels of a list being swapped or repeated.
LevelArrive level(const std::string& id)
{
    LevelArrive out;
    out.UserId = "u1";
    out.Level = "4";
    out.LevelBonus = "2500";
    out.LevelId = id;
    out.PreviousLevel = "3";
    out.CurrentLevel = "4";
    return out;
}

TEST(AccountLinkWire, EveryArgumentAndValueComesBackIntact)
{
    expectRoundTrip(TableQuery { "T1" });
    expectRoundTrip(UserQuery { "u1" });
    expectRoundTrip(BetRelease { "u1", { "b1", "b2" } });
    expectRoundTrip(LevelCollection { "u1", "L7" });

    // The members are given values unlike their defaults, so one that is dropped on the way comes
    // back different.
    TableRecord table;
    table.info.LobbyName = "Master";
    table.info.TableId = "T1";
    table.info.TableName = "Jade";
    table.info.MaxPlayer = 7;
    table.info.MinBlind = 100;
    table.info.MaxBlind = 50000;
    // 0.25 here and 12.5 below are exact in binary, so rounding cannot be the cause of a
    // difference.
    table.info.Cap = 0.25L;
    table.info.TableLife = 12.5;
    table.info.HandId = 9;
    table.info.IsTableDisband = true; // a property, which the engine-style form would leave out
    // Ends with the largest 32-bit integer, the top of what a chip value can be here.
    table.chips = { 100, 500, 1000, std::numeric_limits<std::int32_t>::max() };
    table.bettingSeconds = 25;
    table.bots = 3;
    expectRoundTrip(table);

    expectRoundTrip(SeatProfile { "u1", "Ann", "3", 1234 });

    ProfileTablePlayer profile;
    profile.CurrentRanking = "2";
    profile.UserId = "u1";
    profile.Chips = "1234";
    profile.ProfilePic = "3";
    profile.Level = "5";
    profile.NickName = "Ann";
    profile.Accumulated = "99999";
    profile.WinRate = "48";
    profile.TotalWins = "12";
    profile.TotalLoss = "13";
    expectRoundTrip(profile);

    // The largest 64-bit amount would be rounded if it passed through a double, which is exact
    // only up to 2^53.
    expectRoundTrip(BetReservation { "S1-4-0", "u1", "T1", std::numeric_limits<std::int64_t>::max(), "BANKER" });

    HandSettlement hand { "S1-0a1b", 4, "T1", {}, "Banker 7 - Player 5 Player Pair" };
    hand.seats.push_back({ 0, "u1", { "b1", "b2" }, 500, 975 });
    // A seat with no bets must come back with an empty list and zeros, not vanish. Seat 6 is the
    // last one allowed.
    hand.seats.push_back({ 6, "u2", {}, 0, 0 });
    expectRoundTrip(hand);

    expectRoundTrip(std::vector<SeatBalance> { { "u1", 1975 }, { "u2", 0 } });
    expectRoundTrip(std::vector<LevelArrive> { level("L1"), level("L2") });
    expectRoundTrip(level("L3"));

    RankingModel line;
    line.Rank = "1";
    line.UserId = "u1";
    line.Level = "5";
    line.NickName = "Ann";
    line.Accumulated = "99999";
    line.LiveStatus = "online";
    line.WinRate = "48";
    line.ProfilePic = "3";
    expectRoundTrip(std::vector<RankingModel> { line });

    expectRoundTrip(SeatReport { "u1", "T1", "room-7", 6 });
    expectRoundTrip(ShoeRecord { "S1-0a1b", "T1", "1489d7cd", "6d75:6C,TS" });
    // A value with no members still needs a form of its own, for calls that have nothing to give
    // back.
    expectRoundTrip(Done {});
    // A bare number of chips, at both ends of its range. Zero must not be taken for a missing
    // value.
    expectRoundTrip(std::int64_t { 0 });
    expectRoundTrip(std::numeric_limits<std::int64_t>::max());
}

TEST(AccountLinkWire, ValuesOfTheWrongShapeNameTheMember)
{
    // Wraps the given info in a record that is otherwise right, so the fault can only lie in the
    // info.
    auto table = [](const std::string& info) {
        return R"({"info":)" + info + R"(,"chips":[100],"bettingSeconds":20,"bots":0})";
    };
    // Each reason gives the path to the fault from the outside in: the record, its member, then
    // the inner type and its member. List items are named by their index.
    const std::vector<std::pair<std::string, std::string>> cases = {
        { table(R"({"TableId":"T1","Surprise":1})"), "TableRecord.info: unknown key \"Surprise\"" },
        { table(R"({"MaxPlayer":"seven"})"), "TableRecord.info: TableInfo.MaxPlayer: expected an integer" },
        { table("[]"), "TableRecord.info: expected an object, got array" },
        { R"({"info":{},"chips":[0],"bettingSeconds":20,"bots":0})", "TableRecord.chips[0]: expected an integer from 1" },
        { R"({"info":{},"chips":[],"bettingSeconds":99999,"bots":0})", "TableRecord.bettingSeconds: expected an integer from 1 to 3600" },
        { R"({"info":{},"chips":[],"bettingSeconds":20})", "TableRecord.bots: missing" },
    };
    for (const auto& [json, error] : cases) {
        Result<TableRecord> read = fromWire<TableRecord>(nlohmann::json::parse(json));
        ASSERT_FALSE(read.ok()) << json;
        EXPECT_TRUE(read.error().starts_with(error)) << json << "\n  gave: " << read.error();
    }

    Result<std::vector<LevelArrive>> levels = fromWire<std::vector<LevelArrive>>(nlohmann::json::parse(R"([{"LevelId":"L1"},{"Bonus":"5"}])"));
    ASSERT_FALSE(levels.ok());
    // Items count from 0, so the fault in the second level is reported at list[1].
    EXPECT_EQ(levels.error(), "LevelArrive list[1]: unknown key \"Bonus\"");

    // Digits inside a string are not taken as a number. A bare value has no type or member to
    // name, so the reason calls it chips.
    Result<std::int64_t> chips = fromWire<std::int64_t>(nlohmann::json::parse(R"("500")"));
    ASSERT_FALSE(chips.ok());
    EXPECT_EQ(chips.error(), "chips: expected an integer, got string");
}

TEST(AccountLinkWire, AnswersOutsideTheEnvelopeAreMalformed)
{
    struct Case {
        std::string body;
        std::string error;
    };
    // An answer is either ok with a value or not ok with an error. Leaving out the one that
    // belongs is refused, and so is adding the other, so an answer can never be read both ways.
    // The last two cases apply the limits on depth and size to answers as well.
    const std::vector<Case> cases = {
        { "", "answer: malformed JSON text" },
        { "{\"ok\":true,", "answer: malformed JSON text" },
        { "[true, 5]", "malformed answer: expected an object, got array" },
        { R"({"value":5})", "malformed answer: ok: missing" },
        { R"({"ok":"yes","value":5})", "malformed answer: ok: expected a boolean, got string" },
        { R"({"ok":true})", "malformed answer: value: missing" },
        { R"({"ok":false})", "malformed answer: error: missing" },
        { R"({"ok":false,"error":7})", "malformed answer: error: expected a string, got number" },
        { R"({"ok":true,"value":5,"error":"both"})", "malformed answer: unknown key \"error\"" },
        { R"({"ok":false,"error":"no","value":5})", "malformed answer: unknown key \"value\"" },
        { std::string(300, '[') + std::string(300, ']'), "answer: malformed JSON text (nested too deeply)" },
        { "\"" + std::string(MaxBodyBytes, 'x') + "\"", "answer: larger than 1048576 bytes" },
    };
    for (const Case& c : cases) {
        Result<AnswerEnvelope> envelope = readAnswerEnvelope(c.body);
        // The last body is over a megabyte, so messages show only its first 80 characters.
        ASSERT_FALSE(envelope.ok()) << c.body.substr(0, 80);
        EXPECT_TRUE(envelope.error().starts_with(c.error)) << c.body.substr(0, 80) << "\n  gave: " << envelope.error();
    }

    // What refusalAnswer and valueAnswer write must be readable by the same strict reader. A
    // refusal leaves the value unset, which is how a caller tells the two apart.
    Result<AnswerEnvelope> refusal = readAnswerEnvelope(refusalAnswer("not enough chips"));
    ASSERT_TRUE(refusal.ok());
    EXPECT_FALSE(refusal.value().value.has_value());
    EXPECT_EQ(refusal.value().refusal, "not enough chips");

    Result<AnswerEnvelope> value = readAnswerEnvelope(valueAnswer(toWire(std::int64_t { 900 })));
    ASSERT_TRUE(value.ok());
    // Has to stop the test if there is no value, because the next line reads through the optional.
    ASSERT_TRUE(value.value().value.has_value());
    EXPECT_EQ(*value.value().value, 900);
}

TEST(AccountLinkWire, SecretsThatCannotBeUsed)
{
    // Sixteen characters are enough and twelve are too few. The last two below are 17 long but
    // hold a space or a newline, so length alone does not make a secret usable.
    EXPECT_FALSE(secretProblem("0123456789abcdef").has_value());
    for (std::string_view bad : { "", "short-secret", "0123456789 abcdef", "0123456789abcdef\n" })
        EXPECT_TRUE(secretProblem(bad).has_value()) << "\"" << bad << "\"";
}

} // namespace
