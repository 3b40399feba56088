// The account link's endpoint under libFuzzer: the first byte picks the call (or a name that
// is none), the second whether the right secret comes with it, the rest is the body.
//
// Each input runs on fresh in-memory accounts with a table, two players and a level to
// collect. Nothing may crash, throw or trip a sanitizer; every reply must carry a status the
// link knows and the answer envelope, a value must be one the table's side reads back; and
// the chips in accounts, escrow and house together never change.
#include "server/table/InMemoryAccountLink.h"
#include "server/table/link/AccountLinkEndpoint.h"
#include "server/table/link/AccountLinkWire.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace punto;
using namespace punto::table;
using wire::CallShape;
using wire::LinkCall;

const std::string Secret = "fuzz-table-link-secret-0123";

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "table link fuzz: %s\n", why.c_str());
    std::abort();
}

void seed(InMemoryAccountLink& accounts)
{
    TableRecord table;
    table.info.TableId = "T1";
    table.info.MinBlind = 100;
    table.info.MaxBlind = 5000;
    table.chips = { 100, 500 };
    accounts.addTable(table);
    accounts.addAccount("u1", "Ann", 10000);
    accounts.addAccount("u2", "Bo", 500);
    LevelArrive level;
    level.LevelId = "L1";
    level.LevelBonus = "300";
    accounts.addLevel("u1", level);
}

template<LinkCall C>
void expectReadable(const nlohmann::json& value)
{
    Result<typename CallShape<C>::Value> read = wire::fromWire<typename CallShape<C>::Value>(value);
    if (!read)
        fail(std::string(wire::callName(C)) + " answered a value the table cannot read: " + read.error());
}

void expectReadable(LinkCall call, const nlohmann::json& value)
{
    switch (call) {
    case LinkCall::ReadTable: return expectReadable<LinkCall::ReadTable>(value);
    case LinkCall::ReadProfile: return expectReadable<LinkCall::ReadProfile>(value);
    case LinkCall::ReadPlayerProfile: return expectReadable<LinkCall::ReadPlayerProfile>(value);
    case LinkCall::ReserveBet: return expectReadable<LinkCall::ReserveBet>(value);
    case LinkCall::ReleaseBets: return expectReadable<LinkCall::ReleaseBets>(value);
    case LinkCall::SettleHand: return expectReadable<LinkCall::SettleHand>(value);
    case LinkCall::ReadLevelProgress: return expectReadable<LinkCall::ReadLevelProgress>(value);
    case LinkCall::CollectLevel: return expectReadable<LinkCall::CollectLevel>(value);
    case LinkCall::ReadRanking: return expectReadable<LinkCall::ReadRanking>(value);
    case LinkCall::SeatTaken: return expectReadable<LinkCall::SeatTaken>(value);
    case LinkCall::SeatLeft: return expectReadable<LinkCall::SeatLeft>(value);
    case LinkCall::RecordShoe: return expectReadable<LinkCall::RecordShoe>(value);
    }
}

void handleOne(std::uint8_t callByte, std::uint8_t secretByte, std::string_view body)
{
    constexpr std::size_t CallCount = std::size(wire::AllCalls);
    std::optional<LinkCall> call;
    if (callByte % (CallCount + 1) < CallCount)
        call = wire::AllCalls[callByte % (CallCount + 1)];
    std::string name = call ? std::string(wire::callName(*call)) : "mintChips";
    std::string authorization = (secretByte & 7) == 0 ? "Bearer not-the-secret-0123456789" : wire::bearer(Secret);

    InMemoryAccountLink accounts;
    seed(accounts);
    const std::int64_t before = accounts.totalChips();
    AccountLinkEndpoint endpoint(accounts, Secret);
    AccountLinkEndpoint::Reply reply = endpoint.handle(name, authorization, body);

    if (reply.status != 200 && reply.status != 400 && reply.status != 401 && reply.status != 404)
        fail("unexpected status " + std::to_string(reply.status));
    Result<wire::AnswerEnvelope> envelope = wire::readAnswerEnvelope(reply.body);
    if (!envelope)
        fail("a reply the table cannot read: " + envelope.error());
    if (envelope.value().value && (reply.status != 200 || !call))
        fail("a value with status " + std::to_string(reply.status));
    if (envelope.value().value)
        expectReadable(*call, *envelope.value().value);
    if (accounts.totalChips() != before)
        fail("chips were made or lost");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused calls are logged as warnings: thousands a second would drown the fuzzer's output.
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
    try {
        handleOne(data[0], data[1], body);
    } catch (const std::exception& error) {
        fail(std::string("an exception escaped: ") + error.what());
    } catch (...) {
        fail("an exception escaped");
    }
    return 0;
}
