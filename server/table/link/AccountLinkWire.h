#pragma once

#include "client/foundation/RecordJson.h"
#include "client/foundation/Result.h"
#include "server/table/AccountLink.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The account link over HTTP: one POST per call to <base>/internal/table/<call name>, with
// "Authorization: Bearer <table secret>" and the call's arguments as one JSON object. The
// answer is {"ok": true, "value": <value>} or, when the accounts refuse, {"ok": false,
// "error": "<why>"}. Both ends (the table's HttpAccountLink and the account service's
// AccountLinkEndpoint) read and write through the functions here, so the two cannot drift.
//
// Keys are the C++ member names; records of the game (TableInfo, LevelArrive, ...) travel in
// the project's record JSON. Reading is strict: an object with exactly the expected keys,
// each with the right JSON type, integers as integers and in range, ids not empty. Errors name
// the member: "HandSettlement.seats[1].staked: expected an integer from 0 to ..., got -5".
namespace punto::table::wire {

enum class LinkCall {
    ReadTable,
    ReadProfile,
    ReadPlayerProfile,
    ReserveBet,
    ReleaseBets,
    SettleHand,
    ReadLevelProgress,
    CollectLevel,
    ReadRanking,
    SeatTaken,
    SeatLeft,
    RecordShoe,
};

inline constexpr LinkCall AllCalls[] = {
    LinkCall::ReadTable,       LinkCall::ReadProfile,  LinkCall::ReadPlayerProfile, LinkCall::ReserveBet,
    LinkCall::ReleaseBets,     LinkCall::SettleHand,   LinkCall::ReadLevelProgress, LinkCall::CollectLevel,
    LinkCall::ReadRanking,     LinkCall::SeatTaken,    LinkCall::SeatLeft,          LinkCall::RecordShoe,
};

// "readTable", "settleHand", ...: the last part of the call's path.
std::string_view callName(LinkCall call);
std::optional<LinkCall> callNamed(std::string_view name);

// Where the calls live under the base address; the call's name follows.
inline constexpr std::string_view CallPathPrefix = "/internal/table/";
// The largest body either end reads, request or answer.
inline constexpr std::size_t MaxBodyBytes = std::size_t { 1 } << 20;
inline constexpr std::size_t MinSecretLength = 16;

// Why a table secret cannot be used, or none.
std::optional<std::string> secretProblem(std::string_view secret);
// The Authorization header's value for the secret.
std::string bearer(std::string_view secret);

// The arguments of the calls that take plain values rather than one of the link's records.
struct TableQuery {
    std::string tableId;
};
struct UserQuery {
    std::string userId;
};
struct BetRelease {
    std::string userId;
    std::vector<std::string> betIds;
};
struct LevelCollection {
    std::string userId;
    std::string levelId;
};

// The JSON form of every argument and value of the link.
Json toWire(const TableQuery& query);
Json toWire(const UserQuery& query);
Json toWire(const BetRelease& release);
Json toWire(const LevelCollection& collection);
Json toWire(const TableRecord& table);
Json toWire(const SeatProfile& profile);
Json toWire(const BetReservation& bet);
Json toWire(const SeatSettlement& seat);
Json toWire(const HandSettlement& hand);
Json toWire(const SeatBalance& balance);
Json toWire(const SeatReport& seat);
Json toWire(const ShoeRecord& shoe);
Json toWire(const Done& done);
Json toWire(std::int64_t chips);

template<DeclaredRecord R>
Json toWire(const R& record)
{
    return toJson(record, JsonStyle::wire());
}

template<typename T>
Json toWire(const std::vector<T>& values)
{
    Json out = Json::array();
    for (const T& value : values)
        out.push_back(toWire(value));
    return out;
}

// Reads one of the link's values strictly; the error names the member. Defined for every
// type the calls take or answer.
template<typename T>
Result<T> fromWire(const nlohmann::json& in);

template<> Result<TableQuery> fromWire(const nlohmann::json& in);
template<> Result<UserQuery> fromWire(const nlohmann::json& in);
template<> Result<BetRelease> fromWire(const nlohmann::json& in);
template<> Result<LevelCollection> fromWire(const nlohmann::json& in);
template<> Result<TableRecord> fromWire(const nlohmann::json& in);
template<> Result<SeatProfile> fromWire(const nlohmann::json& in);
template<> Result<ProfileTablePlayer> fromWire(const nlohmann::json& in);
template<> Result<BetReservation> fromWire(const nlohmann::json& in);
template<> Result<HandSettlement> fromWire(const nlohmann::json& in);
template<> Result<std::vector<SeatBalance>> fromWire(const nlohmann::json& in);
template<> Result<std::vector<LevelArrive>> fromWire(const nlohmann::json& in);
template<> Result<LevelArrive> fromWire(const nlohmann::json& in);
template<> Result<std::vector<RankingModel>> fromWire(const nlohmann::json& in);
template<> Result<SeatReport> fromWire(const nlohmann::json& in);
template<> Result<ShoeRecord> fromWire(const nlohmann::json& in);
template<> Result<Done> fromWire(const nlohmann::json& in);
template<> Result<std::int64_t> fromWire(const nlohmann::json& in);

// Parses a body of the link: at most MaxBodyBytes of JSON text, nested no deeper than the
// project's record JSON allows. `what` starts the error ("body", "answer").
Result<nlohmann::json> parseBody(std::string_view text, std::string_view what);

// What each call takes, answers, and which method of the link carries it out.
template<LinkCall C>
struct CallShape;

template<>
struct CallShape<LinkCall::ReadTable> {
    using Args = TableQuery;
    using Value = TableRecord;
    static void invoke(AccountLink& link, const Args& args, Completion<Value> done)
    {
        link.readTable(args.tableId, std::move(done));
    }
};
template<>
struct CallShape<LinkCall::ReadProfile> {
    using Args = UserQuery;
    using Value = SeatProfile;
    static void invoke(AccountLink& link, const Args& args, Completion<Value> done)
    {
        link.readProfile(args.userId, std::move(done));
    }
};
template<>
struct CallShape<LinkCall::ReadPlayerProfile> {
    using Args = UserQuery;
    using Value = ProfileTablePlayer;
    static void invoke(AccountLink& link, const Args& args, Completion<Value> done)
    {
        link.readPlayerProfile(args.userId, std::move(done));
    }
};
template<>
struct CallShape<LinkCall::ReserveBet> {
    using Args = BetReservation;
    using Value = std::int64_t;
    static void invoke(AccountLink& link, const Args& args, Completion<Value> done)
    {
        link.reserveBet(args, std::move(done));
    }
};
template<>
struct CallShape<LinkCall::ReleaseBets> {
    using Args = BetRelease;
    using Value = std::int64_t;
    static void invoke(AccountLink& link, const Args& args, Completion<Value> done)
    {
        link.releaseBets(args.userId, args.betIds, std::move(done));
    }
};
template<>
struct CallShape<LinkCall::SettleHand> {
    using Args = HandSettlement;
    using Value = std::vector<SeatBalance>;
    static void invoke(AccountLink& link, const Args& args, Completion<Value> done)
    {
        link.settleHand(args, std::move(done));
    }
};
template<>
struct CallShape<LinkCall::ReadLevelProgress> {
    using Args = UserQuery;
    using Value = std::vector<LevelArrive>;
    static void invoke(AccountLink& link, const Args& args, Completion<Value> done)
    {
        link.readLevelProgress(args.userId, std::move(done));
    }
};
template<>
struct CallShape<LinkCall::CollectLevel> {
    using Args = LevelCollection;
    using Value = LevelArrive;
    static void invoke(AccountLink& link, const Args& args, Completion<Value> done)
    {
        link.collectLevel(args.userId, args.levelId, std::move(done));
    }
};
template<>
struct CallShape<LinkCall::ReadRanking> {
    using Args = TableQuery;
    using Value = std::vector<RankingModel>;
    static void invoke(AccountLink& link, const Args& args, Completion<Value> done)
    {
        link.readRanking(args.tableId, std::move(done));
    }
};
template<>
struct CallShape<LinkCall::SeatTaken> {
    using Args = SeatReport;
    using Value = Done;
    static void invoke(AccountLink& link, const Args& args, Completion<Value> done)
    {
        link.seatTaken(args, std::move(done));
    }
};
template<>
struct CallShape<LinkCall::SeatLeft> {
    using Args = SeatReport;
    using Value = Done;
    static void invoke(AccountLink& link, const Args& args, Completion<Value> done)
    {
        link.seatLeft(args, std::move(done));
    }
};
template<>
struct CallShape<LinkCall::RecordShoe> {
    using Args = ShoeRecord;
    using Value = Done;
    static void invoke(AccountLink& link, const Args& args, Completion<Value> done)
    {
        link.recordShoe(args, std::move(done));
    }
};

// The answer bodies.
std::string valueAnswer(const Json& value);
std::string refusalAnswer(std::string_view why);

// An answer as sent: a value not yet read, or the reason the accounts gave.
struct AnswerEnvelope {
    std::optional<nlohmann::json> value;
    std::string refusal;
};
Result<AnswerEnvelope> readAnswerEnvelope(std::string_view body);

} // namespace punto::table::wire
