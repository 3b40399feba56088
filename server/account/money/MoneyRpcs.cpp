/*
 * Serves the player's side of the money: filing deposits and withdrawals, showing where to pay,
 * and listing past requests and hands. Each handler reads the body, settles who is calling, works
 * inside database transactions and answers with a message id, while a Refusal thrown on the way
 * ends the call. A deposit only files a row, and its chips wait for the operator. A withdrawal
 * takes its chips at once as a hold, in the same transaction as its row. The banking details are a
 * JSON text seeded once from the content and read from the database after that.
 */
#include "server/account/money/MoneyRpcs.h"

#include "client/foundation/RecordJson.h"
#include "client/net/records/BankingInformation.h"
#include "client/net/records/HistoryData.h"
#include "server/account/core/ChipLedger.h"
#include "server/account/core/MessageIds.h"
#include "server/account/core/StoredTime.h"
#include "server/account/money/MoneyRequestForm.h"
#include "server/account/money/MoneyRequests.h"
#include "server/account/rpc/RequestBody.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace punto::account {

namespace {

// The most rows of played hands one history answer carries; the money requests have no such limit.
constexpr int HistoryHands = 100;

// A missing member and one that is not a string both read as empty text, so a gap in the banking
// JSON shows as a blank and does not fail the call.
std::string textMember(const nlohmann::json& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

RpcAnswer fileDeposit(AccountContext& context, const RpcCall& call)
{
    RequestBody body = MoneyRequestForm::body(call.data);
    // The caller is settled before the form is read, so the form's complaints come second. The row
    // is filed under this id.
    std::string userId = signedInUser(call, body);
    MoneyRequestForm form = MoneyRequestForm::read(body, MoneyKind::Deposit);
    context.database.transaction([&](SqlSession& session) {
        MoneyRequests(session, context.clock).file(userId, MoneyKind::Deposit, form.amount, form.bank);
    });
    return RpcAnswer::success(message::DepositFiled);
}

// Works in three steps: fetch the password hash, verify it with no transaction open, then check
// the balance, file the row and take the hold in a second transaction. The balance is read only in
// that last one, because it could change while the hash is being verified.
RpcAnswer fileWithdrawal(AccountContext& context, const RpcCall& call)
{
    RequestBody body = MoneyRequestForm::body(call.data);
    std::string userId = signedInUser(call, body);
    MoneyRequestForm form = MoneyRequestForm::read(body, MoneyKind::Withdrawal);

    // No RPC sets a withdrawal password of its own: the account's password is asked again.
    // The hash is checked between transactions, since it takes a tenth of a second.
    std::optional<std::string> hash = context.database.transaction([&](SqlSession& session) -> std::optional<std::string> {
        SqlStatement& select = session.prepare("SELECT password_hash FROM accounts WHERE user_id = ?");
        select.bind(1, userId);
        if (!select.step())
            return std::nullopt;
        return select.text(0);
    });
    if (!hash)
        throw Refusal(message::NotSignedIn, "the signed-in account does not exist");
    // A body without the password gets the same refusal as one with a wrong password.
    if (!form.password || !context.passwords.verify(*hash, *form.password))
        throw Refusal(message::WrongPassword, "the withdrawal password does not match the account's");

    context.database.transaction([&](SqlSession& session) {
        ChipLedger ledger(session, context.clock);
        // An account without a balance counts as 0, which the form's positive amount always
        // exceeds.
        if (ledger.balance(userId).value_or(0) < form.amount)
            throw Refusal(message::AmountExceedsBalance, "the withdrawal is larger than the balance");
        // The row has to come first, because its id names the hold's ledger entry.
        std::int64_t id = MoneyRequests(session, context.clock).file(userId, MoneyKind::Withdrawal, form.amount, form.bank);
        std::string requestId = std::to_string(id);
        // Withdrawal 42 of 5000 chips posts -5000 under withdrawal:42. A rejection later posts
        // +5000 under a key of its own; an approval posts nothing more.
        PostResult held = ledger.post({userId, EntryKind::WithdrawalHeld, -form.amount,
                                       "withdrawal " + requestId + " held", "withdrawal:" + requestId});
        // The request row is already inserted here. Throwing rolls it back, so no pending
        // withdrawal is left without its hold, which a rejection would otherwise pay out.
        if (held.outcome != Posting::Posted)
            throw Refusal(message::AmountExceedsBalance, "the withdrawal's hold was not taken");
    });
    return RpcAnswer::success(message::WithdrawalFiled);
}

RpcAnswer bankingInformation(AccountContext& context, const RpcCall& call)
{
    RequestBody body(call.data, {"UserId"});
    // The id is not needed, since the details are the same for everyone; the call is made for its
    // check of the caller.
    signedInUser(call, body);
    std::string stored = context.database.transaction([&](SqlSession& session) {
        SqlStatement& select = session.prepare("SELECT value FROM service_state WHERE name = 'banking'");
        if (!select.step())
            throw std::runtime_error("the banking details were never seeded");
        return select.text(0);
    });
    // With exceptions off, unreadable text parses to a discarded value, which the object test
    // below catches along with arrays and plain values.
    nlohmann::json banking = nlohmann::json::parse(stored, nullptr, false);
    if (!banking.is_object())
        throw std::runtime_error("the banking details in service_state are not a JSON object");

    BankingInformation info;
    info.AHName = textMember(banking, "holder");
    info.ACNo = textMember(banking, "accountNo");
    info.BankName = textMember(banking, "bankName");
    // The dialog has one text for the note: both languages, one under the other.
    std::string english = textMember(banking, "message");
    std::string korean = textMember(banking, "korMessage");
    // With one language missing, joining the two gives just the other, without a stray line break.
    info.Message = english.empty() || korean.empty() ? english + korean : english + "\n" + korean;
    return RpcAnswer::success(message::BankingInfo, toJson(info, JsonStyle::everyMember()));
}

// Gives each label in both languages and leaves out the operator's note and the bank details.
TransactionData transactionOf(const MoneyRequest& request, const AccountSettings& settings)
{
    TransactionData row;
    bool deposit = request.kind == MoneyKind::Deposit;
    row.RN = deposit ? "Deposit" : "Withdrawal";
    row.KorRN = deposit ? "입금" : "출금";
    row.Amount = std::to_string(request.amount);
    switch (request.state) {
    case RequestState::Pending:
        row.Status = "Pending";
        row.KorStatus = "대기 중";
        break;
    case RequestState::Approved:
        row.Status = "Approved";
        row.KorStatus = "승인됨";
        break;
    case RequestState::Rejected:
        row.Status = "Rejected";
        row.KorStatus = "거절됨";
        break;
    }
    row.RequestDate = shownStoredTime(request.createdAt, settings.utcOffset);
    return row;
}

RpcAnswer careerData(AccountContext& context, const RpcCall& call)
{
    RequestBody body(call.data, {"UserId"});
    std::string userId = signedInUser(call, body);
    HistoryData history = context.database.transaction([&](SqlSession& session) {
        HistoryData found;
        // Both lists are created before they are filled, so a player with no history gets empty
        // lists and the pushes below have something to push into.
        found.TransList.emplace();
        for (const MoneyRequest& request : MoneyRequests(session, context.clock).of(userId))
            found.TransList->push_back(transactionOf(request, context.settings));
        found.GHList.emplace();
        // Shoe, hand and seat break ties between hands settled at the same time, so the order, and
        // which rows the limit cuts off, stay the same from call to call.
        SqlStatement& hands = session.prepare(
            "SELECT shoe_id, hand, areas, staked, returned, result FROM played_hands WHERE user_id = ?"
            " ORDER BY settled_at DESC, shoe_id DESC, hand DESC, seat DESC LIMIT ?");
        hands.bind(1, userId).bind(2, HistoryHands);
        while (hands.step()) {
            GameHistoryData hand;
            hand.HandId = hands.text(0) + "-" + std::to_string(hands.integer(1));
            hand.BetOn = hands.text(2);
            hand.BetAmount = std::to_string(hands.integer(3));
            // The net result, not the payout: 100 staked and 195 returned shows 95, and a lost
            // stake of 100 shows -100.
            hand.Winning = std::to_string(hands.integer(4) - hands.integer(3));
            hand.WinReason = hands.text(5);
            found.GHList->push_back(std::move(hand));
        }
        return found;
    });
    return RpcAnswer::success(message::CareerListed, toJson(history, JsonStyle::everyMember()));
}

} // namespace

// The handlers hold the context by reference, so it must outlive the router. The names are what
// clients call, spelling included.
void addMoneyRpcs(RpcRouter& router, AccountContext& context)
{
    router.add("createdepositinformation", [&context](const RpcCall& call) { return fileDeposit(context, call); });
    router.add("createwithdrawlinformation", [&context](const RpcCall& call) { return fileWithdrawal(context, call); });
    router.add("getbankinginformation", [&context](const RpcCall& call) { return bankingInformation(context, call); });
    router.add("getcareerdata", [&context](const RpcCall& call) { return careerData(context, call); });
}

// The step keeps a reference to the content, which must still exist when the step runs.
SeedStep bankingSeed(const Content& content)
{
    return {"banking", [&content](SqlSession& session) {
                nlohmann::json file = content.json("banking.json");
                if (!file.is_object())
                    throw std::runtime_error("content file \"banking.json\" is not a JSON object");
                // Only these five members are copied, and one the content file lacks is stored as
                // empty text. Other members of the file do not reach the database.
                nlohmann::json banking {
                    {"holder", textMember(file, "holder")},
                    {"bankName", textMember(file, "bankName")},
                    {"accountNo", textMember(file, "accountNo")},
                    {"message", textMember(file, "message")},
                    {"korMessage", textMember(file, "korMessage")},
                };
                session.prepare("INSERT INTO service_state (name, value) VALUES ('banking', ?)").bind(1, banking.dump()).run();
            }};
}

} // namespace punto::account
