// The decoding of what clients send after the handshake: whole messages out of frames cut
// anywhere, and every way a stream may break the protocol closed with the right code
// before the decoder keeps anything large.
#include "realtime/server/ClientFrameDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using realtime::ClientFrame;
using realtime::ClientFrameDecoder;
using Kind = ClientFrame::Kind;

namespace {

// Builds client frames byte by byte and checks what the decoder makes of them. The tables pair a
// stream with the frames expected from it; each stream is decoded once whole and once a byte at a
// time, and both runs must give the same list. A violation is compared like a message, with its
// reason as the payload and its close code. The tests at the end drive the decoder directly, for
// oversized headers and for reads that stop inside a frame. This limit is the message size given
// to each decoder.
constexpr std::size_t Limit = 1000;

// One client frame as it travels: masked, with the shortest length form unless told.
std::string frame(std::uint8_t opcode, std::string_view payload, bool final = true, bool masked = true,
                  int lengthBytes = 0)
{
    // The first byte holds the final flag and the opcode, the second the mask flag and the length.
    // A final masked text "x" becomes 81 81, the key 37 FA 21 3D, then 4F, which is 78 xor 37.
    std::string bytes;
    bytes.push_back(static_cast<char>((final ? 0x80 : 0) | opcode));
    const std::uint8_t mask = masked ? 0x80 : 0;
    std::uint64_t length = payload.size();
    // Up to 125 bytes the length sits in the second byte itself, up to 65535 it takes two more
    // bytes, and beyond that eight. Passing lengthBytes forces a longer form than needed, which
    // the lengthNotShortest case relies on.
    if (lengthBytes == 0)
        lengthBytes = length < 126 ? 0 : length <= 0xFFFF ? 2 : 8;
    if (lengthBytes == 0) {
        bytes.push_back(static_cast<char>(mask | length));
    } else if (lengthBytes == 2) {
        // The marker 126 announces a two-byte length, high byte first: 300 is sent as 01 2C.
        bytes.push_back(static_cast<char>(mask | 126));
        bytes.push_back(static_cast<char>(length >> 8));
        bytes.push_back(static_cast<char>(length & 0xFF));
    } else {
        bytes.push_back(static_cast<char>(mask | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((length >> shift) & 0xFF));
    }
    const std::uint8_t key[4] = {0x37, 0xFA, 0x21, 0x3D};
    if (masked)
        bytes.append(reinterpret_cast<const char*>(key), 4);
    for (std::size_t i = 0; i < payload.size(); ++i)
        bytes.push_back(masked ? static_cast<char>(payload[i] ^ key[i % 4]) : payload[i]);
    return bytes;
}

std::string closePayload(std::uint16_t code, std::string_view reason = {})
{
    // The status code goes high byte first, so 1000 becomes 03 E8. The braces make a string of
    // exactly these two characters.
    std::string payload{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    payload.append(reason);
    return payload;
}

struct Decoded {
    Kind kind;
    std::string payload;
    std::uint16_t closeCode = 0;
};

std::vector<Decoded> drain(ClientFrameDecoder& decoder)
{
    std::vector<Decoded> out;
    // Takes out everything the bytes so far allow. Each payload is copied into a string before
    // next() is called again, so the results do not depend on the decoder's buffer.
    for (ClientFrame next = decoder.next(); next.kind != Kind::NeedMore; next = decoder.next()) {
        out.push_back({next.kind, std::string(next.payload), next.closeCode});
        if (next.kind == Kind::Violation)
            break;
    }
    return out;
}

// Fed whole, and one byte at a time: the messages are the same either way.
std::vector<Decoded> decode(const std::string& stream, bool byteByByte)
{
    ClientFrameDecoder decoder(Limit);
    if (!byteByByte) {
        decoder.append(stream);
        return drain(decoder);
    }
    std::vector<Decoded> out;
    for (char byte : stream) {
        decoder.append(std::string_view(&byte, 1));
        // Draining after each byte also goes on after a violation. The expected lists hold just
        // one, so the decoder must stay silent while the rest of the broken stream arrives.
        for (auto& decoded : drain(decoder))
            out.push_back(std::move(decoded));
    }
    return out;
}

// The name becomes the test's suffix, so it must be unique within its table and made of letters
// and digits.
struct StreamCase {
    const char* name;
    std::string stream;
    std::vector<Decoded> expected;
};

class ClientFrameDecoderStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(ClientFrameDecoderStreams, yieldTheirMessagesHoweverTheBytesArrive)
{
    const StreamCase& c = GetParam();
    for (bool byteByByte : {false, true}) {
        SCOPED_TRACE(byteByByte ? "byte by byte" : "at once");
        auto decoded = decode(c.stream, byteByByte);
        // Stops on a count mismatch, because the loop below indexes both lists together.
        ASSERT_EQ(decoded.size(), c.expected.size());
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            EXPECT_EQ(decoded[i].kind, c.expected[i].kind) << "message " << i;
            EXPECT_EQ(decoded[i].payload, c.expected[i].payload) << "message " << i;
            EXPECT_EQ(decoded[i].closeCode, c.expected[i].closeCode) << "message " << i;
        }
    }
}

const std::string Medium(300, 'm');

// A ping between fragments comes out before the text it interrupts, as that text is complete only
// with its last fragment. A close without a payload is reported as 1005, and a message of exactly
// 1000 bytes still passes.
INSTANTIATE_TEST_SUITE_P(
    Valid, ClientFrameDecoderStreams,
    ::testing::Values(
        StreamCase{"twoTexts", frame(1, R"({"op":"ping"})") + frame(1, "second"),
                   {{Kind::Text, R"({"op":"ping"})"}, {Kind::Text, "second"}}},
        StreamCase{"emptyText", frame(1, ""), {{Kind::Text, ""}}},
        StreamCase{"sixteenBitLength", frame(1, Medium), {{Kind::Text, Medium}}},
        StreamCase{"fragmentsWithAPingBetween",
                   frame(1, "hel", false) + frame(9, "p") + frame(0, "lo ", false) + frame(0, "world"),
                   {{Kind::Ping, "p"}, {Kind::Text, "hello world"}}},
        StreamCase{"binaryAndPong", frame(2, "\x01\x02") + frame(10, "x"), {{Kind::Binary, "\x01\x02"}, {Kind::Pong, "x"}}},
        StreamCase{"closeWithReason", frame(8, closePayload(1000, "bye")), {{Kind::Close, "bye", 1000}}},
        StreamCase{"closeWithoutCode", frame(8, ""), {{Kind::Close, "", 1005}}},
        StreamCase{"exactlyTheLimit", frame(1, std::string(Limit, 'a')), {{Kind::Text, std::string(Limit, 'a')}}}),
    [](const auto& test) { return std::string(test.param.name); });

// The size limit applies to the whole message: two fragments of 600 bytes each fit, but their sum
// of 1200 does not. Size violations close with 1009, the others here with 1002. Code 1005 is
// refused when a client sends it, though the decoder itself reports it for an empty close.
INSTANTIATE_TEST_SUITE_P(
    Violations, ClientFrameDecoderStreams,
    ::testing::Values(
        StreamCase{"unmasked", frame(1, "x", true, false), {{Kind::Violation, "a client frame is not masked", 1002}}},
        StreamCase{"reservedBits", std::string("\xC1\x80", 2) + std::string(4, '\0'),
                   {{Kind::Violation, "a frame uses reserved bits", 1002}}},
        StreamCase{"unknownOpcode", frame(3, "x"), {{Kind::Violation, "a frame has an unknown opcode", 1002}}},
        StreamCase{"longPing", frame(9, std::string(126, 'p')),
                   {{Kind::Violation, "a control frame is fragmented or longer than 125 bytes", 1002}}},
        StreamCase{"fragmentedPing", frame(9, "p", false),
                   {{Kind::Violation, "a control frame is fragmented or longer than 125 bytes", 1002}}},
        StreamCase{"orphanContinuation", frame(0, "x"),
                   {{Kind::Violation, "a continuation frame continues nothing", 1002}}},
        StreamCase{"messageInsideAMessage", frame(1, "a", false) + frame(1, "b"),
                   {{Kind::Violation, "a new message starts inside a fragmented one", 1002}}},
        StreamCase{"longerThanTheLimit", frame(1, std::string(Limit + 1, 'a')),
                   {{Kind::Violation, "a message exceeds the size limit", 1009}}},
        StreamCase{"fragmentsPastTheLimit", frame(1, std::string(600, 'a'), false) + frame(0, std::string(600, 'b')),
                   {{Kind::Violation, "a message exceeds the size limit", 1009}}},
        StreamCase{"lengthNotShortest", frame(1, "short", true, true, 2),
                   {{Kind::Violation, "a frame length is not in its shortest form", 1002}}},
        StreamCase{"oneByteClose", frame(8, "x"), {{Kind::Violation, "a close frame has a one-byte payload", 1002}}},
        StreamCase{"reservedCloseCode", frame(8, closePayload(1005)),
                   {{Kind::Violation, "a close frame has an invalid status code", 1002}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ClientFrameDecoder, refusesAHugeLengthFromTheHeaderAloneAndDecodesNothingAfter)
{
    ClientFrameDecoder decoder(Limit);
    // A header announcing 2^40 bytes; not one of them has come.
    std::string header = "\x81\xFF";
    // Writes the eight length bytes, high byte first: 00 00 01 00 00 00 00 00. Neither the mask
    // key nor any payload follows, so the verdict must come from these ten bytes.
    for (int shift = 56; shift >= 0; shift -= 8)
        header.push_back(static_cast<char>((std::uint64_t{1} << 40 >> shift) & 0xFF));
    decoder.append(header);
    ClientFrame first = decoder.next();
    EXPECT_EQ(first.kind, Kind::Violation);
    EXPECT_EQ(first.closeCode, ClientFrameDecoder::TooBig);
    decoder.append(frame(1, "after"));
    EXPECT_EQ(decoder.next().kind, Kind::NeedMore) << "a broken stream yields nothing more";
}

TEST(ClientFrameDecoder, aTopBitInTheLengthIsAViolation)
{
    ClientFrameDecoder decoder(Limit);
    // The explicit size of 10 keeps the zero bytes, at the first of which a plain literal would
    // end. The length is also far above the limit, yet the expected code is ProtocolError, so the
    // top bit has to be checked before the size.
    decoder.append(std::string("\x81\xFF\x80\0\0\0\0\0\0\0", 10));
    ClientFrame decoded = decoder.next();
    EXPECT_EQ(decoded.kind, Kind::Violation);
    EXPECT_EQ(decoded.closeCode, ClientFrameDecoder::ProtocolError);
}

TEST(ClientFrameDecoder, keepsWhatFollowsAMessageForTheNextRead)
{
    ClientFrameDecoder decoder(Limit);
    std::string stream = frame(1, "one") + frame(1, "two");
    // Each frame is 9 bytes: 2 of header, 4 of key and 3 of payload. Holding back 2 of the 18
    // leaves the second frame with its header, its key and one payload byte.
    decoder.append(stream.substr(0, stream.size() - 2));
    EXPECT_EQ(decoder.next().payload, "one");
    EXPECT_EQ(decoder.next().kind, Kind::NeedMore);
    EXPECT_GT(decoder.buffered(), 0u);
    // Written through prepare/commit, as a socket read does.
    std::string rest = stream.substr(stream.size() - 2);
    // prepare offers room for up to 64 bytes, and commit tells how many were really written, here
    // 2.
    std::copy(rest.begin(), rest.end(), decoder.prepare(64));
    decoder.commit(rest.size());
    EXPECT_EQ(decoder.next().payload, "two");
    EXPECT_EQ(decoder.buffered(), 0u);
}

} // namespace
