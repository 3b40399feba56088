/*
 * Settles filed deposits and withdrawals, and posts chips an operator gives or takes by hand.
 * Approving and rejecting share one routine: it looks the request up, marks it answered, posts the
 * chips if that kind and answer move some, and delivers the mail. The mark comes before the
 * posting, so a request answered earlier stops the run before chips move. A ledger refusal is
 * thrown as Undone, which takes the mark back too. A credit by hand is a single ledger entry and
 * sends no mail.
 */
#include "server/account/money/MoneyDesk.h"

#include "server/account/core/ChipLedger.h"
#include "server/account/core/Mailbox.h"
#include "server/account/core/Secrets.h"

#include <fmt/format.h>

#include <stdexcept>

namespace punto::account {

namespace {

// "1,234,567", as the welcome mail writes chips.
std::string groupedChips(std::int64_t amount)
{
    std::string digits = std::to_string(amount);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three. For 1234567 that
        // is at i = 1 (six left) and i = 4 (three left); the i > 0 test keeps 123456 from starting
        // with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

MailText answerMail(const MoneyRequest& request, RequestState state, const std::string& note)
{
    bool deposit = request.kind == MoneyKind::Deposit;
    // Any state but Approved is worded as a rejection, so this must be called with an answer, not
    // with Pending.
    bool approved = state == RequestState::Approved;
    std::string chips = groupedChips(request.amount);
    MailText mail;
    mail.type = deposit ? "Deposit" : "Withdrawal";
    mail.korType = deposit ? "입금" : "출금";
    mail.subject = fmt::format("{} request {}", mail.type, approved ? "approved" : "rejected");
    mail.korSubject = fmt::format("{} 신청 {}", mail.korType, approved ? "승인" : "거절");
    if (deposit && approved) {
        mail.body = fmt::format(
            "Your deposit request of {} chips has been approved: the chips have been added to your balance.", chips);
        mail.korBody = fmt::format("{}칩 입금 신청이 승인되어 칩이 지급되었습니다.", chips);
    } else if (deposit) {
        mail.body = fmt::format("Your deposit request of {} chips has been rejected.", chips);
        mail.korBody = fmt::format("{}칩 입금 신청이 거절되었습니다.", chips);
    } else if (approved) {
        mail.body = fmt::format("Your withdrawal request of {} chips has been approved.", chips);
        mail.korBody = fmt::format("{}칩 출금 신청이 승인되었습니다.", chips);
    } else {
        mail.body = fmt::format(
            "Your withdrawal request of {} chips has been rejected: the held chips are back in your balance.", chips);
        mail.korBody = fmt::format("{}칩 출금 신청이 거절되어 보류되었던 칩이 반환되었습니다.", chips);
    }
    if (!note.empty()) {
        mail.body += "\n\nNote: " + note;
        mail.korBody += "\n\n메모: " + note;
    }
    return mail;
}

// Thrown inside the transaction to roll it back and answer the outcome.
struct Undone {
    MoneyDesk::Outcome outcome;
};

// Meant for the two refusals that answer() throws on: whatever is not NoAccount comes out as
// NotEnoughChips.
MoneyDesk::Outcome undoneBy(Posting posting)
{
    return posting == Posting::NoAccount ? MoneyDesk::Outcome::NoAccount : MoneyDesk::Outcome::NotEnoughChips;
}

} // namespace

std::vector<MoneyRequest> MoneyDesk::pending() const
{
    return database_.transaction([&](SqlSession& session) { return MoneyRequests(session, clock_).pending(); });
}

MoneyDesk::Outcome MoneyDesk::approve(std::int64_t requestId, const std::string& note)
{
    return answer(requestId, RequestState::Approved, note);
}

MoneyDesk::Outcome MoneyDesk::reject(std::int64_t requestId, const std::string& note)
{
    return answer(requestId, RequestState::Rejected, note);
}

MoneyDesk::Outcome MoneyDesk::answer(std::int64_t requestId, RequestState state, const std::string& note)
{
    try {
        return database_.transaction([&](SqlSession& session) {
            MoneyRequests requests(session, clock_);
            std::optional<MoneyRequest> request = requests.find(requestId);
            if (!request)
                return Outcome::NoSuchRequest;
            // The update matches only a pending row, so of two answers to one request the second
            // ends here, before the ledger and the mail.
            if (!requests.answer(requestId, state, note))
                return Outcome::NotPending;
            ChipLedger ledger(session, clock_);
            // The id goes into the ledger key: approving deposit 42 posts under deposit:42,
            // rejecting withdrawal 42 under withdrawal-return:42, apart from the withdrawal:42 its
            // hold used.
            std::string id = std::to_string(requestId);
            // Stands for the two cases that post nothing: a rejected deposit never had chips, and
            // an approved withdrawal's were taken at filing.
            PostResult posted {Posting::Posted, 0};
            if (request->kind == MoneyKind::Deposit && state == RequestState::Approved)
                posted = ledger.post({request->userId, EntryKind::DepositCredited, request->amount,
                                      "deposit " + id + " approved", "deposit:" + id});
            else if (request->kind == MoneyKind::Withdrawal && state == RequestState::Rejected)
                posted = ledger.post({request->userId, EntryKind::WithdrawalReturned, request->amount,
                                      "withdrawal " + id + " rejected", "withdrawal-return:" + id});
            // The request is already marked answered here, so a plain return would keep the mark
            // without its chips.
            if (posted.outcome == Posting::NoAccount || posted.outcome == Posting::NotEnoughChips)
                throw Undone {undoneBy(posted.outcome)};
            deliverMail(session, clock_, request->userId, answerMail(*request, state, note));
            return Outcome::Done;
        });
    } catch (const Undone& undone) {
        return undone.outcome;
    }
}

MoneyDesk::Credit MoneyDesk::credit(const std::string& userId, std::int64_t amount, const std::string& reason)
{
    if (amount == 0)
        return {Outcome::NothingToCredit, 0};
    return database_.transaction([&](SqlSession& session) {
        // The random key makes each call its own entry: repeating a call with the same arguments
        // moves the chips again.
        PostResult posted = ChipLedger(session, clock_).post(
            {userId, EntryKind::OperatorCredit, amount, reason, "operator:" + randomToken(16)});
        switch (posted.outcome) {
        case Posting::Posted: return Credit {Outcome::Done, posted.balance};
        case Posting::NoAccount: return Credit {Outcome::NoAccount, 0};
        case Posting::AlreadyPosted: // a fresh random key is never taken; treat it as the fault it would be
            throw std::runtime_error("an operator credit's fresh key was taken");
        case Posting::NotEnoughChips: break;
        }
        // Nothing needs a throw to undo it here, since the refused posting was the transaction's
        // only step.
        return Credit {Outcome::NotEnoughChips, posted.balance};
    });
}

} // namespace punto::account
