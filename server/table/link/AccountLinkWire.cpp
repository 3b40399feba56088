/*
 * Translates the account link's structures to and from JSON and wraps answers in their envelope.
 * Text coming in passes through parseBody, then fromWire, where readValue picks the read overload
 * for the type and turns a problem into one message made of the type's name, the path to the bad
 * member and the reason. Going out, toWire writes a value and valueAnswer or refusalAnswer puts it
 * into the answer that readAnswerEnvelope takes apart again. A structure's toWire and read must
 * use the same member names, as one reads what the other wrote.
 */
#include "server/table/link/AccountLinkWire.h"

#include "server/table/Seats.h"
#include "server/table/link/WireObjectReader.h"

#include <array>
#include <limits>
#include <utility>

namespace punto::table::wire {

namespace {

// The link sets no ceiling of its own on amounts: whatever fits 64 bits is accepted, and the
// readers differ only in the lower bound.
constexpr std::int64_t MaxChips = std::numeric_limits<std::int64_t>::max();
// Seats are numbered from 0, so the highest number is one below the count.
constexpr int LastSeat = SeatCount - 1;
// A window longer than an hour is a fault in the table's record, and the table multiplies
// the seconds into milliseconds.
constexpr int LongestBettingWindow = 3600;

// How many members an aggregate has: the most initialisers T{...} accepts. Each read and
// write below checks its record's count, so a member added to AccountLink.h fails the build
// here instead of silently not travelling.
struct AnyMember {
    // Declared without a body because it is named only inside a requires expression, which is
    // checked and never run. It converts to whatever type the member at that place has.
    template<typename U>
    operator U() const;
};

// Tries T with one more initialiser at each step until it no longer compiles. A structure of four
// members accepts one, two, three and four of them but not five, so the recursion stops with four
// given and returns 4.
template<typename T, typename... Given>
constexpr std::size_t memberCountOf()
{
    if constexpr (requires { T { Given {}..., AnyMember {} }; })
        return memberCountOf<T, Given..., AnyMember>();
    else
        return sizeof...(Given);
}

// When one of these fails, the structure's read, its toWire and the number here have to change
// together. TableQuery, UserQuery, BetRelease and LevelCollection have no such check, so a member
// added to them must be carried over by hand.
static_assert(memberCountOf<TableRecord>() == 4, "TableRecord changed: update its wire form");
static_assert(memberCountOf<SeatProfile>() == 4, "SeatProfile changed: update its wire form");
static_assert(memberCountOf<BetReservation>() == 5, "BetReservation changed: update its wire form");
static_assert(memberCountOf<SeatSettlement>() == 5, "SeatSettlement changed: update its wire form");
static_assert(memberCountOf<HandSettlement>() == 5, "HandSettlement changed: update its wire form");
static_assert(memberCountOf<SeatBalance>() == 2, "SeatBalance changed: update its wire form");
static_assert(memberCountOf<SeatReport>() == 4, "SeatReport changed: update its wire form");
static_assert(memberCountOf<ShoeRecord>() == 4, "ShoeRecord changed: update its wire form");

// Indexed by the numeric value of LinkCall, so the order must be that of the enum. Two names
// swapped here would still compile and send each call under the other's name.
constexpr std::array<std::string_view, 12> CallNames = {
    "readTable",         "readProfile",  "readPlayerProfile", "reserveBet", "releaseBets", "settleHand",
    "readLevelProgress", "collectLevel", "readRanking",       "seatTaken",  "seatLeft",    "recordShoe",
};

// Starts from an explicit array so that an empty list is written as [] and the reader, which wants
// a list, accepts it.
Json texts(const std::vector<std::string>& values)
{
    Json out = Json::array();
    for (const std::string& value : values)
        out.push_back(value);
    return out;
}

// The readers of the link's own structures. Each is the full list of its members.
WireStatus read(const nlohmann::json& in, TableQuery& out)
{
    // The calls on the reader give back nothing that is looked at here; the outcome comes from
    // finish(), so each of these functions has to end by returning it.
    WireObjectReader reader(in);
    reader.text("tableId", out.tableId, TextRule::NotEmpty);
    return reader.finish();
}

WireStatus read(const nlohmann::json& in, UserQuery& out)
{
    WireObjectReader reader(in);
    reader.text("userId", out.userId, TextRule::NotEmpty);
    return reader.finish();
}

WireStatus read(const nlohmann::json& in, BetRelease& out)
{
    WireObjectReader reader(in);
    reader.text("userId", out.userId, TextRule::NotEmpty);
    reader.texts("betIds", out.betIds, TextRule::NotEmpty);
    return reader.finish();
}

WireStatus read(const nlohmann::json& in, LevelCollection& out)
{
    WireObjectReader reader(in);
    reader.text("userId", out.userId, TextRule::NotEmpty);
    reader.text("levelId", out.levelId, TextRule::NotEmpty);
    return reader.finish();
}

WireStatus read(const nlohmann::json& in, TableRecord& out)
{
    WireObjectReader reader(in);
    reader.record("info", out.info);
    // A chip is worth at least 1 and has to fit the 32-bit elements of the list.
    reader.integers("chips", out.chips, 1, std::numeric_limits<std::int32_t>::max());
    reader.integer("bettingSeconds", out.bettingSeconds, 1, LongestBettingWindow);
    // This is a count and not a seat number, so SeatCount itself is allowed: every seat may be a
    // bot's.
    reader.integer("bots", out.bots, 0, SeatCount);
    return reader.finish();
}

WireStatus read(const nlohmann::json& in, SeatProfile& out)
{
    WireObjectReader reader(in);
    reader.text("userId", out.userId, TextRule::NotEmpty);
    // Name and picture may be empty; only the userId has to be there to say whose profile it is.
    reader.text("name", out.name, TextRule::AnyText);
    reader.text("picture", out.picture, TextRule::AnyText);
    reader.integer("chips", out.chips, 0, MaxChips);
    return reader.finish();
}

WireStatus read(const nlohmann::json& in, BetReservation& out)
{
    WireObjectReader reader(in);
    reader.text("betId", out.betId, TextRule::NotEmpty);
    reader.text("userId", out.userId, TextRule::NotEmpty);
    reader.text("tableId", out.tableId, TextRule::NotEmpty);
    // A reservation of 0 is refused, whereas balances and settled amounts may be 0.
    reader.integer("amount", out.amount, 1, MaxChips);
    reader.text("area", out.area, TextRule::AnyText);
    return reader.finish();
}

WireStatus read(const nlohmann::json& in, SeatSettlement& out)
{
    WireObjectReader reader(in);
    reader.integer("seat", out.seat, 0, LastSeat);
    reader.text("userId", out.userId, TextRule::NotEmpty);
    reader.texts("betIds", out.betIds, TextRule::NotEmpty);
    // Each amount is checked by itself and no relation between them is required: a seat that
    // staked 100 may have 0 returned, or more than it staked.
    reader.integer("staked", out.staked, 0, MaxChips);
    reader.integer("returned", out.returned, 0, MaxChips);
    return reader.finish();
}

WireStatus read(const nlohmann::json& in, HandSettlement& out)
{
    WireObjectReader reader(in);
    reader.text("shoeId", out.shoeId, TextRule::NotEmpty);
    reader.integer("hand", out.hand, 1, std::numeric_limits<int>::max());
    reader.text("tableId", out.tableId, TextRule::NotEmpty);
    // A SeatSettlement travels only inside this list, which is why it has a reader above but no
    // fromWire of its own. The same seat and amount limits thus hold for each element.
    reader.list("seats", out.seats, [](const nlohmann::json& seat, SeatSettlement& item) { return read(seat, item); });
    reader.text("result", out.result, TextRule::AnyText);
    return reader.finish();
}

WireStatus read(const nlohmann::json& in, SeatBalance& out)
{
    WireObjectReader reader(in);
    reader.text("userId", out.userId, TextRule::NotEmpty);
    reader.integer("chips", out.chips, 0, MaxChips);
    return reader.finish();
}

WireStatus read(const nlohmann::json& in, SeatReport& out)
{
    WireObjectReader reader(in);
    reader.text("userId", out.userId, TextRule::NotEmpty);
    reader.text("tableId", out.tableId, TextRule::NotEmpty);
    reader.text("roomName", out.roomName, TextRule::NotEmpty);
    reader.integer("seat", out.seat, 0, LastSeat);
    return reader.finish();
}

WireStatus read(const nlohmann::json& in, ShoeRecord& out)
{
    WireObjectReader reader(in);
    reader.text("shoeId", out.shoeId, TextRule::NotEmpty);
    reader.text("tableId", out.tableId, TextRule::NotEmpty);
    reader.text("commitment", out.commitment, TextRule::NotEmpty);
    // The reveal may be empty while the commitment may not, so a shoe's record can be read before
    // its reveal exists.
    reader.text("reveal", out.reveal, TextRule::AnyText);
    return reader.finish();
}

// Done has no members to fill, but the value is still put through a reader so that its shape is
// checked like any other.
WireStatus read(const nlohmann::json& in, Done&)
{
    WireObjectReader reader(in);
    return reader.finish();
}

// The value is a bare number and not an object, so the range is checked directly, without a
// reader. A negative balance is refused.
WireStatus read(const nlohmann::json& in, std::int64_t& out)
{
    return WireObjectReader::readInteger(in, out, 0, MaxChips);
}

// Takes the records that list their own fields in RecordFields; they need no reader written by
// hand. The link's own structures are served by the overloads above.
template<DeclaredRecord R>
WireStatus read(const nlohmann::json& in, R& out)
{
    return WireObjectReader::readRecord(in, out);
}

// Fills a separate vector and hands it over only when every element has been read, so out keeps
// its old content on failure.
template<typename T>
WireStatus read(const nlohmann::json& in, std::vector<T>& out)
{
    if (!in.is_array())
        return WireObjectReader::expected("a list", in);
    std::vector<T> items;
    items.reserve(in.size());
    for (std::size_t index = 0; index < in.size(); ++index) {
        T item {};
        if (WireStatus problem = read(in[index], item)) {
            // The path grows from the inside out: an element that failed at ".chips" in third
            // place becomes "[2].chips".
            problem->path = "[" + std::to_string(index) + "]" + problem->path;
            return problem;
        }
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return {};
}

// The name that starts an error about a value of the type.
template<typename T> constexpr std::string_view nameOf = "value";
// Needed for the types that have no RecordFields; one left out would be reported as just "value".
// SeatSettlement is not listed because its errors appear under HandSettlement.
template<> constexpr std::string_view nameOf<TableQuery> = "TableQuery";
template<> constexpr std::string_view nameOf<UserQuery> = "UserQuery";
template<> constexpr std::string_view nameOf<BetRelease> = "BetRelease";
template<> constexpr std::string_view nameOf<LevelCollection> = "LevelCollection";
template<> constexpr std::string_view nameOf<TableRecord> = "TableRecord";
template<> constexpr std::string_view nameOf<SeatProfile> = "SeatProfile";
template<> constexpr std::string_view nameOf<BetReservation> = "BetReservation";
template<> constexpr std::string_view nameOf<HandSettlement> = "HandSettlement";
template<> constexpr std::string_view nameOf<SeatBalance> = "SeatBalance";
template<> constexpr std::string_view nameOf<SeatReport> = "SeatReport";
template<> constexpr std::string_view nameOf<ShoeRecord> = "ShoeRecord";
template<> constexpr std::string_view nameOf<Done> = "Done";
template<> constexpr std::string_view nameOf<std::int64_t> = "chips";

// A list is named after its elements, so a vector of SeatBalance becomes "SeatBalance list".
template<typename T>
std::string describe()
{
    if constexpr (DeclaredRecord<T>)
        return std::string(RecordFields<T>::name);
    else if constexpr (json_detail::IsVector<T>::value)
        return describe<typename T::value_type>() + " list";
    else
        return std::string(nameOf<T>);
}

// Puts name, path and reason together: a bad chips member in the second balance of a list gives
// "SeatBalance list[1].chips: " and then the reason.
template<typename T>
Result<T> readValue(const nlohmann::json& in)
{
    T value {};
    WireStatus problem = read(in, value);
    if (!problem)
        return Result<T>::success(std::move(value));
    // A record's own reader already starts its message with the record's name.
    if constexpr (DeclaredRecord<T>) {
        if (problem->path.empty() && problem->message.starts_with(RecordFields<T>::name))
            return Result<T>::failure(problem->message);
    }
    return Result<T>::failure(describe<T>() + problem->path + ": " + problem->message);
}

} // namespace

// The index is not checked, so call must be one of the enumerators and not a number cast from
// elsewhere.
std::string_view callName(LinkCall call)
{
    return CallNames[static_cast<std::size_t>(call)];
}

// Searches with callName, so both directions share one table. The match is exact: "readtable"
// finds nothing.
std::optional<LinkCall> callNamed(std::string_view name)
{
    for (LinkCall call : AllCalls)
        if (callName(call) == name)
            return call;
    return std::nullopt;
}

// Bytes from 0x21 to 0x7E pass, which lets the secret stand in a header value unchanged. The
// messages give the rule and do not quote the secret, as the endpoint's constructor throws them as
// its error text.
std::optional<std::string> secretProblem(std::string_view secret)
{
    if (secret.size() < MinSecretLength)
        return "the table secret must have at least " + std::to_string(MinSecretLength) + " characters";
    for (char c : secret)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F)
            return std::string("the table secret must be printable ASCII without spaces");
    return std::nullopt;
}

// The endpoint compares this whole string with the header it receives, so the word, its capital
// letter and the single space are part of what has to match.
std::string bearer(std::string_view secret)
{
    return "Bearer " + std::string(secret);
}

Json toWire(const TableQuery& query)
{
    // The outer braces matter even for one member: a list of pairs becomes an object, while {
    // "tableId", id } alone would become an array of two strings.
    return { { "tableId", query.tableId } };
}

Json toWire(const UserQuery& query)
{
    return { { "userId", query.userId } };
}

Json toWire(const BetRelease& release)
{
    return { { "userId", release.userId }, { "betIds", texts(release.betIds) } };
}

Json toWire(const LevelCollection& collection)
{
    return { { "userId", collection.userId }, { "levelId", collection.levelId } };
}

Json toWire(const TableRecord& table)
{
    Json chips = Json::array();
    for (std::int32_t chip : table.chips)
        chips.push_back(chip);
    // info is written from its own field list in the wire style; the other members are named here
    // and must match the names in TableRecord's read.
    return { { "info", toJson(table.info, JsonStyle::wire()) },
             { "chips", std::move(chips) },
             { "bettingSeconds", table.bettingSeconds },
             { "bots", table.bots } };
}

Json toWire(const SeatProfile& profile)
{
    return { { "userId", profile.userId },
             { "name", profile.name },
             { "picture", profile.picture },
             { "chips", profile.chips } };
}

Json toWire(const BetReservation& bet)
{
    return { { "betId", bet.betId },
             { "userId", bet.userId },
             { "tableId", bet.tableId },
             { "amount", bet.amount },
             { "area", bet.area } };
}

Json toWire(const SeatSettlement& seat)
{
    return { { "seat", seat.seat },
             { "userId", seat.userId },
             { "betIds", texts(seat.betIds) },
             { "staked", seat.staked },
             { "returned", seat.returned } };
}

Json toWire(const HandSettlement& hand)
{
    return { { "shoeId", hand.shoeId },
             { "hand", hand.hand },
             { "tableId", hand.tableId },
             { "seats", toWire(hand.seats) },
             { "result", hand.result } };
}

Json toWire(const SeatBalance& balance)
{
    return { { "userId", balance.userId }, { "chips", balance.chips } };
}

Json toWire(const SeatReport& seat)
{
    return { { "userId", seat.userId },
             { "tableId", seat.tableId },
             { "roomName", seat.roomName },
             { "seat", seat.seat } };
}

Json toWire(const ShoeRecord& shoe)
{
    return { { "shoeId", shoe.shoeId },
             { "tableId", shoe.tableId },
             { "commitment", shoe.commitment },
             { "reveal", shoe.reveal } };
}

// Written as {} and not left out, because readAnswerEnvelope refuses a successful answer that has
// no "value".
Json toWire(const Done&)
{
    return Json::object();
}

Json toWire(std::int64_t chips)
{
    return chips;
}

// readValue can be reached only inside this file, so each type that is read elsewhere needs its
// own line here. Adding one also takes a read overload or RecordFields for the type.
template<> Result<TableQuery> fromWire(const nlohmann::json& in) { return readValue<TableQuery>(in); }
template<> Result<UserQuery> fromWire(const nlohmann::json& in) { return readValue<UserQuery>(in); }
template<> Result<BetRelease> fromWire(const nlohmann::json& in) { return readValue<BetRelease>(in); }
template<> Result<LevelCollection> fromWire(const nlohmann::json& in) { return readValue<LevelCollection>(in); }
template<> Result<TableRecord> fromWire(const nlohmann::json& in) { return readValue<TableRecord>(in); }
template<> Result<SeatProfile> fromWire(const nlohmann::json& in) { return readValue<SeatProfile>(in); }
template<> Result<ProfileTablePlayer> fromWire(const nlohmann::json& in) { return readValue<ProfileTablePlayer>(in); }
template<> Result<BetReservation> fromWire(const nlohmann::json& in) { return readValue<BetReservation>(in); }
template<> Result<HandSettlement> fromWire(const nlohmann::json& in) { return readValue<HandSettlement>(in); }
template<> Result<std::vector<SeatBalance>> fromWire(const nlohmann::json& in)
{
    return readValue<std::vector<SeatBalance>>(in);
}
template<> Result<std::vector<LevelArrive>> fromWire(const nlohmann::json& in)
{
    return readValue<std::vector<LevelArrive>>(in);
}
template<> Result<LevelArrive> fromWire(const nlohmann::json& in) { return readValue<LevelArrive>(in); }
template<> Result<std::vector<RankingModel>> fromWire(const nlohmann::json& in)
{
    return readValue<std::vector<RankingModel>>(in);
}
template<> Result<SeatReport> fromWire(const nlohmann::json& in) { return readValue<SeatReport>(in); }
template<> Result<ShoeRecord> fromWire(const nlohmann::json& in) { return readValue<ShoeRecord>(in); }
template<> Result<Done> fromWire(const nlohmann::json& in) { return readValue<Done>(in); }
template<> Result<std::int64_t> fromWire(const nlohmann::json& in) { return readValue<std::int64_t>(in); }

Result<nlohmann::json> parseBody(std::string_view text, std::string_view what)
{
    // Checked before parsing, so an oversized text costs no parsing; one of exactly MaxBodyBytes
    // is still accepted. `what` opens the message, such as "body" or "answer".
    if (text.size() > MaxBodyBytes)
        return Result<nlohmann::json>::failure(std::string(what) + ": larger than " + std::to_string(MaxBodyBytes) +
                                               " bytes");
    return json_detail::parseText(text, what);
}

std::string valueAnswer(const Json& value)
{
    Json answer = Json::object();
    answer["ok"] = true;
    answer["value"] = value;
    return jsonText(answer);
}

// Serves the endpoint's own error statuses as well as refusals by the accounts, so the body has
// one shape whatever the status.
std::string refusalAnswer(std::string_view why)
{
    Json answer = Json::object();
    answer["ok"] = false;
    answer["error"] = std::string(why);
    return jsonText(answer);
}

// On success exactly one side is filled: value when "ok" is true, otherwise a refusal that is not
// empty. An answer of any other shape is a failure of the Result and is not taken for a refusal.
Result<AnswerEnvelope> readAnswerEnvelope(std::string_view body)
{
    Result<nlohmann::json> parsed = parseBody(body, "answer");
    if (!parsed)
        return Result<AnswerEnvelope>::failure(parsed.error());
    const nlohmann::json& in = parsed.value();
    // Paths start with a dot, which is dropped here: ".ok" with "missing" reads "malformed answer:
    // ok: missing".
    auto malformed = [](const WireProblem& problem) {
        std::string where = problem.path.empty() ? std::string() : problem.path.substr(1) + ": ";
        return Result<AnswerEnvelope>::failure("malformed answer: " + where + problem.message);
    };
    if (!in.is_object())
        return malformed(WireObjectReader::expected("an object", in));
    auto ok = in.find("ok");
    if (ok == in.end())
        return malformed({ ".ok", "missing" });
    // expected() describes the wrong type but not where it was found, so only its message is used
    // and the path is added here.
    if (!ok->is_boolean())
        return malformed({ ".ok", WireObjectReader::expected("a boolean", *ok).message });
    AnswerEnvelope envelope;
    if (ok->get<bool>()) {
        auto value = in.find("value");
        if (value == in.end())
            return malformed({ ".value", "missing" });
        envelope.value = *value;
    } else {
        auto error = in.find("error");
        if (error == in.end())
            return malformed({ ".error", "missing" });
        if (!error->is_string())
            return malformed({ ".error", WireObjectReader::expected("a string", *error).message });
        envelope.refusal = error->get<std::string>();
        // Keeps a refusal recognisable by its text even when the other side sent an empty reason.
        if (envelope.refusal.empty())
            envelope.refusal = "the accounts refused without a reason";
    }
    // Comes last because the second key allowed depends on "ok": beside true an "error" member is
    // refused, and beside false a "value" member is.
    for (auto it = in.begin(); it != in.end(); ++it)
        if (it.key() != "ok" && it.key() != (envelope.value ? "value" : "error"))
            return malformed(WireObjectReader::unknownKey(it.key()));
    return Result<AnswerEnvelope>::success(std::move(envelope));
}

} // namespace punto::table::wire
