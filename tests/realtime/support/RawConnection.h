#pragma once

// A WebSocket client with nothing of the client library's rules in the way: it sends
// whatever text it is given and keeps every message the server sends, for tests that
// misbehave on purpose.
#include "realtime/client/WebSocketConnection.h"
#include "realtime/protocol/Json.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace realtime::testing {

class RawConnection {
public:
    explicit RawConnection(std::uint16_t port)
    {
        WebSocketConnection::Handlers handlers;
        handlers.onOpen = [this] {
            std::lock_guard lock(mutex_);
            open_ = true;
        };
        handlers.onMessage = [this](std::string text) {
            std::lock_guard lock(mutex_);
            messages_.push_back(Json::parse(text));
        };
        handlers.onClose = [this](TransportClose close) {
            std::lock_guard lock(mutex_);
            closed_ = close;
        };
        connection_ = WebSocketConnection::create(std::move(handlers));
        Endpoint endpoint;
        endpoint.port = port;
        connection_->open(endpoint);
        EXPECT_TRUE(waitFor([&] { return open_; }));
    }

    void send(std::string text) { connection_->send(std::move(text)); }

    // The next message that the server sends after `index`, if one comes.
    std::optional<Json> messageAfter(std::size_t index)
    {
        if (!waitFor([&] { return messages_.size() > index; }))
            return std::nullopt;
        std::lock_guard lock(mutex_);
        return messages_[index];
    }

    std::size_t messageCount()
    {
        std::lock_guard lock(mutex_);
        return messages_.size();
    }

    bool waitClosed() { return waitFor([&] { return closed_.has_value(); }); }
    std::optional<TransportClose> closed()
    {
        std::lock_guard lock(mutex_);
        return closed_;
    }

    std::vector<Json> messages()
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }

    // The first message from the server with this "op", waiting for it if need be.
    std::optional<Json> awaitOp(const std::string& op)
    {
        std::optional<Json> found;
        waitFor([&] {
            for (const Json& message : messages_)
                if (message.value("op", "") == op) {
                    found = message;
                    return true;
                }
            return false;
        });
        return found;
    }

private:
    template <class Condition> bool waitFor(Condition condition)
    {
        auto deadline = std::chrono::steady_clock::now() + punto::testing::WaitLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard lock(mutex_);
                if (condition())
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::mutex mutex_;
    bool open_ = false;
    std::vector<Json> messages_;
    std::optional<TransportClose> closed_;
    std::unique_ptr<WebSocketConnection> connection_;
};


} // namespace realtime::testing
