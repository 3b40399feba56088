#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace realtime {

class OutgoingFrame;
using SharedFrame = std::shared_ptr<const OutgoingFrame>;

// One server-to-client WebSocket frame, header included, built once and shared by every
// connection it goes to: a room's fan-out copies a pointer per receiver, not the bytes.
// Server frames are never masked, so the same bytes are right for every receiver.
class OutgoingFrame {
public:
    enum class Opcode : std::uint8_t { Text = 0x1, Close = 0x8, Ping = 0x9, Pong = 0xA };

    static SharedFrame text(std::string_view payload);
    // A close frame with its status code and reason (cut to fit a control frame).
    static SharedFrame close(std::uint16_t code, std::string_view reason);
    static SharedFrame control(Opcode opcode, std::string_view payload);

    // What goes on the wire.
    std::string_view wire() const { return bytes_; }
    std::string_view payload() const { return std::string_view(bytes_).substr(payloadOffset_); }
    std::size_t size() const { return bytes_.size(); }

    OutgoingFrame(Opcode opcode, std::string_view payload);

private:
    std::string bytes_;
    std::size_t payloadOffset_ = 0;
};

} // namespace realtime
