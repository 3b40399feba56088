// Asio under C++20 on g++ 12 needs <utility> before any Asio header.
#include <utility>

// g++ 12 takes an optional in Beast's HTTP parser for uninitialized once it is inlined
// here (a false alarm in Boost 1.74); only this file instantiates that parser.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "realtime/server/WebSocketServer.h"

#include "realtime/server/ClientFrameDecoder.h"
#include "realtime/server/OutgoingQueue.h"
#include "realtime/server/WebSocketHandshake.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <spdlog/spdlog.h>

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <unistd.h>

namespace realtime {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr std::uint16_t NormalClosure = 1000;
constexpr std::uint16_t PolicyViolation = 1008;
constexpr std::uint16_t UnsupportedData = 1003;
constexpr std::size_t ReadChunk = 16 * 1024;
constexpr auto HandshakeTimeout = std::chrono::seconds(10);
// How long a close frame waits for the client's answer before the socket is closed.
constexpr auto CloseTimeout = std::chrono::seconds(5);

class AsioScheduler : public Scheduler {
public:
    explicit AsioScheduler(net::io_context& io) : io_(io) {}

    Clock::time_point now() const override { return Clock::now(); }

    TimerId schedule(std::chrono::milliseconds delay, std::function<void()> task) override
    {
        TimerId id = next_++;
        auto timer = std::make_shared<net::steady_timer>(io_, delay);
        {
            std::lock_guard lock(mutex_);
            // While the server stops nothing new is armed, so that the I/O threads
            // can run out of work.
            if (stopping_)
                return id;
            timers_[id] = timer;
        }
        timer->async_wait([this, id, task = std::move(task)](const beast::error_code& error) {
            {
                std::lock_guard lock(mutex_);
                // A timer that was cancelled is gone from the map even when its wait
                // had already completed.
                if (timers_.erase(id) == 0)
                    return;
            }
            if (!error)
                task();
        });
        return id;
    }

    void cancel(TimerId id) override
    {
        std::lock_guard lock(mutex_);
        auto it = timers_.find(id);
        if (it == timers_.end())
            return;
        auto timer = it->second;
        timers_.erase(it);
        net::post(io_, [timer] { timer->cancel(); });
    }

    void post(std::function<void()> task) override { net::post(io_, std::move(task)); }

    void stopAll()
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& [id, timer] : timers_)
            net::post(io_, [timer = timer] { timer->cancel(); });
        timers_.clear();
    }

private:
    net::io_context& io_;
    std::atomic<TimerId> next_{1};
    std::mutex mutex_;
    bool stopping_ = false;
    std::unordered_map<TimerId, std::shared_ptr<net::steady_timer>> timers_;
};

// How many connections each remote address holds, against one limit. Thread-safe.
class AddressLimit {
public:
    explicit AddressLimit(std::size_t limit) : limit_(limit) {}

    // A share of the limit that is given back when the last copy goes; null when the
    // address has all its connections already.
    std::shared_ptr<const void> take(const std::string& address)
    {
        std::lock_guard lock(mutex_);
        std::size_t& count = counts_[address];
        if (count >= limit_) {
            if (count == 0)
                counts_.erase(address);
            return nullptr;
        }
        ++count;
        return std::make_shared<const Slot>(*this, address);
    }

private:
    struct Slot {
        Slot(AddressLimit& owner, std::string address) : owner(owner), address(std::move(address)) {}
        ~Slot() { owner.release(address); }
        AddressLimit& owner;
        std::string address;
    };

    void release(const std::string& address)
    {
        std::lock_guard lock(mutex_);
        auto it = counts_.find(address);
        if (it != counts_.end() && --it->second == 0)
            counts_.erase(it);
    }

    const std::size_t limit_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::size_t> counts_;
};

class SessionBase {
public:
    virtual ~SessionBase() = default;
    // On the session's thread, once per turn in which it was sent something.
    virtual void flush() = 0;
    // Any thread: closes the socket at once.
    virtual void shutdown() = 0;
};

class Loop;

// Which loop the calling thread runs; null on other threads.
thread_local Loop* currentLoop = nullptr;

// One I/O thread: its event loop, its timers, and the connections that were sent
// something in the turn under way, written when the turn ends.
class Loop {
public:
    Loop(const void* owner, int index) : owner(owner), index(index), io(1), scheduler(io) {}

    // Called on this loop's thread; the session is written when the turn ends.
    void markDirty(std::shared_ptr<SessionBase> session) { dirty_.push_back(std::move(session)); }

    // Writes every connection that was sent something since the last call, once. Every
    // few writes it first runs what has become ready meanwhile (new reads included, a few
    // dozen handlers at most): what that sends to a connection still to be written in this
    // pass leaves with it, instead of waiting for the whole pass to end before it is even
    // read. A connection written already in this pass, or sent something by a write (one
    // that fails leaves its room, whose other members hear of it), is kept for the next
    // pass, which the loop starts without waiting.
    void flush()
    {
        pressed_ = false;
        flushing_.swap(dirty_);
        for (std::size_t i = 0; i < flushing_.size(); ++i) {
            flushing_[i]->flush();
            if ((i + 1) % WritesBetweenReads == 0 && i + 1 < flushing_.size())
                runReady();
        }
        flushing_.clear();
    }

    bool hasDirty() const { return !dirty_.empty(); }

    static bool runsOn(const Loop* loop) { return currentLoop == loop; }

    const void* const owner;
    const int index;
    net::io_context io;
    AsioScheduler scheduler;
    std::thread thread;

    // A connection's queue has grown large within this turn: the turn ends after the
    // handler under way, so that a burst reaches the socket before it fills the queue.
    void press() { pressed_ = true; }
    bool pressed() const { return pressed_; }

private:
    static constexpr std::size_t WritesBetweenReads = 8;
    static constexpr int HandlersBetweenWrites = 64;

    // A handler that throws costs what it was doing; the pass goes on.
    void runReady()
    {
        for (int ran = 0; ran < HandlersBetweenWrites && !pressed_; ++ran) {
            try {
                if (io.poll_one() == 0)
                    return;
            } catch (const std::exception& error) {
                spdlog::error("an I/O thread caught an exception and goes on: {}", error.what());
            } catch (...) {
                spdlog::error("an I/O thread caught an exception and goes on");
            }
        }
    }

    std::vector<std::shared_ptr<SessionBase>> dirty_;
    std::vector<std::shared_ptr<SessionBase>> flushing_;
    bool pressed_ = false;
};

// A turn of a loop runs everything that is ready, new reads included, before it writes
// what all of it queued (and, between writes, what becomes ready: Loop::flush): the
// busier the thread, the more frames each connection's one write carries. (A turn cut
// short after a fixed number of handlers would, on a full thread, write every connection
// after a few reads each time, and so read each connection ever more rarely: its clients
// would wait longer the busier it got.) Only a turn that keeps finding work ends after
// this long, so that what it queued leaves.
constexpr auto MaxTurn = std::chrono::milliseconds(50);

// An exception that escapes a handler (a connection's, a room's timer, a plugin's task)
// leaves run() on this thread only; it is logged and the thread goes back to work, as
// Asio allows without a restart(). run() returns normally once the server stops.
void runIoThread(Loop& loop)
{
    currentLoop = &loop;
    while (true) {
        try {
            // Waits for one handler (unless connections wait to be written), runs whatever
            // else is ready by then (new reads included), then writes what all of them queued.
            while (!loop.io.stopped()) {
                if (loop.hasDirty())
                    loop.io.poll_one();
                else if (loop.io.run_one() == 0)
                    return;
                auto deadline = SteadyClock::now() + MaxTurn;
                for (int handled = 1; !loop.pressed() && loop.io.poll_one() > 0; ++handled)
                    if (handled % 16 == 0 && SteadyClock::now() >= deadline)
                        break;
                loop.flush();
            }
            return;
        } catch (const std::exception& error) {
            spdlog::error("an I/O thread caught an exception and goes on: {}", error.what());
        } catch (...) {
            spdlog::error("an I/O thread caught an exception and goes on");
        }
    }
}

struct SessionShared {
    const WebSocketServerSettings& settings;
    WebSocketServer::AcceptHandler& onAccept;
    std::atomic<int>& liveSessions;
    std::vector<std::unique_ptr<Loop>>& loops;
};

using PlainStream = tcp::socket;
using TlsStream = ssl::stream<tcp::socket>;

// One connection. Everything but post, thread and shutdown runs on the thread of the
// loop that serves it: no lock is taken on the way a frame is read, handled and its
// answers queued and written.
template <class Stream> class Session : public PeerLink,
                                        public SessionBase,
                                        public std::enable_shared_from_this<Session<Stream>> {
public:
    static constexpr bool UsesTls = std::is_same_v<Stream, TlsStream>;

    template <class... Args>
    Session(SessionShared shared, Loop& loop, std::shared_ptr<const void> addressSlot, std::string remote,
            Args&&... args)
        : shared_(shared), loop_(&loop), thread_(loop.index), home_(loop.io.get_executor()),
          stream_(std::forward<Args>(args)...), addressSlot_(std::move(addressSlot)), remote_(std::move(remote)),
          decoder_(shared.settings.maxMessageBytes),
          queue_(shared.settings.sendQueueSoftBytes, shared.settings.sendQueueHardBytes), inboxHome_(&loop)
    {
        ++shared_.liveSessions;
    }

    ~Session() override { --shared_.liveSessions; }

    // On the session's thread.
    void run()
    {
        startedAt_ = lastHeard_ = SteadyClock::now();
        timer_.emplace(loop_.load()->io);
        armTimer();
        if constexpr (UsesTls) {
            stream_.async_handshake(ssl::stream_base::server,
                                    net::bind_executor(home_, [self = this->shared_from_this()](
                                                                  const beast::error_code& error) {
                                        if (self->closed_)
                                            return;
                                        if (error) {
                                            spdlog::info("connection from {}: TLS handshake failed: {}",
                                                         self->remote_, error.message());
                                            return self->teardown();
                                        }
                                        self->readUpgrade();
                                    }));
        } else {
            readUpgrade();
        }
    }

    // ------------------------------------------------------------------ PeerLink

    void send(SharedFrame frame, protocol::Delivery delivery) override
    {
        if (!Loop::runsOn(loop_.load(std::memory_order_relaxed))) {
            post([self = this->shared_from_this(), frame = std::move(frame), delivery]() mutable {
                self->send(std::move(frame), delivery);
            });
            return;
        }
        if (closing_)
            return;
        switch (queue_.push(std::move(frame), delivery)) {
        case OutgoingQueue::Outcome::Queued:
            wantFlush();
            if (!queue_.writing() && queue_.bytes() >= shared_.settings.sendQueueSoftBytes / 2)
                loop_.load(std::memory_order_relaxed)->press();
            break;
        case OutgoingQueue::Outcome::Shed:
            break;
        case OutgoingQueue::Outcome::Overflow:
            cutOff();
            break;
        }
    }

    void close(const std::string& reason) override
    {
        if (!Loop::runsOn(loop_.load(std::memory_order_relaxed))) {
            post([self = this->shared_from_this(), reason] { self->close(reason); });
            return;
        }
        sendClose(PolicyViolation, reason);
    }

    std::string remoteAddress() const override { return remote_; }

    int thread() const override { return thread_.load(std::memory_order_relaxed); }

    void moveTo(int thread, std::function<void()> then) override
    {
        if (closed_ || closing_)
            return;
        pendingMove_ = Move{thread, std::move(then)};
        parked_ = true;
        if (!queue_.writing())
            wantFlush(Force::Yes);
    }

    void post(std::function<void()> task) override
    {
        Loop* target = nullptr;
        {
            std::lock_guard lock(inboxMutex_);
            if (inboxClosed_)
                return;
            inbox_.push_back(std::move(task));
            if (inboxScheduled_)
                return;
            inboxScheduled_ = true;
            target = inboxHome_;
        }
        net::post(target->io, [self = this->shared_from_this()] { self->drainInbox(); });
    }

    // ------------------------------------------------------------------ SessionBase

    void flush() override
    {
        dirty_ = false;
        if (closed_ || queue_.writing())
            return;
        if (pendingMove_) {
            move();
            return;
        }
        if (queue_.hasWaiting())
            startWrite();
    }

    void shutdown() override
    {
        post([self = this->shared_from_this()] { self->teardown(); });
    }

private:
    struct Move {
        int thread = 0;
        std::function<void()> then;
    };
    enum class Force { No, Yes };

    tcp::socket& socket()
    {
        if constexpr (UsesTls)
            return stream_.next_layer();
        else
            return stream_;
    }

    // ------------------------------------------------------------------ handshake

    void readUpgrade()
    {
        parser_.emplace();
        parser_->header_limit(8 * 1024);
        http::async_read(stream_, httpBuffer_, *parser_,
                         net::bind_executor(home_, [self = this->shared_from_this()](const beast::error_code& error,
                                                                                      std::size_t) {
                             if (self->closed_)
                                 return;
                             if (error) {
                                 spdlog::info("connection from {}: WebSocket handshake failed: {}", self->remote_,
                                              error.message());
                                 return self->teardown();
                             }
                             self->answerUpgrade();
                         }));
    }

    void answerUpgrade()
    {
        UpgradeAnswer answer = answerUpgradeRequest(parser_->get());
        parser_.reset();
        upgradeAnswer_ = std::move(answer.response);
        bool upgraded = answer.upgraded;
        if (!upgraded)
            spdlog::info("connection from {}: WebSocket handshake failed: {}", remote_, answer.problem);
        net::async_write(stream_, net::buffer(upgradeAnswer_),
                         net::bind_executor(home_, [self = this->shared_from_this(), upgraded](
                                                       const beast::error_code& error, std::size_t) {
                             self->upgradeAnswer_.clear();
                             if (self->closed_)
                                 return;
                             if (error || !upgraded)
                                 return self->teardown();
                             self->accepted();
                         }));
    }

    void accepted()
    {
        accepted_ = true;
        lastHeard_ = SteadyClock::now();
        // Frames the client sent right behind its upgrade request.
        decoder_.append(beast::buffers_to_string(httpBuffer_.data()));
        httpBuffer_.clear();
        httpBuffer_.shrink_to_fit();
        handler_ = shared_.onAccept(this->shared_from_this());
        if (!handler_) {
            sendClose(PolicyViolation, "the server is full");
            startReading();
            return;
        }
        dispatch();
        startReading();
    }

    // ------------------------------------------------------------------ reading

    void startReading()
    {
        if (reading_ || closed_ || parked_)
            return;
        reading_ = true;
        char* at = decoder_.prepare(ReadChunk);
        stream_.async_read_some(net::buffer(at, ReadChunk),
                                net::bind_executor(home_, [self = this->shared_from_this()](
                                                              const beast::error_code& error, std::size_t size) {
                                    self->onRead(error, size);
                                }));
    }

    void onRead(const beast::error_code& error, std::size_t size)
    {
        reading_ = false;
        if (closed_)
            return;
        if (error) {
            if (error != net::error::eof && error != net::error::operation_aborted &&
                error != net::error::connection_reset)
                spdlog::debug("connection from {}: read ended: {}", remote_, error.message());
            return teardown();
        }
        decoder_.commit(size);
        lastHeard_ = SteadyClock::now();
        dispatch();
        startReading();
    }

    // Hands over every whole message received, until the connection parks for a move.
    void dispatch()
    {
        while (!parked_ && !closed_) {
            ClientFrame frame = decoder_.next();
            switch (frame.kind) {
            case ClientFrame::Kind::NeedMore:
                return;
            case ClientFrame::Kind::Text:
                // Nothing after a binary frame or a close reaches the handler.
                if (handler_ && !refusedBinary_ && !closeSent_)
                    handOver(frame.payload);
                break;
            case ClientFrame::Kind::Binary:
                if (!refusedBinary_) {
                    // Every message is JSON text; a binary frame is a client that speaks something else.
                    spdlog::info("connection from {}: closed, it sent a binary frame", remote_);
                    refusedBinary_ = true;
                    sendClose(UnsupportedData, "binary frames are not accepted");
                }
                break;
            case ClientFrame::Kind::Ping:
                if (!closeSent_)
                    queueControl(OutgoingFrame::control(OutgoingFrame::Opcode::Pong, frame.payload));
                break;
            case ClientFrame::Kind::Pong:
                pingOutstanding_ = false;
                break;
            case ClientFrame::Kind::Close:
                closeReceived_ = true;
                if (closeSent_) {
                    // The handshake is complete once our close is on its way.
                    if (closeWritten_)
                        teardown();
                } else {
                    sendClose(frame.closeCode == 1005 ? NormalClosure : frame.closeCode, {});
                }
                return;
            case ClientFrame::Kind::Violation:
                if (frame.closeCode == ClientFrameDecoder::TooBig)
                    spdlog::warn("connection from {}: closed, a message exceeded {} bytes", remote_,
                                 shared_.settings.maxMessageBytes);
                else
                    spdlog::info("connection from {}: closed: {}", remote_, frame.payload);
                sendClose(frame.closeCode, frame.closeCode == ClientFrameDecoder::TooBig ? "message too big"
                                                                                        : "protocol error");
                return;
            }
        }
    }

    // A message whose handling throws costs that message; the connection reads on.
    void handOver(std::string_view text)
    {
        try {
            handler_->onText(text);
        } catch (const std::exception& error) {
            spdlog::error("connection from {}: a message could not be handled: {}", remote_, error.what());
        } catch (...) {
            spdlog::error("connection from {}: a message could not be handled", remote_);
        }
    }

    // ------------------------------------------------------------------ writing

    void wantFlush(Force force = Force::No)
    {
        if (dirty_ || (queue_.writing() && force == Force::No))
            return;
        dirty_ = true;
        loop_.load(std::memory_order_relaxed)->markDirty(this->shared_from_this());
    }

    // Close, ping and pong frames are few and small: they skip the bounds.
    void queueControl(SharedFrame frame)
    {
        if (closing_)
            return;
        if (queue_.push(std::move(frame), protocol::Delivery::Reliable) == OutgoingQueue::Outcome::Overflow)
            return cutOff();
        wantFlush();
    }

    void startWrite()
    {
        const std::vector<SharedFrame>& batch = queue_.startBatch();
        gather_.clear();
        bool carriesClose = false;
        for (const SharedFrame& frame : batch) {
            gather_.emplace_back(frame->wire().data(), frame->wire().size());
            carriesClose |= frame.get() == closeFrame_.get() && closeFrame_;
        }
        if constexpr (!UsesTls) {
            // Most batches fit in the socket's buffer: written at once, they cost one
            // system call and no asynchronous operation. What does not fit is written
            // asynchronously from where the socket stopped taking it.
            beast::error_code error;
            if (!socket().non_blocking()) // set once: each change is a system call
                socket().non_blocking(true, error);
            std::size_t written = error ? 0 : socket().write_some(std::span<const net::const_buffer>(gather_), error);
            if (error && error != net::error::would_block && error != net::error::try_again)
                return onWritten(error, carriesClose);
            if (dropWritten(written))
                return onWritten({}, carriesClose);
        }
        net::async_write(stream_, std::span<const net::const_buffer>(gather_),
                         net::bind_executor(home_, [self = this->shared_from_this(), carriesClose](
                                                       const beast::error_code& error, std::size_t) {
                             self->onWritten(error, carriesClose);
                         }));
    }

    // Takes the first `written` bytes off the gather list; true when nothing is left.
    bool dropWritten(std::size_t written)
    {
        std::size_t whole = 0;
        while (whole < gather_.size() && written >= gather_[whole].size())
            written -= gather_[whole++].size();
        gather_.erase(gather_.begin(), gather_.begin() + static_cast<std::ptrdiff_t>(whole));
        if (!gather_.empty() && written > 0)
            gather_.front() += written;
        return gather_.empty();
    }

    void onWritten(const beast::error_code& error, bool carriedClose)
    {
        queue_.finishBatch();
        if (closed_)
            return;
        if (error)
            return teardown();
        if (carriedClose) {
            closeWritten_ = true;
            closeWrittenAt_ = SteadyClock::now();
            if (closeReceived_ || !accepted_ || !handler_)
                return teardown();
        }
        if (pendingMove_)
            return move();
        if (queue_.hasWaiting())
            wantFlush();
    }

    // What was queued before goes out first, then the close frame; reading goes on until
    // the client answers it, so that the handler hears onClosed in order.
    void sendClose(std::uint16_t code, const std::string& reason)
    {
        if (closeSent_ || closed_)
            return;
        if (!accepted_)
            return teardown();
        closeSent_ = true;
        closeFrame_ = OutgoingFrame::close(code, reason);
        queue_.push(closeFrame_, protocol::Delivery::Reliable);
        closing_ = true;
        wantFlush();
    }

    // A client that does not read takes no close frame either: the write in flight would
    // never end and a close would wait behind it, holding the queue. The socket is
    // closed at once, which ends the write and frees the queue.
    void cutOff()
    {
        spdlog::warn("connection from {}: cut off, it does not read what it is sent ({} bytes waiting)", remote_,
                     queue_.bytes());
        if (!queue_.writing()) {
            // Told why when its socket still takes a few bytes.
            auto frame = OutgoingFrame::close(PolicyViolation, "too slow: it does not read what it is sent");
            beast::error_code ignored;
            socket().non_blocking(true, ignored);
            if constexpr (!UsesTls)
                socket().write_some(net::buffer(frame->wire()), ignored);
        }
        // This runs inside a room's fan-out, whose member list must not change under it:
        // the connection goes, and its handler hears of it, in a task of its own. Nothing
        // more is queued meanwhile.
        closing_ = true;
        pendingMove_.reset();
        net::post(loop_.load(std::memory_order_relaxed)->io, [self = this->shared_from_this()] { self->teardown(); });
    }

    // ------------------------------------------------------------------ timers

    void armTimer()
    {
        auto period = std::chrono::duration_cast<std::chrono::milliseconds>(shared_.settings.idleTimeout) / 4;
        period = std::clamp(period, std::chrono::milliseconds(100), std::chrono::milliseconds(5000));
        timer_->expires_after(period);
        timer_->async_wait([self = this->shared_from_this(), generation = timerGeneration_.load()](
                               const beast::error_code& error) {
            if (error || generation != self->timerGeneration_.load())
                return;
            self->onTick();
        });
    }

    void onTick()
    {
        if (closed_)
            return;
        auto now = SteadyClock::now();
        if (!accepted_) {
            if (now - startedAt_ >= HandshakeTimeout) {
                spdlog::info("connection from {}: the handshake did not end in time", remote_);
                return teardown();
            }
        } else if (closeWritten_) {
            if (now - closeWrittenAt_ >= CloseTimeout)
                return teardown();
        } else {
            auto idle = now - lastHeard_;
            if (idle >= shared_.settings.idleTimeout) {
                spdlog::info("connection from {}: closed, silent for {} s", remote_,
                             shared_.settings.idleTimeout.count());
                return teardown();
            }
            if (idle >= shared_.settings.idleTimeout / 2 && !pingOutstanding_ && !closeSent_) {
                pingOutstanding_ = true;
                queueControl(OutgoingFrame::control(OutgoingFrame::Opcode::Ping, {}));
            }
        }
        armTimer();
    }

    // ------------------------------------------------------------------ moving

    // On the old thread, with nothing read or written in flight.
    void move()
    {
        Move next = std::move(*pendingMove_);
        pendingMove_.reset();
        Loop* target = shared_.loops.at(static_cast<std::size_t>(next.thread)).get();
        if (target == loop_.load()) {
            arrive(std::move(next.then));
            return;
        }
        ++timerGeneration_;
        timer_->cancel();
        timer_.reset();
        {
            std::lock_guard lock(inboxMutex_);
            inboxMoving_ = true;
            inboxHome_ = target;
        }
        int handle = -1;
        tcp::socket::protocol_type protocol = tcp::v4();
        if constexpr (!UsesTls) {
            // The socket itself moves: its descriptor is taken out of this loop and
            // registered with the other, so that its reads and writes complete there.
            beast::error_code error;
            protocol = stream_.local_endpoint(error).protocol();
            if (!error)
                handle = stream_.release(error);
            if (error) {
                spdlog::warn("connection from {}: could not move to another thread: {}", remote_, error.message());
                {
                    std::lock_guard lock(inboxMutex_);
                    inboxMoving_ = false;
                    inboxHome_ = loop_.load();
                }
                return teardown();
            }
        }
        // A TLS stream cannot change loops: it stays registered where it was accepted,
        // and its completions are carried over to the new thread.
        loop_.store(target);
        thread_.store(next.thread);
        home_ = target->io.get_executor();
        net::post(target->io, [self = this->shared_from_this(), handle, protocol, then = std::move(next.then)]() mutable {
            if constexpr (!UsesTls) {
                beast::error_code error;
                self->stream_ = tcp::socket(self->loop_.load()->io);
                self->stream_.assign(protocol, handle, error);
                if (error) {
                    spdlog::warn("connection from {}: lost while moving: {}", self->remote_, error.message());
                    ::close(handle);
                }
            }
            self->timer_.emplace(self->loop_.load()->io);
            self->armTimer();
            {
                std::lock_guard lock(self->inboxMutex_);
                self->inboxMoving_ = false;
            }
            self->arrive(std::move(then));
        });
    }

    // On the new thread.
    void arrive(std::function<void()> then)
    {
        parked_ = false;
        if (!closed_ && then)
            then();
        drainInbox();
        if (closed_)
            return;
        if (!parked_) {
            dispatch();
            startReading();
        }
        if (queue_.hasWaiting() || pendingMove_)
            wantFlush(Force::Yes);
    }

    void drainInbox()
    {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(inboxMutex_);
            // During a move the tasks wait for the connection to arrive.
            if (inboxMoving_) {
                inboxScheduled_ = false;
                return;
            }
            if (!Loop::runsOn(inboxHome_)) {
                net::post(inboxHome_->io, [self = this->shared_from_this()] { self->drainInbox(); });
                return;
            }
            tasks.swap(inbox_);
            inboxScheduled_ = false;
        }
        for (auto& task : tasks) {
            try {
                task();
            } catch (const std::exception& error) {
                spdlog::error("connection from {}: a task failed: {}", remote_, error.what());
            }
        }
    }

    // ------------------------------------------------------------------ the end

    // Closes the socket and tells the handler once, and lets go of it: handler and
    // session hold each other.
    void teardown()
    {
        if (closed_)
            return;
        closed_ = true;
        closing_ = true;
        pendingMove_.reset();
        beast::error_code ignored;
        socket().shutdown(tcp::socket::shutdown_both, ignored);
        socket().close(ignored);
        if (timer_)
            timer_->cancel();
        ++timerGeneration_;
        queue_.clear();
        // Before the handler hears of it: once the server counts one connection less,
        // the address has its share back.
        addressSlot_.reset();
        {
            std::lock_guard lock(inboxMutex_);
            inboxClosed_ = true;
            inbox_.clear();
        }
        if (auto handler = std::move(handler_)) {
            handler_.reset();
            handler->onClosed();
        }
    }

    SessionShared shared_;
    std::atomic<Loop*> loop_;
    std::atomic<int> thread_;
    // Where every completion of this connection runs: the loop's own executor type, so that a
    // completion on its own thread is called at once rather than through a type-erased one.
    net::io_context::executor_type home_;
    Stream stream_;
    std::shared_ptr<const void> addressSlot_; // held until the connection is gone
    const std::string remote_;

    beast::flat_buffer httpBuffer_;
    std::optional<http::request_parser<http::empty_body>> parser_;
    std::string upgradeAnswer_;

    ClientFrameDecoder decoder_;
    std::shared_ptr<ConnectionHandler> handler_;
    OutgoingQueue queue_;
    std::vector<net::const_buffer> gather_;
    SharedFrame closeFrame_;
    std::optional<Move> pendingMove_;

    std::optional<net::steady_timer> timer_;
    std::atomic<unsigned> timerGeneration_{0};
    SteadyClock::time_point startedAt_{};
    SteadyClock::time_point lastHeard_{};
    SteadyClock::time_point closeWrittenAt_{};

    bool accepted_ = false;
    bool reading_ = false;
    bool parked_ = false;  // handing over stops until a move is done
    bool dirty_ = false;   // its loop writes it at the end of the turn
    bool closing_ = false; // nothing more is queued
    bool closeSent_ = false;
    bool closeWritten_ = false;
    bool closeReceived_ = false;
    bool refusedBinary_ = false;
    bool pingOutstanding_ = false;
    bool closed_ = false;

    // Work handed in from other threads.
    std::mutex inboxMutex_;
    std::vector<std::function<void()>> inbox_;
    Loop* inboxHome_;
    bool inboxScheduled_ = false;
    bool inboxMoving_ = false;
    bool inboxClosed_ = false;
};

using PlainSession = Session<PlainStream>;
using TlsSession = Session<TlsStream>;

} // namespace

struct WebSocketServer::Impl : IoThreads {
    explicit Impl(WebSocketServerSettings s)
        : settings(std::move(s)), addressLimit(settings.maxConnectionsPerAddress)
    {
        int threads = settings.threads > 0 ? settings.threads : defaultThreadCount();
        for (int i = 0; i < threads; ++i)
            loops.push_back(std::make_unique<Loop>(this, i));
        acceptor.emplace(loops.front()->io);
    }

    int count() const override { return static_cast<int>(loops.size()); }

    int current() const override { return currentLoop && currentLoop->owner == this ? currentLoop->index : -1; }

    Scheduler& schedulerOf(int thread) override { return loops.at(static_cast<std::size_t>(thread))->scheduler; }

    void runOn(int thread, std::function<void()> task) override
    {
        if (current() == thread || !started) {
            task();
            return;
        }
        std::promise<void> done;
        net::post(loops.at(static_cast<std::size_t>(thread))->io, [&] {
            try {
                task();
                done.set_value();
            } catch (...) {
                done.set_exception(std::current_exception());
            }
        });
        done.get_future().get();
    }

    int pick() override { return static_cast<int>(nextPick++ % loops.size()); }

    void accept()
    {
        Loop& target = *loops[nextAccept++ % loops.size()];
        acceptor->async_accept(target.io, [this, &target](const beast::error_code& error, tcp::socket socket) {
            if (error) {
                if (!acceptor->is_open())
                    return;
                spdlog::warn("accept failed: {}", error.message());
            } else {
                beast::error_code ignored;
                auto endpoint = socket.remote_endpoint(ignored);
                std::string address = endpoint.address().to_string();
                std::string remote = address + ":" + std::to_string(endpoint.port());
                // Refused before any handshake, so that one address cannot tie up the
                // server's handshakes either.
                if (auto slot = addressLimit.take(address)) {
                    net::post(target.io, [this, &target, socket = std::move(socket), slot = std::move(slot),
                                          remote]() mutable {
                        startSession(target, std::move(socket), std::move(slot), remote);
                    });
                } else {
                    spdlog::warn("refused a connection from {}: {} connections from that address are open", remote,
                                 settings.maxConnectionsPerAddress);
                    socket.close(ignored);
                }
            }
            accept();
        });
    }

    // On the connection's thread.
    void startSession(Loop& loop, tcp::socket socket, std::shared_ptr<const void> slot, const std::string& remote)
    {
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        SessionShared shared{settings, onAccept, liveSessions, loops};
        std::shared_ptr<SessionBase> session;
        if (tls) {
            auto tlsSession = std::make_shared<TlsSession>(shared, loop, std::move(slot), remote, std::move(socket), *tls);
            tlsSession->run();
            session = tlsSession;
        } else {
            auto plainSession = std::make_shared<PlainSession>(shared, loop, std::move(slot), remote, std::move(socket));
            plainSession->run();
            session = plainSession;
        }
        std::lock_guard lock(sessionsMutex);
        if (++sessionsAdded % 256 == 0)
            std::erase_if(sessions, [](const std::weak_ptr<SessionBase>& weak) { return weak.expired(); });
        sessions.push_back(session);
    }

    // Sessions left in the loops are destroyed with them and use the settings, the TLS
    // context, the accept handler, the session count and the address limit: those come
    // first.
    WebSocketServerSettings settings;
    std::unique_ptr<ssl::context> tls;
    AcceptHandler onAccept;
    std::atomic<int> liveSessions{0};
    AddressLimit addressLimit;
    std::vector<std::unique_ptr<Loop>> loops;
    std::optional<tcp::acceptor> acceptor;
    std::size_t nextAccept = 0;
    std::atomic<std::size_t> nextPick{0};
    std::mutex sessionsMutex;
    std::vector<std::weak_ptr<SessionBase>> sessions;
    std::size_t sessionsAdded = 0;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> work;
    bool started = false;
};

WebSocketServer::WebSocketServer(WebSocketServerSettings settings) : impl_(std::make_unique<Impl>(std::move(settings)))
{
}

WebSocketServer::~WebSocketServer()
{
    stop();
    // Handlers still queued in the loops hold sessions; they go with the loops, while
    // everything the sessions use is still there.
    impl_->acceptor.reset();
    impl_->loops.clear();
}

int WebSocketServer::defaultThreadCount()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

Scheduler& WebSocketServer::scheduler()
{
    return impl_->loops.front()->scheduler;
}

IoThreads& WebSocketServer::threads()
{
    return *impl_;
}

std::uint16_t WebSocketServer::start(AcceptHandler onAccept)
{
    Impl& impl = *impl_;
    impl.onAccept = std::move(onAccept);
    const auto& settings = impl.settings;
    if (!settings.certificateFile.empty() || !settings.privateKeyFile.empty()) {
        impl.tls = std::make_unique<ssl::context>(ssl::context::tls_server);
        impl.tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                              ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        beast::error_code error;
        impl.tls->use_certificate_chain_file(settings.certificateFile, error);
        if (!error)
            impl.tls->use_private_key_file(settings.privateKeyFile, ssl::context::pem, error);
        if (error)
            throw std::runtime_error("cannot load the TLS certificate or key: " + error.message());
    }
    beast::error_code error;
    auto address = net::ip::make_address(settings.bindAddress, error);
    if (error)
        throw std::runtime_error("bad bind address \"" + settings.bindAddress + "\"");
    tcp::endpoint endpoint(address, settings.port);
    auto& acceptor = *impl.acceptor;
    acceptor.open(endpoint.protocol(), error);
    if (!error)
        acceptor.set_option(net::socket_base::reuse_address(true), error);
    if (!error)
        acceptor.bind(endpoint, error);
    if (!error)
        acceptor.listen(net::socket_base::max_listen_connections, error);
    if (error)
        throw std::runtime_error("cannot listen on " + settings.bindAddress + ":" + std::to_string(settings.port) +
                                 ": " + error.message());
    std::uint16_t port = acceptor.local_endpoint().port();
    for (auto& loop : impl.loops)
        impl.work.push_back(net::make_work_guard(loop->io));
    impl.accept();
    for (auto& loop : impl.loops)
        loop->thread = std::thread([&loop = *loop] { runIoThread(loop); });
    impl.started = true;
    spdlog::info("realtime server listening on {}://{}:{} with {} I/O threads", impl.tls ? "wss" : "ws",
                 settings.bindAddress, port, impl.loops.size());
    return port;
}

void WebSocketServer::stop()
{
    Impl& impl = *impl_;
    if (!impl.started)
        return;
    net::post(impl.acceptor->get_executor(), [&impl] {
        beast::error_code ignored;
        impl.acceptor->close(ignored);
    });
    for (auto& loop : impl.loops)
        loop->scheduler.stopAll();
    {
        std::lock_guard lock(impl.sessionsMutex);
        for (auto& weak : impl.sessions)
            if (auto session = weak.lock())
                session->shutdown();
        impl.sessions.clear();
    }
    // Let the sessions wind down and hear their handlers out; whatever still runs
    // after a grace period is cut off.
    impl.work.clear();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (impl.liveSessions > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (auto& loop : impl.loops)
        loop->io.stop();
    for (auto& loop : impl.loops)
        if (loop->thread.joinable())
            loop->thread.join();
    impl.started = false;
}

} // namespace realtime
