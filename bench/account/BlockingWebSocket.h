#pragma once

// A WebSocket client that waits for each answer: for measuring one call at a time.

// Asio under C++20 on g++ 12 needs <utility> before any Asio header.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace bench {

class BlockingWebSocket {
public:
    explicit BlockingWebSocket(std::uint16_t port) : ws_(io_)
    {
        namespace net = boost::asio;
        auto& socket = boost::beast::get_lowest_layer(ws_);
        socket.connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        socket.socket().set_option(net::ip::tcp::no_delay(true));
        ws_.handshake("127.0.0.1", "/");
        ws_.text(true);
    }

    void send(const std::string& text) { ws_.write(boost::asio::buffer(text)); }

    // Reads until `wanted` accepts a message, and returns that message; others are skipped.
    // Throws when none comes within `timeout`, so that a service that stopped answering
    // ends the benchmark instead of hanging it.
    std::string receiveUntil(const std::function<bool(const std::string&)>& wanted, std::chrono::seconds timeout)
    {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            std::string text = receiveBefore(deadline);
            if (wanted(text))
                return text;
        }
    }

private:
    std::string receiveBefore(std::chrono::steady_clock::time_point deadline)
    {
        buffer_.consume(buffer_.size());
        boost::beast::error_code result;
        bool done = false;
        ws_.async_read(buffer_, [&](boost::beast::error_code error, std::size_t) {
            result = error;
            done = true;
        });
        io_.restart();
        io_.run_until(deadline);
        if (!done) {
            boost::beast::get_lowest_layer(ws_).cancel();
            io_.restart();
            io_.run();
            throw std::runtime_error("no answer from the realtime service in time");
        }
        if (result)
            throw boost::system::system_error(result);
        return boost::beast::buffers_to_string(buffer_.data());
    }

    boost::asio::io_context io_;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    boost::beast::flat_buffer buffer_;
};

} // namespace bench
