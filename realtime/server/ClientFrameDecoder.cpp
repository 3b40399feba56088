/*
 * Cuts a client's WebSocket byte stream into frames and joins fragmented messages. Bytes enter
 * through append, or through prepare and commit, and next is then called until it returns a
 * default ClientFrame, which means more input is needed. The unread bytes lie in buffer_ from
 * start_ up to end_. Payloads can point into the decoder's own storage, so use them before adding
 * bytes or calling next again. After a violation the decoder stays broken and yields no more
 * frames.
 */
#include "realtime/server/ClientFrameDecoder.h"

#include <cstring>

namespace realtime {

namespace {

constexpr std::uint8_t Continuation = 0x0;
constexpr std::uint8_t TextOpcode = 0x1;
constexpr std::uint8_t BinaryOpcode = 0x2;
constexpr std::uint8_t CloseOpcode = 0x8;
constexpr std::uint8_t PingOpcode = 0x9;
constexpr std::uint8_t PongOpcode = 0xA;

// Decides which codes a peer may send. 1004 to 1006 are refused, although next() itself reports
// 1005 for a close frame without a code.
bool isValidCloseCode(std::uint16_t code)
{
    if (code >= 3000 && code <= 4999)
        return true;
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1011);
}

// XORs in place, repeating the key every four bytes: byte 5 uses key[1]. A second pass would mask
// the data again, so it must run once a frame.
void unmask(char* data, std::size_t size, const std::uint8_t key[4])
{
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>(static_cast<std::uint8_t>(data[i]) ^ key[i & 3]);
}

} // namespace

ClientFrameDecoder::ClientFrameDecoder(std::size_t maxMessageBytes) : maxMessageBytes_(maxMessageBytes) {}

// Returns room for size bytes after the unread ones; commit then counts those really written, at
// most size. Moving or resizing the buffer invalidates earlier pointers and payloads.
char* ClientFrameDecoder::prepare(std::size_t size)
{
    compact();
    if (buffer_.size() < end_ + size)
        buffer_.resize(end_ + size);
    return buffer_.data() + end_;
}

void ClientFrameDecoder::commit(std::size_t size)
{
    end_ += size;
}

void ClientFrameDecoder::append(std::string_view bytes)
{
    if (bytes.empty())
        return;
    std::memcpy(prepare(bytes.size()), bytes.data(), bytes.size());
    commit(bytes.size());
}

void ClientFrameDecoder::compact()
{
    if (start_ == end_) {
        start_ = end_ = 0;
    } else if (start_ > 0 && start_ >= buffer_.size() / 2) {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
}

ClientFrame ClientFrameDecoder::violation(std::uint16_t code, std::string_view why)
{
    broken_ = true;
    fragments_.clear();
    ClientFrame frame;
    frame.kind = ClientFrame::Kind::Violation;
    frame.closeCode = code;
    frame.payload = why;
    return frame;
}

ClientFrame ClientFrameDecoder::next()
{
    while (!broken_) {
        const std::size_t available = end_ - start_;
        // Returning before start_ moves leaves an incomplete frame in the buffer; the next call
        // reads its header again from the beginning.
        if (available < 2)
            return {};
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer_.data() + start_);
        const bool final = (bytes[0] & 0x80) != 0;
        const std::uint8_t opcode = bytes[0] & 0x0F;
        if ((bytes[0] & 0x70) != 0)
            return violation(ProtocolError, "a frame uses reserved bits");
        if ((bytes[1] & 0x80) == 0)
            return violation(ProtocolError, "a client frame is not masked");
        const bool control = (opcode & 0x8) != 0;
        if (opcode != Continuation && opcode != TextOpcode && opcode != BinaryOpcode && opcode != CloseOpcode &&
            opcode != PingOpcode && opcode != PongOpcode)
            return violation(ProtocolError, "a frame has an unknown opcode");

        std::uint64_t length = bytes[1] & 0x7F;
        std::size_t header = 2;
        // 126 announces a two-byte length and 127 an eight-byte one, high byte first: 0x01 0x00 is
        // 256. A longer form than needed is refused, so 65535 must use two bytes and 65536 is the
        // least for eight.
        if (length == 126) {
            if (available < 4)
                return {};
            length = (std::uint64_t{bytes[2]} << 8) | bytes[3];
            header = 4;
            if (length < 126)
                return violation(ProtocolError, "a frame length is not in its shortest form");
        } else if (length == 127) {
            if (available < 10)
                return {};
            length = 0;
            for (int i = 0; i < 8; ++i)
                length = (length << 8) | bytes[2 + i];
            header = 10;
            if (length >> 63)
                return violation(ProtocolError, "a frame length has its top bit set");
            if (length <= 0xFFFF)
                return violation(ProtocolError, "a frame length is not in its shortest form");
        }
        if (control && (!final || length > 125))
            return violation(ProtocolError, "a control frame is fragmented or longer than 125 bytes");
        // The limit covers the joined message: with a limit of 100, a fragment of 50 after one of
        // 60 is refused from its header alone.
        if (!control) {
            if (opcode == Continuation && fragmentedOpcode_ == 0)
                return violation(ProtocolError, "a continuation frame continues nothing");
            if (opcode != Continuation && fragmentedOpcode_ != 0)
                return violation(ProtocolError, "a new message starts inside a fragmented one");
            // Checked before any byte of the payload is kept.
            if (length > maxMessageBytes_ || fragments_.size() + length > maxMessageBytes_)
                return violation(TooBig, "a message exceeds the size limit");
        }
        header += 4; // the mask key
        if (available < header)
            return {};
        if (available - header < length)
            return {};

        std::uint8_t key[4];
        std::memcpy(key, bytes + header - 4, 4);
        char* payload = buffer_.data() + start_ + header;
        // The cast loses nothing: a control frame has at most 125 bytes, and other lengths were
        // held to maxMessageBytes_.
        const auto size = static_cast<std::size_t>(length);
        unmask(payload, size, key);
        start_ += header + size;
        std::string_view data(payload, size);

        ClientFrame frame;
        if (control) {
            // Control frames return without touching fragments_ or fragmentedOpcode_, so a ping
            // between two fragments leaves the partial message intact.
            switch (opcode) {
            case PingOpcode:
                frame.kind = ClientFrame::Kind::Ping;
                frame.payload = data;
                return frame;
            case PongOpcode:
                frame.kind = ClientFrame::Kind::Pong;
                frame.payload = data;
                return frame;
            default: // close
                frame.kind = ClientFrame::Kind::Close;
                if (data.empty()) {
                    frame.closeCode = 1005;
                    return frame;
                }
                if (data.size() == 1)
                    return violation(ProtocolError, "a close frame has a one-byte payload");
                // The code comes high byte first: 0x03 0xE8 is 1000. The rest of the payload is
                // the reason text.
                frame.closeCode = static_cast<std::uint16_t>((static_cast<std::uint8_t>(data[0]) << 8) |
                                                             static_cast<std::uint8_t>(data[1]));
                if (!isValidCloseCode(frame.closeCode))
                    return violation(ProtocolError, "a close frame has an invalid status code");
                frame.payload = data.substr(2);
                return frame;
            }
        }
        // A continuation carries no type of its own and takes that of the first fragment: text
        // "Hel" and a final continuation "lo" come out as one text "Hello".
        const std::uint8_t messageOpcode = opcode == Continuation ? fragmentedOpcode_ : opcode;
        frame.kind = messageOpcode == TextOpcode ? ClientFrame::Kind::Text : ClientFrame::Kind::Binary;
        if (final && fragmentedOpcode_ == 0) {
            // The common case, one frame a message: handed out where it lies.
            frame.payload = data;
            return frame;
        }
        if (opcode != Continuation) {
            fragmentedOpcode_ = opcode;
            fragments_.clear();
        }
        fragments_.append(data);
        if (!final)
            continue;
        // Back to 0, or the next text or binary frame would be refused as starting inside a
        // fragmented message.
        fragmentedOpcode_ = 0;
        // Handed out from a copy that lives until the next call.
        lastMessage_.swap(fragments_);
        fragments_.clear();
        frame.payload = lastMessage_;
        return frame;
    }
    return {};
}

} // namespace realtime
