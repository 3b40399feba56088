/*
 * Answers the lobby's calls about tables, ranking and levels. Each handler reads its request body,
 * resolves the signed-in user, runs one database transaction and then builds the answer from the
 * values that transaction returned. Failures the client must tell apart are thrown as Refusal with
 * a message id. The handlers share one signature, which lets addTableRpcs register them from a
 * single list.
 */
#include "server/account/tables/TableRpcs.h"

#include "client/foundation/RecordJson.h"
#include "server/account/core/MessageIds.h"
#include "server/account/rpc/RequestBody.h"
#include "server/account/tables/LevelBook.h"
#include "server/account/tables/PlayerRanking.h"
#include "server/account/tables/TableDirectory.h"
#include "server/account/tables/TableRecords.h"

namespace punto::account {

namespace {

constexpr int LobbyRankingLength = 50;

template<typename Record>
nlohmann::ordered_json payload(const Record& record)
{
    return toJson(record, JsonStyle::everyMember());
}

RpcAnswer lobbyTables(AccountContext& context, const RpcCall& call)
{
    RequestBody body(call.data, {"Game", "UserId"});
    signedInUser(call, body);
    std::string league = body.required("Game");
    // Returns finished StoredTable values, so the records can be built after the transaction has
    // ended. A league without tables gives a successful answer with an empty list, not a refusal.
    std::vector<StoredTable> tables =
        context.database.transaction([&](SqlSession& session) { return TableDirectory(session).ofLeague(league); });
    std::vector<LobbyGameTable> list;
    for (const StoredTable& table : tables)
        list.push_back(lobbyTableOf(table));
    return RpcAnswer::success(message::TablesListed, payload(list));
}

RpcAnswer tableInfo(AccountContext& context, const RpcCall& call)
{
    RequestBody body(call.data, {"TableId", "UserId"});
    signedInUser(call, body);
    std::string tableId = body.required("TableId");
    std::optional<StoredTable> table =
        context.database.transaction([&](SqlSession& session) { return TableDirectory(session).find(tableId); });
    if (!table)
        throw Refusal(message::NoSuchTable, "no table \"" + tableId + "\"");
    return RpcAnswer::success(message::TableInfo, payload(tableInfoOf(*table)));
}

RpcAnswer currentTable(AccountContext& context, const RpcCall& call)
{
    RequestBody body(call.data, {"UserId"});
    std::string user = signedInUser(call, body);
    std::optional<CurrentSeat> seat =
        context.database.transaction([&](SqlSession& session) { return TableDirectory(session).seatOf(user); });
    // No table is an answer, not a refusal: the client rejoins only when Data carries one.
    if (!seat)
        return RpcAnswer::success(message::NoCurrentTable);
    TableInfo info = tableInfoOf(seat->table);
    // The room belongs to the player's seat, not to the stored table, so tableInfoOf cannot fill
    // it; this is the one handler that does.
    info.RoomName = seat->roomName;
    return RpcAnswer::success(message::TableInfo, payload(info));
}

RpcAnswer rankingList(AccountContext& context, const RpcCall& call)
{
    RequestBody body(call.data, {"UserId"});
    signedInUser(call, body);
    std::vector<RankingModel> lines =
        context.database.transaction([](SqlSession& session) { return rankingLines(session, LobbyRankingLength); });
    return RpcAnswer::success(message::RankingListed, payload(lines));
}

RpcAnswer userLevels(AccountContext& context, const RpcCall& call)
{
    // LevelId is named among the members but not read: the answer depends on the user alone.
    RequestBody body(call.data, {"UserId", "LevelId"});
    std::string user = signedInUser(call, body);
    std::vector<LevelArrive> levels =
        context.database.transaction([&](SqlSession& session) { return LevelBook(session, context.clock).uncollected(user); });
    return RpcAnswer::success(message::LevelsListed, payload(levels));
}

RpcAnswer collectUserLevel(AccountContext& context, const RpcCall& call)
{
    // The client sends back the LevelArrive it was offered; only its LevelId counts.
    RequestBody body(call.data, {"UserId", "Level", "LevelBonus", "LevelId", "PreviousLevel", "CurrentLevel"});
    std::string user = signedInUser(call, body);
    std::string levelId = body.required("LevelId");
    // The outcome leaves the transaction as a value and becomes a Refusal only afterwards, so
    // refusing a level does not throw through the transaction and roll it back.
    CollectedLevel collected =
        context.database.transaction([&](SqlSession& session) { return LevelBook(session, context.clock).collect(user, levelId); });
    switch (collected.outcome) {
    case LevelCollection::Collected:
        return RpcAnswer::success(message::LevelCollected, payload(collected.level));
    case LevelCollection::AlreadyCollected:
        throw Refusal(message::LevelAlreadyCollected, "level \"" + levelId + "\" was collected already");
    case LevelCollection::NoSuchLevel:
        // Leaves the switch for the refusal below, which also ends the function for a value
        // outside the enumeration.
        break;
    }
    throw Refusal(message::NoSuchLevel, "no level \"" + levelId + "\" reached");
}

} // namespace

void addTableRpcs(RpcRouter& router, AccountContext& context)
{
    using Handler = RpcAnswer (*)(AccountContext&, const RpcCall&);
    const std::pair<const char*, Handler> rpcs[] = {
        {"getlobbytables", lobbyTables},   {"gettableinfo", tableInfo},    {"usercurrenttable", currentTable},
        {"getrankinglist", rankingList},   {"getuserlevel", userLevels},   {"collectuserlevel", collectUserLevel},
    };
    // The init-capture copies the function pointer, since a structured binding cannot be captured
    // by plain name in C++17 and the loop variable is gone once the loop ends. The context is held
    // by reference, so it must outlive the router's handlers.
    for (const auto& [name, handler] : rpcs)
        router.add(name, [&context, handler = handler](const RpcCall& call) { return handler(context, call); });
}

} // namespace punto::account
