// Asio under C++20 on g++ 12 needs <utility> before any Asio header.
#include <utility>

#include "realtime/server/WebSocketServer.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <spdlog/spdlog.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace realtime {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

namespace {

class AsioScheduler : public Scheduler {
public:
    explicit AsioScheduler(net::io_context& io) : io_(io) {}

    Clock::time_point now() const override { return Clock::now(); }

    TimerId schedule(std::chrono::milliseconds delay, std::function<void()> task) override
    {
        TimerId id = next_++;
        auto timer = std::make_shared<net::steady_timer>(net::make_strand(io_), delay);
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
        net::post(timer->get_executor(), [timer] { timer->cancel(); });
    }

    void post(std::function<void()> task) override { net::post(io_, std::move(task)); }

    void stopAll()
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& [id, timer] : timers_)
            net::post(timer->get_executor(), [timer = timer] { timer->cancel(); });
        timers_.clear();
    }

private:
    net::io_context& io_;
    std::atomic<TimerId> next_{1};
    std::mutex mutex_;
    bool stopping_ = false;
    std::unordered_map<TimerId, std::shared_ptr<net::steady_timer>> timers_;
};

using Strand = net::strand<net::io_context::executor_type>;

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
    virtual void shutdown() = 0;
};

template <class Socket> class Session : public PeerLink,
                                        public SessionBase,
                                        public std::enable_shared_from_this<Session<Socket>> {
public:
    template <class... Args>
    Session(Strand strand, const WebSocketServerSettings& settings, WebSocketServer::AcceptHandler& onAccept,
            std::atomic<int>& liveSessions, std::shared_ptr<const void> addressSlot, std::string remote,
            Args&&... args)
        : strand_(std::move(strand)), ws_(std::forward<Args>(args)...), settings_(settings), onAccept_(onAccept), liveSessions_(liveSessions),
          addressSlot_(std::move(addressSlot)), remote_(std::move(remote))
    {
        ++liveSessions_;
    }

    ~Session() override { --liveSessions_; }

    void run()
    {
        net::dispatch(ws_.get_executor(), [self = this->shared_from_this()] { self->handshake(); });
    }

    void send(std::shared_ptr<const std::string> text, protocol::Delivery delivery) override
    {
        bool startWriting = false;
        bool overflow = false;
        {
            std::lock_guard lock(mutex_);
            if (closing_)
                return;
            if (delivery == protocol::Delivery::Unreliable && queuedBytes_ > settings_.sendQueueSoftBytes)
                return;
            if (queuedBytes_ + text->size() <= settings_.sendQueueHardBytes) {
                queuedBytes_ += text->size();
                queue_.push_back(std::move(text));
                startWriting = !writing_;
                writing_ = true;
            } else {
                overflow = true;
            }
        }
        if (overflow) {
            spdlog::warn("connection from {}: cut off, it does not read what it is sent", remote_);
            // A client that does not read takes no close frame either: the write in flight
            // would never end and the close would wait behind it, holding the queue. The
            // socket is closed at once, which ends the write and frees the queue.
            {
                std::lock_guard lock(mutex_);
                closing_ = true;
            }
            shutdown();
        } else if (startWriting) {
            // An answer produced while this session's own message is handled (an echo,
            // a reply) starts writing at once; others hop onto the session's strand.
            if (strand_.running_in_this_thread())
                writeNext();
            else
                net::post(strand_, [self = this->shared_from_this()] { self->writeNext(); });
        }
    }

    // What was sent before goes out first (the error that says why, say), then the close frame.
    void close(const std::string& reason) override
    {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
            if (writing_) {
                // writeNext sends the close once the queue is empty.
                if (!closeAfterWrites_)
                    closeAfterWrites_ = reason;
                return;
            }
        }
        postClose(reason);
    }

    std::string remoteAddress() const override { return remote_; }

    void shutdown() override
    {
        net::post(ws_.get_executor(), [self = this->shared_from_this()] {
            beast::error_code ignored;
            beast::get_lowest_layer(self->ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
            beast::get_lowest_layer(self->ws_).socket().close(ignored);
            self->notifyClosed();
        });
    }

private:
    static constexpr bool UsesTls = !std::is_same_v<Socket, beast::tcp_stream>;

    void handshake()
    {
        if constexpr (UsesTls) {
            beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(10));
            ws_.next_layer().async_handshake(ssl::stream_base::server,
                                             [self = this->shared_from_this()](const beast::error_code& error) {
                                                 if (error) {
                                                     spdlog::info("connection from {}: TLS handshake failed: {}",
                                                                  self->remote_, error.message());
                                                     return;
                                                 }
                                                 self->acceptWebSocket();
                                             });
        } else {
            acceptWebSocket();
        }
    }

    void acceptWebSocket()
    {
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = std::chrono::seconds(10);
        timeout.idle_timeout = settings_.idleTimeout;
        timeout.keep_alive_pings = true;
        ws_.set_option(timeout);
        ws_.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& response) { response.set(beast::http::field::server, "punto-realtime"); }));
        ws_.read_message_max(settings_.maxMessageBytes);
        ws_.async_accept([self = this->shared_from_this()](const beast::error_code& error) {
            if (error) {
                spdlog::info("connection from {}: WebSocket handshake failed: {}", self->remote_, error.message());
                return;
            }
            self->accepted_ = true;
            self->handler_ = self->onAccept_(self);
            if (!self->handler_) {
                self->close("the server is full");
                return;
            }
            self->read();
        });
    }

    void read()
    {
        ws_.async_read(buffer_, [self = this->shared_from_this()](const beast::error_code& error, std::size_t) {
            self->onRead(error);
        });
    }

    void onRead(const beast::error_code& error)
    {
        if (error) {
            if (error == websocket::error::message_too_big)
                spdlog::warn("connection from {}: closed, a message exceeded {} bytes", remote_,
                             settings_.maxMessageBytes);
            else if (error != websocket::error::closed && error != net::error::eof &&
                     error != net::error::operation_aborted)
                spdlog::debug("connection from {}: read ended: {}", remote_, error.message());
            notifyClosed();
            return;
        }
        if (!ws_.got_text() && !refusedBinary_) {
            // Every message is JSON text; a binary frame is a client that speaks something else.
            spdlog::info("connection from {}: closed, it sent a binary frame", remote_);
            refusedBinary_ = true;
            postClose("binary frames are not accepted", websocket::close_code::unknown_data);
        }
        std::string text = beast::buffers_to_string(buffer_.data());
        buffer_.consume(buffer_.size());
        // Reading goes on until the close handshake ends, so that the handler hears
        // onClosed; nothing after the binary frame reaches it.
        if (handler_ && !refusedBinary_)
            handOver(text);
        read();
    }

    // A message whose handling throws costs that message; the connection reads on.
    void handOver(const std::string& text)
    {
        try {
            handler_->onText(text);
        } catch (const std::exception& error) {
            spdlog::error("connection from {}: a message could not be handled: {}", remote_, error.what());
        } catch (...) {
            spdlog::error("connection from {}: a message could not be handled", remote_);
        }
    }

    void postClose(const std::string& reason, websocket::close_code code = websocket::close_code::policy_error)
    {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        net::post(ws_.get_executor(),
                  [self = this->shared_from_this(), reason, code] { self->sendClose(reason, code); });
    }

    // On the session's strand.
    void sendClose(const std::string& reason, websocket::close_code code = websocket::close_code::policy_error)
    {
        if (closeSent_ || !accepted_)
            return;
        closeSent_ = true;
        ws_.async_close(websocket::close_reason(code, reason),
                        [self = this->shared_from_this()](const beast::error_code&) {});
    }

    void writeNext()
    {
        std::shared_ptr<const std::string> front;
        std::optional<std::string> closeReason;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty() || closed_) {
                writing_ = false;
                closeReason = std::exchange(closeAfterWrites_, std::nullopt);
                if (closed_)
                    closeReason.reset(); // the connection is gone already
            } else {
                front = queue_.front();
            }
        }
        if (!front) {
            if (closeReason)
                sendClose(*closeReason);
            return;
        }
        ws_.text(true);
        ws_.async_write(net::buffer(*front), [self = this->shared_from_this(), front](const beast::error_code& error,
                                                                                      std::size_t) {
            {
                std::lock_guard lock(self->mutex_);
                self->queuedBytes_ -= front->size();
                self->queue_.pop_front();
                if (error) {
                    self->closing_ = true;
                    self->queue_.clear();
                    self->queuedBytes_ = 0;
                    self->writing_ = false;
                    self->closeAfterWrites_.reset();
                    return;
                }
            }
            self->writeNext();
        });
    }

    // Tells the handler once, and lets go of it: handler and session hold each other.
    void notifyClosed()
    {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
            closed_ = true;
        }
        // Before the handler hears of it: once the server counts one connection less,
        // the address has its share back.
        addressSlot_.reset();
        if (auto handler = std::move(handler_)) {
            handler_.reset();
            handler->onClosed();
        }
    }

    Strand strand_; // the executor of ws_, kept typed to ask whether we run on it
    websocket::stream<Socket> ws_;
    const WebSocketServerSettings& settings_;
    WebSocketServer::AcceptHandler& onAccept_;
    std::atomic<int>& liveSessions_;
    std::shared_ptr<const void> addressSlot_; // held until the connection is gone; on the strand
    const std::string remote_;
    beast::flat_buffer buffer_;
    std::shared_ptr<ConnectionHandler> handler_;
    bool accepted_ = false;
    bool closeSent_ = false;
    bool refusedBinary_ = false;

    std::mutex mutex_;
    std::deque<std::shared_ptr<const std::string>> queue_;
    std::size_t queuedBytes_ = 0;
    bool writing_ = false;
    bool closing_ = false;
    bool closed_ = false;
    std::optional<std::string> closeAfterWrites_; // the reason of a close waiting for the queue
};

using PlainSession = Session<beast::tcp_stream>;
using TlsSession = Session<beast::ssl_stream<beast::tcp_stream>>;

// An exception that escapes a handler (a connection's, a room's timer, a plugin's task)
// leaves run() on this thread only; it is logged and the thread goes back to work, as
// Asio allows without a restart(). run() returns normally once the server stops.
void runIoThread(net::io_context& io)
{
    while (true) {
        try {
            io.run();
            return;
        } catch (const std::exception& error) {
            spdlog::error("an I/O thread caught an exception and goes on: {}", error.what());
        } catch (...) {
            spdlog::error("an I/O thread caught an exception and goes on");
        }
    }
}

} // namespace

struct WebSocketServer::Impl {
    explicit Impl(WebSocketServerSettings s)
        : settings(std::move(s)), addressLimit(settings.maxConnectionsPerAddress), scheduler(io), acceptor(io)
    {
    }

    void accept()
    {
        Strand strand = net::make_strand(io);
        acceptor.async_accept(strand, [this, strand](const beast::error_code& error, tcp::socket socket) {
            if (error) {
                if (!acceptor.is_open())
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
                    startSession(strand, std::move(socket), std::move(slot), remote);
                } else {
                    spdlog::warn("refused a connection from {}: {} connections from that address are open", remote,
                                 settings.maxConnectionsPerAddress);
                    socket.close(ignored);
                }
            }
            accept();
        });
    }

    void startSession(const Strand& strand, tcp::socket socket, std::shared_ptr<const void> slot,
                      const std::string& remote)
    {
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::shared_ptr<SessionBase> session;
        if (tls) {
            auto tlsSession = std::make_shared<TlsSession>(strand, settings, onAccept, liveSessions, std::move(slot),
                                                           remote, std::move(socket), *tls);
            tlsSession->run();
            session = tlsSession;
        } else {
            auto plainSession = std::make_shared<PlainSession>(strand, settings, onAccept, liveSessions,
                                                               std::move(slot), remote, std::move(socket));
            plainSession->run();
            session = plainSession;
        }
        std::lock_guard lock(sessionsMutex);
        std::erase_if(sessions, [](const std::weak_ptr<SessionBase>& weak) { return weak.expired(); });
        sessions.push_back(session);
    }

    // Sessions left in the I/O context are destroyed with it and use the settings,
    // the TLS context, the accept handler, the session count and the address limit:
    // those come first.
    WebSocketServerSettings settings;
    std::unique_ptr<ssl::context> tls;
    AcceptHandler onAccept;
    std::atomic<int> liveSessions{0};
    AddressLimit addressLimit;
    net::io_context io;
    AsioScheduler scheduler;
    tcp::acceptor acceptor;
    std::mutex sessionsMutex;
    std::vector<std::weak_ptr<SessionBase>> sessions;
    std::unique_ptr<net::executor_work_guard<net::io_context::executor_type>> work;
    std::vector<std::thread> threads;
    bool started = false;
};

WebSocketServer::WebSocketServer(WebSocketServerSettings settings) : impl_(std::make_unique<Impl>(std::move(settings)))
{
}

WebSocketServer::~WebSocketServer()
{
    stop();
}

Scheduler& WebSocketServer::scheduler()
{
    return impl_->scheduler;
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
    impl.acceptor.open(endpoint.protocol(), error);
    if (!error)
        impl.acceptor.set_option(net::socket_base::reuse_address(true), error);
    if (!error)
        impl.acceptor.bind(endpoint, error);
    if (!error)
        impl.acceptor.listen(net::socket_base::max_listen_connections, error);
    if (error)
        throw std::runtime_error("cannot listen on " + settings.bindAddress + ":" + std::to_string(settings.port) +
                                 ": " + error.message());
    std::uint16_t port = impl.acceptor.local_endpoint().port();
    impl.work = std::make_unique<net::executor_work_guard<net::io_context::executor_type>>(impl.io.get_executor());
    impl.accept();
    for (int i = 0; i < std::max(1, settings.threads); ++i)
        impl.threads.emplace_back([&impl] { runIoThread(impl.io); });
    impl.started = true;
    spdlog::info("realtime server listening on {}://{}:{}", impl.tls ? "wss" : "ws", settings.bindAddress, port);
    return port;
}

void WebSocketServer::stop()
{
    Impl& impl = *impl_;
    if (!impl.started)
        return;
    impl.started = false;
    net::post(impl.acceptor.get_executor(), [&impl] {
        beast::error_code ignored;
        impl.acceptor.close(ignored);
    });
    impl.scheduler.stopAll();
    {
        std::lock_guard lock(impl.sessionsMutex);
        for (auto& weak : impl.sessions)
            if (auto session = weak.lock())
                session->shutdown();
        impl.sessions.clear();
    }
    // Let the sessions wind down and hear their handlers out; whatever still runs
    // after a grace period is cut off.
    impl.work.reset();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (impl.liveSessions > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    impl.io.stop();
    for (std::thread& thread : impl.threads)
        thread.join();
    impl.threads.clear();
}

} // namespace realtime
