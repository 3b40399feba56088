/*
 * Keeps requests for password help as rows that go from pending to answered. Filing and answering
 * each look at the current state and write in the same transaction, so the decision and the change
 * belong together. An answered row stays in the table but no longer blocks its number, which can
 * then file again.
 */
#include "server/account/accounts/RecoveryDesk.h"

namespace punto::account {

RecoveryDesk::Filing RecoveryDesk::file(const std::string& mobileNo)
{
    return database_.transaction([&](SqlSession& session) {
        SqlStatement& open = session.prepare("SELECT 1 FROM recovery_requests WHERE mobile_no = ? AND state = 'pending'");
        open.bind(1, mobileNo);
        if (open.step())
            return Filing::AlreadyPending;
        // The insert names no state, so the table's default has to be 'pending' for the check
        // above and the list of pending requests to find this row.
        session.prepare("INSERT INTO recovery_requests (mobile_no, created_at) VALUES (?, ?)")
            .bind(1, mobileNo)
            .bind(2, isoTime(clock_.now()))
            .run();
        return Filing::Filed;
    });
}

std::vector<RecoveryRequest> RecoveryDesk::pending() const
{
    return database_.transaction([](SqlSession& session) {
        std::vector<RecoveryRequest> requests;
        SqlStatement& select = session.prepare(
            "SELECT request_id, mobile_no, created_at FROM recovery_requests WHERE state = 'pending' ORDER BY request_id");
        while (select.step())
            requests.push_back({select.integer(0), select.text(1), select.text(2)});
        return requests;
    });
}

RecoveryDesk::Outcome RecoveryDesk::answer(std::int64_t requestId, const std::string& note)
{
    return database_.transaction([&](SqlSession& session) {
        SqlStatement& select = session.prepare("SELECT state FROM recovery_requests WHERE request_id = ?");
        select.bind(1, requestId);
        if (!select.step())
            return Outcome::NoSuchRequest;
        // A second answer to the same request stops here, which keeps the first note and its time.
        if (select.text(0) != "pending")
            return Outcome::NotPending;
        session.prepare("UPDATE recovery_requests SET state = 'answered', note = ?, answered_at = ? WHERE request_id = ?")
            .bind(1, note)
            .bind(2, isoTime(clock_.now()))
            .bind(3, requestId)
            .run();
        return Outcome::Done;
    });
}

} // namespace punto::account
