/*
 * Accepts one connection on a loopback port picked by the system, opens a second one to the
 * server, and runs a pump thread for each direction between them. The to-server pump shows each
 * chunk to a small WebSocket parser before passing it on, so a message is stored before the server
 * can have received its last bytes. Finished messages go into a list under a mutex, from which the
 * test thread takes copies. On destruction the sockets are shut down to wake the threads, the
 * threads are joined, and only then are the descriptors closed.
 */
#pragma once

// A loopback relay between one client and the realtime server that keeps a copy of every
// WebSocket text message the client sends: what really went over the wire, options and all.
// The client connects to the tap's port; the tap forwards bytes both ways unchanged.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace punto::testing {

// Serves a single client, since accept is called once. The threads hold a pointer to the object,
// so it has to stay in place until the destructor has joined them.
class WireTap {
public:
    // The socket is listening before the constructor returns, so a client can connect to port() at
    // once, even if the accepting thread has not run yet.
    explicit WireTap(std::uint16_t serverPort) : serverPort_(serverPort)
    {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Port 0 asks the system for a free port; getsockname then writes the chosen one back into
        // address.
        sockaddr_in address = loopback(0);
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listenFd_, 1);
        socklen_t length = sizeof address;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptThread_ = std::thread([this] { acceptOne(); });
    }

    ~WireTap()
    {
        // Set before the listening socket is shut down, so that an accept which returns after this
        // point starts no relay.
        stopping_ = true;
        // Shutting the sockets down wakes every blocked accept and read. The accepting
        // thread goes first, so that the relay's sockets are all known before they are shut.
        ::shutdown(listenFd_, SHUT_RDWR);
        // This join also ends the writes to toServer_ and toClient_. They are plain members set by
        // the accepting thread, so they may be read only from here on.
        acceptThread_.join();
        for (int fd : { clientFd_.load(), upstreamFd_.load() })
            if (fd >= 0)
                ::shutdown(fd, SHUT_RDWR);
        // Not joinable when no client came or the server could not be reached.
        if (toServer_.joinable())
            toServer_.join();
        if (toClient_.joinable())
            toClient_.join();
        // Closed only after all joins: a closed descriptor number can be reused at once, and a
        // pump still running would then read from or write to a stranger's socket.
        for (int fd : { listenFd_, clientFd_.load(), upstreamFd_.load() })
            if (fd >= 0)
                ::close(fd);
    }

    std::uint16_t port() const { return port_; }

    // The text messages the client sent so far, in order.
    std::vector<std::string> clientMessages() const
    {
        // Hands out a copy, because the to-server pump may add messages while the caller looks at
        // them.
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    static sockaddr_in loopback(std::uint16_t port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }

    void acceptOne()
    {
        // Blocks until a client connects, or fails once the destructor shuts the listening socket
        // down.
        int client = ::accept(listenFd_, nullptr, nullptr);
        if (client < 0 || stopping_)
            return;
        clientFd_ = client;
        int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in server = loopback(serverPort_);
        if (::connect(upstream, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
            ::close(upstream);
            ::shutdown(client, SHUT_RDWR);
            // The client was shut down so that it sees an end instead of waiting for a reply. Its
            // descriptor stays in clientFd_ for the destructor to close, while upstreamFd_ stays
            // -1.
            return;
        }
        // Stored before the pumps start, because they read both descriptors from the members.
        upstreamFd_ = upstream;
        toServer_ = std::thread([this] { pump(clientFd_, upstreamFd_, Direction::ToServer); });
        toClient_ = std::thread([this] { pump(upstreamFd_, clientFd_, Direction::ToClient); });
    }

    enum class Direction { ToServer, ToClient };

    // Runs until its source ends or fails, then shuts only the writing side of the target, so that
    // bytes still under way in the other direction can arrive.
    void pump(int from, int to, Direction direction)
    {
        char buffer[16384];
        while (true) {
            ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            // Observed before it is forwarded: once the server's answer is seen, the request that
            // caused it is already in the list.
            if (direction == Direction::ToServer)
                observe(buffer, static_cast<std::size_t>(got));
            // send may take only a part of the buffer, so the rest is offered again. MSG_NOSIGNAL
            // turns a broken connection into an error return instead of a SIGPIPE that would end
            // the test process.
            for (ssize_t sent = 0; sent < got;) {
                ssize_t n = ::send(to, buffer + sent, static_cast<std::size_t>(got - sent), MSG_NOSIGNAL);
                if (n <= 0)
                    return;
                sent += n;
            }
        }
        ::shutdown(to, SHUT_WR);
    }

    // Client-to-server bytes: the HTTP upgrade request, then masked frames (RFC 6455 5.2).
    void observe(const char* data, std::size_t size)
    {
        // A read can end in the middle of a header or frame, so unused bytes wait here for the
        // next call.
        pending_.append(data, size);
        if (!upgraded_) {
            auto end = pending_.find("\r\n\r\n");
            if (end == std::string::npos)
                return;
            // Erases the request with its blank line; bytes behind it, if there are any, are
            // already frames.
            pending_.erase(0, end + 4);
            upgraded_ = true;
        }
        while (true) {
            if (pending_.size() < 2)
                return;
            // The cast keeps bytes from 0x80 up positive; a signed char would spoil the shifts
            // below.
            auto byte = [&](std::size_t i) { return static_cast<unsigned char>(pending_[i]); };
            bool fin = byte(0) & 0x80;
            unsigned opcode = byte(0) & 0x0F;
            bool masked = byte(1) & 0x80;
            // Up to 125 this is the length itself. 126 means that the next two bytes hold it, high
            // byte first: 0x01 0x2C gives 300. 127 means that the next eight bytes do.
            std::uint64_t length = byte(1) & 0x7F;
            std::size_t at = 2;
            if (length == 126) {
                if (pending_.size() < 4)
                    return;
                length = (std::uint64_t(byte(2)) << 8) | byte(3);
                at = 4;
            } else if (length == 127) {
                if (pending_.size() < 10)
                    return;
                length = 0;
                for (int i = 0; i < 8; ++i)
                    length = (length << 8) | byte(2 + i);
                at = 10;
            }
            // A zero mask leaves an unmasked payload as it is, so the loop below needs no second
            // case.
            unsigned char mask[4] = { 0, 0, 0, 0 };
            if (masked) {
                if (pending_.size() < at + 4)
                    return;
                std::memcpy(mask, pending_.data() + at, 4);
                at += 4;
            }
            // Nothing has been erased yet, so the next call reads this frame's header again from
            // its first byte.
            if (pending_.size() < at + length)
                return;
            std::string payload = pending_.substr(at, length);
            for (std::size_t i = 0; i < payload.size(); ++i)
                payload[i] = static_cast<char>(payload[i] ^ mask[i % 4]);
            pending_.erase(0, at + length);
            // Control frames may come between the fragments of a message, so they are dropped
            // without touching partial_.
            if (opcode >= 0x8)
                continue; // close, ping, pong
            partial_ += payload;
            // A message sent as "Hel" without fin and "lo" with it is stored once, as "Hello".
            if (fin) {
                std::lock_guard lock(mutex_);
                messages_.push_back(std::move(partial_));
                // A moved-from string has an unspecified value, so it is emptied before the next
                // message.
                partial_.clear();
            }
        }
    }

    std::uint16_t serverPort_;
    std::uint16_t port_ = 0;
    int listenFd_ = -1;
    // -1 until connected. Atomic because the accepting thread writes it while other threads read
    // it.
    std::atomic<int> clientFd_ { -1 };
    std::atomic<int> upstreamFd_ { -1 };
    std::atomic<bool> stopping_ { false };
    std::thread acceptThread_;
    std::thread toServer_;
    std::thread toClient_;
    // Only the to-server pump touches these.
    std::string pending_;
    // Payload of the fragments received so far of a message whose last frame is still to come.
    std::string partial_;
    bool upgraded_ = false;
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
};

} // namespace punto::testing
