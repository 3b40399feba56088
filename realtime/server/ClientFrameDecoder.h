#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace realtime {

// What one step of decoding a client's byte stream yields.
struct ClientFrame {
    enum class Kind {
        NeedMore,  // no complete message yet: read more bytes
        Text,      // a whole text message (its fragments joined)
        Binary,    // a whole binary message
        Ping,
        Pong,
        Close,     // the client's close frame; closeCode 1005 when it named none
        Violation, // the stream breaks the protocol: close with closeCode and stop reading
    };
    Kind kind = Kind::NeedMore;
    // Text, Binary, Ping, Pong: the payload; Close: the reason; Violation: why, for logs.
    // Valid until the decoder is next used.
    std::string_view payload;
    std::uint16_t closeCode = 0;
};

// Turns the bytes a client sends after the WebSocket handshake into messages (RFC 6455,
// no extensions). Everything it reads is untrusted: every length is checked against the
// message limit before anything is kept, so a client can make it hold at most one
// message of maxMessageBytes plus one read.
//
//     decoder.commit(socket.read_some(decoder.prepare(16384)));
//     for (auto frame = decoder.next(); frame.kind != ClientFrame::Kind::NeedMore; frame = decoder.next())
//         ...
class ClientFrameDecoder {
public:
    static constexpr std::uint16_t ProtocolError = 1002;
    static constexpr std::uint16_t TooBig = 1009;

    explicit ClientFrameDecoder(std::size_t maxMessageBytes);

    // Room for `size` more bytes at the end of what was received; commit what was put there.
    char* prepare(std::size_t size);
    void commit(std::size_t size);
    // Copies bytes in (for bytes that were read before, such as those after the handshake).
    void append(std::string_view bytes);

    ClientFrame next();
    // Bytes received and not yet decoded.
    std::size_t buffered() const { return end_ - start_; }

private:
    ClientFrame violation(std::uint16_t code, std::string_view why);
    void compact();

    const std::size_t maxMessageBytes_;
    std::vector<char> buffer_;
    std::size_t start_ = 0; // the first byte not yet decoded
    std::size_t end_ = 0;   // one past the last byte received
    std::string fragments_; // a message that came in several frames, so far
    std::string lastMessage_; // the last such message, handed out by next()
    std::uint8_t fragmentedOpcode_ = 0; // its opcode; 0 while no such message is open
    bool broken_ = false;   // a violation was reported: nothing more is decoded
};

} // namespace realtime
