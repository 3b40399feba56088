#pragma once

#include "server/table/AccountLink.h"
#include "server/table/link/AccountLinkWire.h"
#include "server/table/link/LinkConnection.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace punto::table {

struct HttpAccountLinkSettings {
    // "http://host:port" or "http://host:port/prefix"; calls go to <base>/internal/table/<call>.
    std::string baseUrl;
    // Shared with the account service; at least 16 printable characters.
    std::string secret;
    // For connecting, sending and each wait for the answer.
    std::chrono::milliseconds timeout { 5000 };
    int workers = 4;
    // Calls beyond this many waiting fail at once rather than queue without end while the
    // account service is slow.
    std::size_t maxQueued = 10000;
};

// The table's account link to the account service over HTTP (AccountLinkWire.h). A call
// queues and returns at once; one of the worker threads posts it, each over its own
// keep-alive connection, and calls the completion on that worker thread. Every way a call can
// go wrong (no answer, timeout, an HTTP error, a malformed answer, a refusal) ends as a
// failure with its reason, a refusal with the accounts' reason word for word. Calls are
// never retried here: the table retries what must happen, and the chip calls are keyed so a
// repeat is harmless.
class HttpAccountLink : public AccountLink {
public:
    // Why the settings cannot be used, or none; the constructor throws std::invalid_argument
    // with this text, so check first where a thrown setting is unwelcome.
    static std::optional<std::string> settingsProblem(const HttpAccountLinkSettings& settings);

    explicit HttpAccountLink(HttpAccountLinkSettings settings);
    // stop(); never from a completion, which runs on a worker the destructor joins.
    ~HttpAccountLink() override;
    HttpAccountLink(const HttpAccountLink&) = delete;
    HttpAccountLink& operator=(const HttpAccountLink&) = delete;

    // Fails the calls still waiting, lets the ones being posted finish (each within the
    // timeout) and joins the workers: every completion has been called exactly once when it
    // returns. Later calls fail at once, on the caller's thread.
    void stop();

    void readTable(const std::string& tableId, Completion<TableRecord> done) override;
    void readProfile(const std::string& userId, Completion<SeatProfile> done) override;
    void readPlayerProfile(const std::string& userId, Completion<ProfileTablePlayer> done) override;
    void reserveBet(const BetReservation& bet, Completion<std::int64_t> done) override;
    void releaseBets(const std::string& userId, const std::vector<std::string>& betIds,
                     Completion<std::int64_t> done) override;
    void settleHand(const HandSettlement& hand, Completion<std::vector<SeatBalance>> done) override;
    void readLevelProgress(const std::string& userId, Completion<std::vector<LevelArrive>> done) override;
    void collectLevel(const std::string& userId, const std::string& levelId, Completion<LevelArrive> done) override;
    void readRanking(const std::string& tableId, Completion<std::vector<RankingModel>> done) override;
    void seatTaken(const SeatReport& seat, Completion<Done> done) override;
    void seatLeft(const SeatReport& seat, Completion<Done> done) override;
    void recordShoe(const ShoeRecord& shoe, Completion<Done> done) override;

private:
    struct Job {
        wire::LinkCall call;
        std::string body;
        std::function<void(LinkPostOutcome)> finish;
    };

    template<wire::LinkCall C>
    void submit(const typename wire::CallShape<C>::Args& args, Completion<typename wire::CallShape<C>::Value> done);
    void enqueue(Job job);
    void work();
    static void finish(Job& job, LinkPostOutcome outcome);

    HttpAccountLinkSettings settings_;
    std::string schemeHostPort_;
    std::string pathPrefix_;
    std::string authorization_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace punto::table
