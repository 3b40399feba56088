/*
 * Plays one game connection as a chain of asynchronous steps: each handler starts the next one,
 * and the phase decides what an incoming message means. The owner calls start, waits until the
 * shared counters show that the connections have settled, then calls startCalling and at the end
 * stop. Results are kept in plain fields of each client and may be read only after the I/O threads
 * have been joined. LoadState carries what has to cross threads during the run.
 */
#pragma once

// One game connection of the throughput run: says hello to the realtime service,
// registers an account through it, then reads that account's profile over and over,
// one call in flight, for as long as the run lasts.

// Asio under C++20 on g++ 12 needs <utility> before any Asio header.
#include <utility>

#include "bench/account/WebRpcAnswer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bench {

// What the connections of one run share.
struct LoadState {
    std::atomic<int> registered{0};
    std::atomic<int> setupsFailed{0};
    std::atomic<int> connectionsLost{0};
    // While set, answers are also counted in the window tally and their latencies are stored.
    std::atomic<bool> measuring{false};
    // Once set, no further call follows an answer, and connection errors are no longer counted.
    std::atomic<bool> stopping{false};

    // Keeps the first problem only: one cause can fail many connections, and the later messages
    // would bury it.
    void noteProblem(const std::string& problem)
    {
        std::lock_guard lock(mutex_);
        if (firstProblem_.empty())
            firstProblem_ = problem;
    }
    std::string firstProblem() const
    {
        std::lock_guard lock(mutex_);
        return firstProblem_;
    }

private:
    mutable std::mutex mutex_;
    std::string firstProblem_;
};

// Each pending handler holds a shared_ptr to the client, so the object outlives its operations. It
// must therefore be created with std::make_shared, as shared_from_this throws otherwise.
class RpcLoadClient : public std::enable_shared_from_this<RpcLoadClient> {
public:
    // Failed calls are counted in both fields, so `failed` never exceeds `answered`.
    struct Tally {
        std::uint64_t answered = 0;
        std::uint64_t failed = 0;
    };

    // The stream runs on a strand, so a client's handlers never overlap although several threads
    // run the io_context. That is why the fields below need no lock.
    RpcLoadClient(boost::asio::io_context& io, LoadState& state, int index)
        : strand_(boost::asio::make_strand(io)), ws_(strand_), state_(state),
          // The login name takes 4 to 16 characters: "bench0", not "b0".
          userName_("bench" + std::to_string(index)), nickName_("bench " + std::to_string(index)),
          deviceId_("dev-" + std::to_string(index))
    {
    }

    void start(std::uint16_t port)
    {
        namespace net = boost::asio;
        auto self = shared_from_this();
        boost::beast::get_lowest_layer(ws_).async_connect(
            net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), port), [self](boost::beast::error_code error) {
                if (error)
                    return self->lose("connect: " + error.message());
                // Requests are small, and Nagle's algorithm could hold one back and add to the
                // latencies measured.
                boost::beast::get_lowest_layer(self->ws_).socket().set_option(net::ip::tcp::no_delay(true));
                self->ws_.async_handshake("127.0.0.1", "/", [self](boost::beast::error_code e) {
                    if (e)
                        return self->lose("handshake: " + e.message());
                    self->ws_.text(true);
                    // Set before the hello goes out, so that the welcome is read in the right
                    // phase.
                    self->phase_ = Phase::Greeting;
                    self->send(R"({"op":"hello","gameVersion":"bench","id":0})");
                    self->read();
                });
            });
    }

    // Once every connection has registered: the profile reads begin.
    void startCalling()
    {
        // Called from the benchmark's main thread; posting to the strand keeps phase_ from being
        // touched by two threads at once.
        boost::asio::post(strand_, [self = shared_from_this()] {
            // Clients whose setup failed or has not finished stay out of the load.
            if (self->phase_ != Phase::Registered)
                return;
            self->phase_ = Phase::Calling;
            self->call();
        });
    }

    void stop()
    {
        boost::asio::post(strand_, [self = shared_from_this()] {
            // The phase changes before the close, so the read that the close aborts is not
            // reported as a lost connection.
            self->phase_ = Phase::Stopped;
            boost::beast::error_code ignored;
            boost::beast::get_lowest_layer(self->ws_).socket().close(ignored);
        });
    }

    // Read once the I/O threads have ended.
    const std::vector<double>& windowLatencies() const { return windowLatencies_; }
    Tally window() const { return window_; }
    Tally whole() const { return whole_; }

private:
    // A client moves through these from left to right and can drop to Stopped from any of them;
    // nothing leads out of Stopped.
    enum class Phase { Connecting, Greeting, Registering, Registered, Calling, Stopped };
    using Clock = std::chrono::steady_clock;

    // Ends the client after a connection error. Stopped is set last, so when the read and the
    // write both fail, only the first is counted.
    void lose(const std::string& why)
    {
        if (phase_ == Phase::Stopped || state_.stopping)
            return;
        if (phase_ == Phase::Calling) {
            ++state_.connectionsLost;
        } else {
            ++state_.setupsFailed;
        }
        state_.noteProblem(userName_ + ": " + why);
        phase_ = Phase::Stopped;
    }

    void read()
    {
        ws_.async_read(buffer_, [self = shared_from_this()](boost::beast::error_code error, std::size_t) {
            if (error)
                return self->lose("read: " + error.message());
            std::string text = boost::beast::buffers_to_string(self->buffer_.data());
            // Without this the next message would be appended to the old one.
            self->buffer_.consume(self->buffer_.size());
            self->onMessage(text);
            // Not reading again lets the last handler go, and with it its hold on the client.
            if (self->phase_ != Phase::Stopped)
                self->read();
        });
    }

    void onMessage(const std::string& text)
    {
        switch (phase_) {
        case Phase::Greeting:
            if (text.find("\"welcome\"") != std::string::npos) {
                phase_ = Phase::Registering;
                sendRpc("createuserprofile",
                        registrationEnvelope(RegistrationType::NewAccount, userName_, nickName_, deviceId_));
            }
            return;
        case Phase::Registering: {
            WebRpcAnswer answer = WebRpcAnswer::read(text, callId_);
            if (answer.kind == WebRpcAnswer::Kind::Other)
                return;
            // Success without a UserId is treated as a failed setup, since the profile reads need
            // the id.
            bool hasUserId = answer.data.is_object() && answer.data.contains("UserId");
            if (answer.kind == WebRpcAnswer::Kind::Failed || !hasUserId) {
                ++state_.setupsFailed;
                state_.noteProblem(userName_ + " did not register: " +
                                   (answer.problem.empty() ? "no Data.UserId in the answer" : answer.problem));
                phase_ = Phase::Stopped;
                return;
            }
            userId_ = answer.data["UserId"];
            // The client now idles with a read pending until startCalling, so no profile read
            // competes with the registrations the benchmark is still waiting for.
            phase_ = Phase::Registered;
            ++state_.registered;
            return;
        }
        case Phase::Calling: {
            WebRpcAnswer answer = WebRpcAnswer::read(text, callId_);
            if (answer.kind == WebRpcAnswer::Kind::Other)
                return;
            bool failed = answer.kind == WebRpcAnswer::Kind::Failed;
            if (failed)
                state_.noteProblem(userName_ + " getuserdata: " + answer.problem);
            // A failed call is counted and the next one is still sent: only a broken connection
            // ends the client early.
            tally(whole_, failed);
            // Calls answered inside the window count, wherever they started: with one call
            // in flight per connection, the edges add at most one call per connection.
            if (state_.measuring) {
                // sentAt_ belongs to this very call, as no other is sent before its answer.
                tally(window_, failed);
                windowLatencies_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sentAt_).count());
            }
            if (!state_.stopping)
                call();
            return;
        }
        case Phase::Connecting:
        case Phase::Registered:
        case Phase::Stopped:
            return;
        }
    }

    static void tally(Tally& tally, bool failed)
    {
        ++tally.answered;
        if (failed)
            ++tally.failed;
    }

    void call() { sendRpc("getuserdata", userDataEnvelope(userId_, deviceId_)); }

    void sendRpc(const std::string& name, const Json& envelope)
    {
        // Raised before use, so the first call has id 1 and the hello keeps 0.
        ++callId_;
        // The clock starts before the envelope is serialised and queued, so both are part of the
        // round trip.
        sentAt_ = Clock::now();
        send(webRpcRequest(callId_, name, envelope));
    }

    // Beast allows one write at a time on a stream. Only a message that finds the queue empty
    // starts a write; the others are sent when the one before them completes.
    void send(std::string text)
    {
        queue_.push_back(std::move(text));
        if (queue_.size() == 1)
            writeNext();
    }

    void writeNext()
    {
        // The buffer only points into the front string, which therefore stays in the queue until
        // the write is done. Adding to the back of a deque does not move it.
        ws_.async_write(boost::asio::buffer(queue_.front()),
                        [self = shared_from_this()](boost::beast::error_code error, std::size_t) {
                            if (error)
                                return self->lose("write: " + error.message());
                            self->queue_.pop_front();
                            if (!self->queue_.empty())
                                self->writeNext();
                        });
    }

    // Declared before ws_, which is constructed from it.
    boost::asio::strand<boost::asio::io_context::executor_type> strand_;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    LoadState& state_;
    std::string userName_;
    std::string nickName_;
    std::string deviceId_;
    // Kept as the JSON value that came in the answer, and handed back unchanged in each profile
    // read.
    Json userId_;
    Phase phase_ = Phase::Connecting;
    std::uint32_t callId_ = 0;
    Clock::time_point sentAt_;
    boost::beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    std::vector<double> windowLatencies_;
    Tally window_;
    Tally whole_;
};

} // namespace bench
