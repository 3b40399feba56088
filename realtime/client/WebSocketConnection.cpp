// Asio under C++20 on g++ 12 needs <utility> before any Asio header.
#include <utility>

#include "realtime/client/WebSocketConnection.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace realtime {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

namespace {

using PlainStream = websocket::stream<beast::tcp_stream>;
using TlsStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// A WebSocket client connection, plain or over TLS, that runs its io_context on one thread of its
// own. The public methods only post work to that thread, so the stream, the queue and the flags
// are used there without a lock; finished_ is atomic because the destructor reads it from outside.
// Control passes through start(), connect(), the TLS handshake if there is one, and handshake(),
// after which read() keeps renewing itself. Once a stream exists, the end is reported through
// finish() by the completion of whichever step was pending.
class BeastConnection : public WebSocketConnection {
public:
    explicit BeastConnection(Handlers handlers)
        : handlers_(std::move(handlers)), resolver_(io_), work_(net::make_work_guard(io_))
    {
        // The work guard was made first, so run() waits for posted work instead of returning at
        // once for lack of it.
        thread_ = std::thread([this] { io_.run(); });
    }

    ~BeastConnection() override
    {
        net::post(io_, [this] { abortNow(); });
        // With the guard gone, run() returns once no handler is left, which can end the wait below
        // early.
        work_.reset();
        // The socket is closed above; whatever is still pending completes at once.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // The pending operation gets up to two seconds to fail and report through onClose.
        // finished_ turns true just before onClose is called, so that handler may still be running
        // when the loop ends; join() waits for it.
        while (!io_.stopped() && std::chrono::steady_clock::now() < deadline && !finished_)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        io_.stop();
        thread_.join();
    }

    void open(const Endpoint& endpoint, std::string greeting) override
    {
        net::post(io_, [this, endpoint, greeting = std::move(greeting)]() mutable {
            greeting_ = std::move(greeting);
            start(endpoint);
        });
    }

    void send(std::string text) override
    {
        net::post(io_, [this, text = std::move(text)]() mutable {
            // A text sent before the handshake is done, or after close() or abort(), is dropped
            // without notice to the caller.
            if (!open_ || closing_)
                return;
            queue_.push_back(std::move(text));
            // Two writes must not overlap on one stream. Only the text that makes the queue
            // non-empty starts a write; later ones wait until the completion handler in
            // writeNext() reaches them.
            if (queue_.size() == 1)
                writeNext();
        });
    }

    void close() override
    {
        net::post(io_, [this] {
            if (closing_)
                return;
            closing_ = true;
            // Set before the closing starts, so that the read that ends with it reports Client.
            closeInitiator_ = TransportClose::Initiator::Client;
            // Before the WebSocket handshake is done there is no session to close politely, so the
            // socket is just dropped.
            if (!open_) {
                abortNow();
                return;
            }
            withStream([this](auto& ws) {
                // The handler is empty because the pending read() completes when the closing
                // handshake ends, and calls finish().
                ws.async_close(websocket::close_code::normal, [this](const beast::error_code&) {});
            });
        });
    }

    void abort() override
    {
        net::post(io_, [this] { abortNow(); });
    }

private:
    // The two stream types differ, so the action is a generic lambda compiled for each. While
    // there is no stream it is not called.
    template <class Action> void withStream(Action&& action)
    {
        if (tlsStream_)
            action(*tlsStream_);
        else if (plainStream_)
            action(*plainStream_);
    }

    beast::tcp_stream* lowest()
    {
        if (tlsStream_)
            return &beast::get_lowest_layer(*tlsStream_);
        if (plainStream_)
            return &beast::get_lowest_layer(*plainStream_);
        return nullptr;
    }

    void start(const Endpoint& endpoint)
    {
        endpoint_ = endpoint;
        if (endpoint.security == TransportSecurity::Tls) {
            tls_.emplace(ssl::context::tls_client);
            // These options leave TLS 1.2 as the oldest version that can be agreed on.
            tls_->set_options(ssl::context::no_sslv2 | ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                              ssl::context::no_tlsv1_1);
            if (endpoint.verification == PeerVerification::Verify) {
                beast::error_code error;
                if (endpoint.caFile.empty())
                    tls_->set_default_verify_paths(error);
                else
                    tls_->load_verify_file(endpoint.caFile, error);
                if (error) {
                    finish(TransportClose::Stage::Connecting, "cannot load the CA file: " + error.message());
                    return;
                }
                tls_->set_verify_mode(ssl::verify_peer);
            } else {
                tls_->set_verify_mode(ssl::verify_none);
            }
            // The stream takes the verify mode from the context when it is built, so the context
            // is set up first.
            tlsStream_.emplace(io_, *tls_);
            // verify_peer alone checks the certificate's chain; this callback also demands that
            // the certificate names the host.
            if (endpoint.verification == PeerVerification::Verify)
                tlsStream_->next_layer().set_verify_callback(ssl::host_name_verification(endpoint.host));
            // SNI, so that a server with several names picks the right certificate.
            SSL_set_tlsext_host_name(tlsStream_->next_layer().native_handle(), endpoint.host.c_str());
        } else {
            plainStream_.emplace(io_);
        }
        resolver_.async_resolve(endpoint.host, std::to_string(endpoint.port),
                                [this](const beast::error_code& error, tcp::resolver::results_type results) {
                                    if (error)
                                        return finish(TransportClose::Stage::Connecting,
                                                      "cannot resolve the host: " + error.message());
                                    connect(results);
                                });
    }

    void connect(const tcp::resolver::results_type& results)
    {
        // close() or abort() may run when the resolver's result is already queued, too late to
        // cancel. Going on would open the socket again, since async_connect opens it for the
        // addresses it tries.
        if (closing_)
            return finish(TransportClose::Stage::Connecting, "closed while connecting");
        // One limit of ten seconds covers the connection attempts and the TLS handshake; name
        // resolution is not included.
        lowest()->expires_after(std::chrono::seconds(10));
        lowest()->async_connect(results, [this](const beast::error_code& error, const tcp::endpoint&) {
            if (error)
                return finish(TransportClose::Stage::Connecting, "cannot connect: " + error.message());
            beast::error_code ignored;
            lowest()->socket().set_option(tcp::no_delay(true), ignored);
            if (tlsStream_) {
                tlsStream_->next_layer().async_handshake(ssl::stream_base::client, [this](const beast::error_code& e) {
                    if (e)
                        return finish(TransportClose::Stage::Connecting, "TLS handshake failed: " + e.message());
                    handshake();
                });
            } else {
                handshake();
            }
        });
    }

    void handshake()
    {
        // The WebSocket stream has timeouts of its own, and the timer of the TCP stream below
        // would interfere with them.
        lowest()->expires_never();
        withStream([this](auto& ws) {
            ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
            std::string host = endpoint_.host + ":" + std::to_string(endpoint_.port);
            ws.async_handshake(host, endpoint_.path, [this](const beast::error_code& error) {
                if (error)
                    return finish(TransportClose::Stage::Connecting, "WebSocket handshake failed: " + error.message());
                open_ = true;
                // Sends that ran before now were dropped and later ones wait for this handler to
                // return, so the queue is empty here and the greeting becomes the first frame.
                if (!greeting_.empty()) {
                    queue_.push_back(std::move(greeting_));
                    writeNext();
                }
                if (handlers_.onOpen)
                    handlers_.onOpen();
                // Reading starts after onOpen returns, so onMessage cannot come before it.
                read();
            });
        });
    }

    void read()
    {
        withStream([this](auto& ws) {
            ws.async_read(buffer_, [this, &ws](const beast::error_code& error, std::size_t) {
                if (error) {
                    std::string reason = error.message();
                    if (error == websocket::error::closed) {
                        // The read also ends as closed when the peer answers our own close frame.
                        // close() has then set the initiator to Client, and that must stay.
                        if (!closing_)
                            closeInitiator_ = TransportClose::Initiator::Server;
                        reason = ws.reason().reason.empty() ? std::string("closed") : std::string(ws.reason().reason.c_str());
                    }
                    return finish(TransportClose::Stage::Open, reason);
                }
                std::string text = beast::buffers_to_string(buffer_.data());
                // async_read appends to the buffer, so without this the next text would begin with
                // the old one.
                buffer_.consume(buffer_.size());
                if (handlers_.onMessage)
                    handlers_.onMessage(std::move(text));
                read();
            });
        });
    }

    void writeNext()
    {
        withStream([this](auto& ws) {
            ws.text(true);
            // The buffer only refers to the text. A deque's push_back does not move existing
            // elements, so texts queued during the write leave it valid.
            ws.async_write(net::buffer(queue_.front()), [this](const beast::error_code& error, std::size_t) {
                if (error) {
                    // finish() is not called here: on an open connection it is read() that reports
                    // the end.
                    queue_.clear();
                    return;
                }
                queue_.pop_front();
                if (!queue_.empty())
                    writeNext();
            });
        });
    }

    void abortNow()
    {
        closing_ = true;
        resolver_.cancel();
        if (auto* stream = lowest()) {
            beast::error_code ignored;
            stream->socket().shutdown(tcp::socket::shutdown_both, ignored);
            stream->socket().close(ignored);
        }
        // Without a stream no operation is pending whose failure would report the end, so it is
        // reported here.
        if (!plainStream_ && !tlsStream_)
            finish(TransportClose::Stage::Connecting, "aborted");
    }

    void finish(TransportClose::Stage stage, std::string reason)
    {
        // Several paths can lead here, such as two aborts before a stream exists; only the first
        // one runs onClose.
        if (finished_)
            return;
        finished_ = true;
        queue_.clear();
        if (handlers_.onClose)
            handlers_.onClose(TransportClose{stage, closeInitiator_, std::move(reason)});
    }

    Handlers handlers_;
    net::io_context io_;
    tcp::resolver resolver_;
    std::string greeting_;
    net::executor_work_guard<net::io_context::executor_type> work_;
    std::thread thread_;
    Endpoint endpoint_;
    std::optional<ssl::context> tls_;
    std::optional<PlainStream> plainStream_;
    std::optional<TlsStream> tlsStream_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    bool open_ = false;
    bool closing_ = false;
    std::atomic<bool> finished_{false};
    TransportClose::Initiator closeInitiator_ = TransportClose::Initiator::Network;
};

} // namespace

std::unique_ptr<WebSocketConnection> WebSocketConnection::create(Handlers handlers)
{
    return std::make_unique<BeastConnection>(std::move(handlers));
}

} // namespace realtime
