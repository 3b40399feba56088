/*
 * Runs account calls as jobs on a queue that a fixed number of threads empties. A public call goes
 * through submit(), which turns the arguments into JSON text on the caller's thread, and then
 * enqueue(), which queues the job or refuses it. A worker in work() posts it, and decode() turns
 * the outcome into a typed result just before the completion runs. One mutex guards the queue and
 * the stopping flag and is not held while a call is posted or a completion runs. stop() is final:
 * nothing sets the flag back.
 */
#include "server/table/link/HttpAccountLink.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

namespace punto::table {

namespace {

using wire::LinkCall;

constexpr int MostWorkers = 64;

struct BaseAddress {
    std::string schemeHostPort; // "http://host:port"
    std::string pathPrefix;     // "" or "/prefix", without a trailing slash
};

Result<BaseAddress> splitBase(std::string_view url)
{
    constexpr std::string_view Scheme = "http://";
    auto bad = [](const std::string& why) {
        return Result<BaseAddress>::failure("the account service address " + why);
    };
    if (!url.starts_with(Scheme))
        return bad("must start with http://");
    std::string_view rest = url.substr(Scheme.size());
    std::size_t slash = rest.find('/');
    std::string_view hostPort = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    std::size_t colon = hostPort.rfind(':');
    std::string_view host = hostPort.substr(0, colon);
    if (host.empty())
        return bad("has no host");
    // This also refuses "user@host", bracketed IPv6 and a second colon: in "a:b:80" the last colon
    // starts the port, which leaves "a:b" as the host.
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            return bad("has a host that is not a name or an IPv4 address");
    if (colon != std::string_view::npos) {
        std::string_view port = hostPort.substr(colon + 1);
        int number = 0;
        // Testing the range before each further digit keeps number from overflowing: with "700001"
        // it is 70000 when the sixth digit comes, and the address is refused there. "70000" gets
        // through the loop and fails the check after it, as do an empty port and 0.
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c)) || number > 65535)
                return bad("has a port that is not a number from 1 to 65535");
            number = number * 10 + (c - '0');
        }
        if (port.empty() || number < 1 || number > 65535)
            return bad("has a port that is not a number from 1 to 65535");
    }
    for (char c : path)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F || c == '?' || c == '#')
            return bad("has a path with a query, a fragment or characters that need escaping");
    // CallPathPrefix begins with a slash, so one left here would be doubled. A path of "/" becomes
    // empty.
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    std::string schemeHostPort(url.substr(0, Scheme.size() + hostPort.size()));
    return Result<BaseAddress>::success({ std::move(schemeHostPort), std::string(path) });
}

// The result a post brings, logged: a refusal is an answer like any other (not enough
// chips), everything else means the link itself is in trouble.
template<typename T>
LinkResult<T> decode(LinkPostOutcome outcome, std::string_view call)
{
    auto failed = [call](std::string why) {
        spdlog::warn("account link: {} failed: {}", call, why);
        return LinkResult<T>::failure(std::move(why));
    };
    if (!outcome.body)
        return failed(std::move(outcome.error));
    Result<wire::AnswerEnvelope> envelope = wire::readAnswerEnvelope(*outcome.body);
    if (!envelope)
        return failed(envelope.error());
    // A readable envelope without a value is a refusal. It bypasses failed(), so the reason goes
    // on unchanged and no warning is logged.
    if (!envelope.value().value) {
        spdlog::debug("account link: {} refused: {}", call, envelope.value().refusal);
        return LinkResult<T>::failure(std::move(envelope.value().refusal));
    }
    Result<T> value = wire::fromWire<T>(*envelope.value().value);
    if (!value)
        return failed("malformed answer: " + value.error());
    return LinkResult<T>::success(std::move(value).value());
}

} // namespace

// Reports the first problem found; later settings are not looked at until the earlier ones are
// right.
std::optional<std::string> HttpAccountLink::settingsProblem(const HttpAccountLinkSettings& settings)
{
    Result<BaseAddress> base = splitBase(settings.baseUrl);
    if (!base)
        return base.error();
    if (auto problem = wire::secretProblem(settings.secret))
        return problem;
    if (settings.timeout.count() <= 0)
        return std::string("the account link's timeout must be positive");
    if (settings.workers < 1 || settings.workers > MostWorkers)
        return "the account link needs 1 to " + std::to_string(MostWorkers) + " workers";
    if (settings.maxQueued < 1)
        return std::string("the account link must let at least one call wait");
    return std::nullopt;
}

HttpAccountLink::HttpAccountLink(HttpAccountLinkSettings settings) : settings_(std::move(settings))
{
    if (auto problem = settingsProblem(settings_))
        throw std::invalid_argument(*problem);
    // settingsProblem() has already split this same address, so value() is there to take. The
    // strings must be complete before the first thread starts, because the workers read them
    // without the mutex.
    BaseAddress base = splitBase(settings_.baseUrl).value();
    schemeHostPort_ = std::move(base.schemeHostPort);
    pathPrefix_ = std::move(base.pathPrefix) + std::string(wire::CallPathPrefix);
    authorization_ = wire::bearer(settings_.secret);
    // A constructor that throws gets no destructor call, and destroying a std::thread that is
    // still joinable terminates the program.
    try {
        for (int i = 0; i < settings_.workers; ++i)
            workers_.emplace_back([this] { work(); });
    } catch (...) {
        // No thread to be had: the ones started must not outlive a link never made.
        stop();
        throw;
    }
}

HttpAccountLink::~HttpAccountLink()
{
    stop();
}

void HttpAccountLink::stop()
{
    // Taking both lists out under the mutex gives each waiting job one owner, either a worker or
    // this call. A later stop(), such as the destructor's after an explicit one, finds them empty
    // and does nothing more.
    std::deque<Job> waiting;
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting.swap(queue_);
        workers.swap(workers_);
    }
    wake_.notify_all();
    // These completions run on the thread that called stop(), before the join and without the
    // mutex. The join must not hold it either: a worker coming back from a post locks it again
    // before it can see stopping_.
    for (Job& job : waiting)
        finish(job, { std::nullopt, "the account link stopped before the call was sent" });
    for (std::thread& worker : workers) {
        // stop() from a completion: that worker leaves its loop once the completion returns.
        if (worker.get_id() == std::this_thread::get_id())
            worker.detach();
        else if (worker.joinable())
            worker.join();
    }
}

void HttpAccountLink::enqueue(Job job)
{
    // The text doubles as the flag for "not queued": job is moved from only when it stays empty,
    // so the refusal below still has a whole job to finish. That happens after the mutex is
    // released, on the caller's thread, before the call returns.
    std::string refusal;
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            refusal = "the account link is stopped";
        else if (queue_.size() >= settings_.maxQueued)
            refusal = "too many account calls are waiting (" + std::to_string(queue_.size()) + ")";
        else
            queue_.push_back(std::move(job));
    }
    if (!refusal.empty())
        return finish(job, { std::nullopt, std::move(refusal) });
    wake_.notify_one();
}

void HttpAccountLink::work()
{
    // Local to the thread, so each worker posts over its own connection without locking.
    LinkConnection connection(schemeHostPort_, settings_.timeout);
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // stop() takes the waiting calls itself; a stopping worker only finishes its own.
        if (stopping_)
            return;
        // The job leaves the queue under the mutex, so no other worker can take it. The mutex is
        // then released because the post blocks, and because a completion may make another call,
        // whose enqueue() locks it.
        Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        finish(job, connection.post(pathPrefix_ + std::string(wire::callName(job.call)), authorization_, job.body));
        lock.lock();
    }
}

void HttpAccountLink::finish(Job& job, LinkPostOutcome outcome)
{
    // An exception leaving a worker's thread function would terminate the program, and one leaving
    // the loop in stop() would skip the remaining completions and the joins.
    try {
        job.finish(std::move(outcome));
    } catch (const std::exception& error) {
        spdlog::error("account link: the completion of {} threw: {}", wire::callName(job.call), error.what());
    } catch (...) {
        spdlog::error("account link: the completion of {} threw", wire::callName(job.call));
    }
}

template<LinkCall C>
void HttpAccountLink::submit(const typename wire::CallShape<C>::Args& args,
                             Completion<typename wire::CallShape<C>::Value> done)
{
    using Value = typename wire::CallShape<C>::Value;
    // Ties the value type of call C to a job that otherwise knows only text. Decoding happens even
    // when done is empty, so failures are still logged.
    auto finishCall = [done = std::move(done)](LinkPostOutcome outcome) {
        LinkResult<Value> result = decode<Value>(std::move(outcome), wire::callName(C));
        if (done)
            done(std::move(result));
    };
    // The arguments are written out as text here, so the caller's references need not outlive the
    // call.
    enqueue({ C, jsonText(wire::toWire(args)), std::move(finishCall) });
}

void HttpAccountLink::readTable(const std::string& tableId, Completion<TableRecord> done)
{
    // The braces build the Args that CallShape names for this call. The same specialisation fixes
    // the completion's type, so a mismatched pair does not compile.
    submit<LinkCall::ReadTable>({ tableId }, std::move(done));
}

void HttpAccountLink::readProfile(const std::string& userId, Completion<SeatProfile> done)
{
    submit<LinkCall::ReadProfile>({ userId }, std::move(done));
}

void HttpAccountLink::readPlayerProfile(const std::string& userId, Completion<ProfileTablePlayer> done)
{
    submit<LinkCall::ReadPlayerProfile>({ userId }, std::move(done));
}

void HttpAccountLink::reserveBet(const BetReservation& bet, Completion<std::int64_t> done)
{
    submit<LinkCall::ReserveBet>(bet, std::move(done));
}

void HttpAccountLink::releaseBets(const std::string& userId, const std::vector<std::string>& betIds,
                                  Completion<std::int64_t> done)
{
    submit<LinkCall::ReleaseBets>({ userId, betIds }, std::move(done));
}

void HttpAccountLink::settleHand(const HandSettlement& hand, Completion<std::vector<SeatBalance>> done)
{
    submit<LinkCall::SettleHand>(hand, std::move(done));
}

void HttpAccountLink::readLevelProgress(const std::string& userId, Completion<std::vector<LevelArrive>> done)
{
    submit<LinkCall::ReadLevelProgress>({ userId }, std::move(done));
}

void HttpAccountLink::collectLevel(const std::string& userId, const std::string& levelId,
                                   Completion<LevelArrive> done)
{
    // Both members are strings filled by position, so swapping them would still compile.
    submit<LinkCall::CollectLevel>({ userId, levelId }, std::move(done));
}

void HttpAccountLink::readRanking(const std::string& tableId, Completion<std::vector<RankingModel>> done)
{
    submit<LinkCall::ReadRanking>({ tableId }, std::move(done));
}

void HttpAccountLink::seatTaken(const SeatReport& seat, Completion<Done> done)
{
    submit<LinkCall::SeatTaken>(seat, std::move(done));
}

void HttpAccountLink::seatLeft(const SeatReport& seat, Completion<Done> done)
{
    submit<LinkCall::SeatLeft>(seat, std::move(done));
}

void HttpAccountLink::recordShoe(const ShoeRecord& shoe, Completion<Done> done)
{
    submit<LinkCall::RecordShoe>(shoe, std::move(done));
}

} // namespace punto::table
