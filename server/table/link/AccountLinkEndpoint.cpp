/*
 * Answers the table's calls by running them on an AccountLink and waiting for the outcome.
 * handle() checks the secret, then the call's name, and picks the serve() made for that call's
 * argument and value types; serve() reads the body, starts the call and blocks until its
 * completion delivers a result or the time is up. The completion may run on another thread, so the
 * result passes through a shared AwaitedResult under its mutex. A refusal by the accounts is still
 * a status 200, as the call itself went through.
 */
#include "server/table/link/AccountLinkEndpoint.h"

#include "realtime/server/Hmac.h"
#include "server/table/link/AccountLinkWire.h"

#include <spdlog/spdlog.h>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace punto::table {

namespace {

using wire::CallShape;
using wire::LinkCall;

// A call's outcome as handle() waits for it. The completion holds it too: it may run after
// handle() gave up waiting and must then still find it there.
template<typename T>
struct AwaitedResult {
    // Guards result, which the completing thread writes and the waiting thread reads.
    std::mutex mutex;
    std::condition_variable arrived;
    // Empty until the first completion. The wait tests this and not just the signal, so a
    // completion that ran before the wait began is not missed.
    std::optional<LinkResult<T>> result;
};

// A call name as it may appear in a log line: whatever was sent, short and printable.
std::string loggable(std::string_view text)
{
    constexpr std::size_t Limit = 40;
    std::string out;
    // Control characters, line breaks among them, become '?'. Bytes from 0x80 up fail one of the
    // two tests whether char is signed or not.
    for (char c : text.substr(0, Limit))
        out += (c >= ' ' && c < 0x7F) ? c : '?';
    if (text.size() > Limit)
        out += "...";
    return out;
}

AccountLinkEndpoint::Reply refused(int status, std::string_view why)
{
    return { status, wire::refusalAnswer(why) };
}

} // namespace

std::optional<std::string> AccountLinkEndpoint::settingsProblem(std::string_view secret)
{
    return wire::secretProblem(secret);
}

// Only the finished header value is kept, not the bare secret. The accounts are held by reference
// and must outlive the endpoint.
AccountLinkEndpoint::AccountLinkEndpoint(AccountLink& accounts, std::string secret,
                                         std::chrono::milliseconds answerWithin)
    : accounts_(accounts), expectedAuthorization_(wire::bearer(secret)), answerWithin_(answerWithin)
{
    if (auto problem = settingsProblem(secret))
        throw std::invalid_argument(*problem);
}

AccountLinkEndpoint::Reply AccountLinkEndpoint::handle(std::string_view call, std::string_view authorization,
                                                       std::string_view body) const
{
    // An exception from the accounts' own code, thrown while the call is started, also ends in the
    // 500 below; its text goes to the log and not into the reply.
    try {
        // The secret comes first: without it, not even the list of calls is told.
        if (!realtime::constantTimeEquals(authorization, expectedAuthorization_)) {
            spdlog::warn("account link: refused a call to \"{}\" without the right table secret", loggable(call));
            return refused(401, "the table secret is missing or wrong");
        }
        std::optional<LinkCall> known = wire::callNamed(call);
        if (!known) {
            spdlog::warn("account link: no call named \"{}\"", loggable(call));
            return refused(404, "no call named \"" + loggable(call) + "\"");
        }
        // Turns the name known at run time into a type known at compile time. A new LinkCall needs
        // its own case here, or it falls through to the 404 after the switch.
        switch (*known) {
        case LinkCall::ReadTable: return serve<CallShape<LinkCall::ReadTable>>(call, body);
        case LinkCall::ReadProfile: return serve<CallShape<LinkCall::ReadProfile>>(call, body);
        case LinkCall::ReadPlayerProfile: return serve<CallShape<LinkCall::ReadPlayerProfile>>(call, body);
        case LinkCall::ReserveBet: return serve<CallShape<LinkCall::ReserveBet>>(call, body);
        case LinkCall::ReleaseBets: return serve<CallShape<LinkCall::ReleaseBets>>(call, body);
        case LinkCall::SettleHand: return serve<CallShape<LinkCall::SettleHand>>(call, body);
        case LinkCall::ReadLevelProgress: return serve<CallShape<LinkCall::ReadLevelProgress>>(call, body);
        case LinkCall::CollectLevel: return serve<CallShape<LinkCall::CollectLevel>>(call, body);
        case LinkCall::ReadRanking: return serve<CallShape<LinkCall::ReadRanking>>(call, body);
        case LinkCall::SeatTaken: return serve<CallShape<LinkCall::SeatTaken>>(call, body);
        case LinkCall::SeatLeft: return serve<CallShape<LinkCall::SeatLeft>>(call, body);
        case LinkCall::RecordShoe: return serve<CallShape<LinkCall::RecordShoe>>(call, body);
        }
        return refused(404, "no such call");
    } catch (const std::exception& error) {
        spdlog::error("account link: {} failed: {}", loggable(call), error.what());
    } catch (...) {
        spdlog::error("account link: {} failed", loggable(call));
    }
    return refused(500, "the accounts failed to carry out the call");
}

template<typename Shape>
AccountLinkEndpoint::Reply AccountLinkEndpoint::serve(std::string_view call, std::string_view body) const
{
    using Args = typename Shape::Args;
    using Value = typename Shape::Value;

    // The accounts are not touched until the whole body has been read and checked, so a 400 means
    // that nothing was carried out.
    Result<nlohmann::json> parsed = wire::parseBody(body, "body");
    if (!parsed) {
        spdlog::warn("account link: {} refused: {}", call, parsed.error());
        return refused(400, parsed.error());
    }
    Result<Args> args = wire::fromWire<Args>(parsed.value());
    if (!args) {
        spdlog::warn("account link: {} refused: {}", call, args.error());
        return refused(400, args.error());
    }

    auto awaited = std::make_shared<AwaitedResult<Value>>();
    // The mutex is not held during invoke: a link that completes on this same thread before
    // returning would otherwise wait for a lock its own caller holds.
    Shape::invoke(accounts_, args.value(), [awaited](LinkResult<Value> result) {
        std::lock_guard lock(awaited->mutex);
        // A second completion of one call is a fault of the link; the first answer stands.
        if (!awaited->result)
            awaited->result = std::move(result);
        awaited->arrived.notify_all();
    });
    std::unique_lock lock(awaited->mutex);
    if (!awaited->arrived.wait_for(lock, answerWithin_, [&] { return awaited->result.has_value(); })) {
        spdlog::warn("account link: {} got no answer from the accounts within {} ms", call, answerWithin_.count());
        // By now the call has been started and may still be carried out, so a 503 does not tell
        // the table that nothing happened.
        return refused(503, "the accounts did not answer within " + std::to_string(answerWithin_.count()) + " ms");
    }
    // Moved out under the lock, since a second completion may be looking at the result. The
    // optional still counts as filled afterwards, so that completion leaves it alone.
    LinkResult<Value> result = std::move(*awaited->result);
    lock.unlock();
    if (!result.ok()) {
        spdlog::debug("account link: {} refused by the accounts: {}", call, result.error);
        return { 200, wire::refusalAnswer(result.error) };
    }
    return { 200, wire::valueAnswer(wire::toWire(*result.value)) };
}

} // namespace punto::table
