/*
 * Builds the bytes of a WebSocket frame: header first, then payload, in one string. text, close
 * and control go through the constructor; close first packs its status code and reason into a
 * payload for control.
 */
#include "realtime/server/OutgoingFrame.h"

#include <algorithm>

namespace realtime {

OutgoingFrame::OutgoingFrame(Opcode opcode, std::string_view payload)
{
    const std::size_t length = payload.size();
    // The payload length picks the header size: 125 bytes need 2, 126 to 65535 need 4, more need
    // 10.
    std::size_t header = length < 126 ? 2 : length <= 0xFFFF ? 4 : 10;
    bytes_.reserve(header + length);
    bytes_.push_back(static_cast<char>(0x80 | static_cast<std::uint8_t>(opcode))); // one final frame
    if (length < 126) {
        bytes_.push_back(static_cast<char>(length));
    } else if (length <= 0xFFFF) {
        // 126 announces a 16-bit length, high byte first: 300 bytes give 126, 1, 44.
        bytes_.push_back(static_cast<char>(126));
        bytes_.push_back(static_cast<char>(length >> 8));
        bytes_.push_back(static_cast<char>(length & 0xFF));
    } else {
        bytes_.push_back(static_cast<char>(127));
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes_.push_back(static_cast<char>((static_cast<std::uint64_t>(length) >> shift) & 0xFF));
    }
    payloadOffset_ = bytes_.size();
    bytes_.append(payload);
}

SharedFrame OutgoingFrame::text(std::string_view payload)
{
    return std::make_shared<const OutgoingFrame>(Opcode::Text, payload);
}

SharedFrame OutgoingFrame::control(Opcode opcode, std::string_view payload)
{
    // A control frame carries at most 125 bytes.
    return std::make_shared<const OutgoingFrame>(opcode, payload.substr(0, std::min<std::size_t>(payload.size(), 125)));
}

SharedFrame OutgoingFrame::close(std::uint16_t code, std::string_view reason)
{
    std::string payload;
    // The code goes high byte first (1000 becomes 0x03, 0xE8) and leaves 123 of the 125 bytes for
    // the reason.
    payload.push_back(static_cast<char>(code >> 8));
    payload.push_back(static_cast<char>(code & 0xFF));
    payload.append(reason.substr(0, std::min<std::size_t>(reason.size(), 123)));
    return control(Opcode::Close, payload);
}

} // namespace realtime
