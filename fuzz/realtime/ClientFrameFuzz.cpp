// The bytes an untrusted client sends after the WebSocket handshake, as the server's
// transport decodes them: frames cut anywhere by the network, then the text messages read
// as protocol messages. Decoding must never crash, trip a sanitizer or throw; however the
// bytes are split into reads, the same messages must come out; a message never exceeds
// the size limit, and nothing is decoded after a violation.
#include "realtime/protocol/ClientMessages.h"
#include "realtime/protocol/ErrorCode.h"
#include "realtime/server/ClientFrameDecoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t Limit = 4096;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

struct Decoded {
    realtime::ClientFrame::Kind kind;
    std::string payload;
    std::uint16_t closeCode;
    bool operator==(const Decoded&) const = default;
};

void take(realtime::ClientFrameDecoder& decoder, std::vector<Decoded>& out, bool& broken)
{
    using Kind = realtime::ClientFrame::Kind;
    for (auto frame = decoder.next(); frame.kind != Kind::NeedMore; frame = decoder.next()) {
        if (broken)
            fail("a message was decoded after a violation");
        if ((frame.kind == Kind::Text || frame.kind == Kind::Binary) && frame.payload.size() > Limit)
            fail("a message passed the size limit");
        if (frame.kind == Kind::Violation)
            broken = true;
        if (frame.kind == Kind::Text) {
            try {
                (void)realtime::protocol::parseClientMessage(frame.payload);
            } catch (const realtime::ProtocolError&) {
                // The answer a bad message gets.
            }
        }
        out.push_back({frame.kind, std::string(frame.payload), frame.closeCode});
    }
}

std::vector<Decoded> decode(std::string_view bytes, std::size_t chunk)
{
    realtime::ClientFrameDecoder decoder(Limit);
    std::vector<Decoded> out;
    bool broken = false;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        std::size_t size = std::min(chunk, bytes.size() - at);
        std::memcpy(decoder.prepare(size), bytes.data() + at, size);
        decoder.commit(size);
        take(decoder, out, broken);
        // What is kept is bounded by one message and one read, whatever the client sends.
        if (decoder.buffered() > Limit + 14 + chunk)
            fail("the decoder kept more than one message and one read");
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks how the network cuts the rest into reads.
    std::size_t chunk = 1 + data[0] % 64;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (decode(bytes, bytes.size() + 1) != decode(bytes, chunk))
        fail("the messages depend on how the bytes were split into reads");
    return 0;
}
