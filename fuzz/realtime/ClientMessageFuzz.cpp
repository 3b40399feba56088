// A frame from an untrusted client, as the server decodes it: it must end in a message or a
// ProtocolError, never in a crash, a sanitizer report or any other exception. What the server
// then writes from it (the message again, an event relayed to others) must be writable too, and
// a decoded message must read back as itself. A raiseEvent read without a tree must be exactly
// what the tree reads.
#include "realtime/protocol/ClientMessages.h"
#include "realtime/protocol/ErrorCode.h"
#include "realtime/protocol/RaiseEventScanner.h"
#include "realtime/protocol/ServerMessages.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

void relayAsTheServerWould(const realtime::protocol::ClientMessage& message)
{
    using namespace realtime::protocol;
    if (const auto* event = std::get_if<RaiseEvent>(&message)) {
        volatile std::size_t length = serialize(ServerMessage{EventNotice{event->code, event->content, 1}}).size();
        (void)length;
    }
    if (const auto* call = std::get_if<RemoteCall>(&message)) {
        volatile std::size_t length =
            serialize(ServerMessage{RemoteCallNotice{1, call->viewId, call->method, call->args}}).size();
        (void)length;
    }
}

// The quick reading of a raiseEvent takes only what the tree takes, and reads it the same.
void compareWithTheTree(std::string_view text)
{
    using namespace realtime::protocol;
    std::optional<ClientEnvelope> quick;
    try {
        quick = scanRaiseEvent(text);
    } catch (const std::exception& error) {
        fail("reading a raiseEvent without a tree threw", error.what());
    }
    if (!quick)
        return;
    std::string quickText = serialize(quick->message, quick->id);
    try {
        auto tree = parseClientMessageTree(text);
        if (serialize(tree.message, tree.id) != quickText)
            fail("a raiseEvent read without a tree differs from the tree's", quickText);
    } catch (const realtime::ProtocolError& error) {
        fail("a raiseEvent read without a tree is refused by the tree", error.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    compareWithTheTree(text);
    realtime::protocol::ClientEnvelope envelope;
    try {
        envelope = realtime::protocol::parseClientMessage(text);
    } catch (const realtime::ProtocolError&) {
        return 0;
    } catch (const std::exception& error) {
        fail("the decoder threw something other than a ProtocolError", error.what());
    }
    try {
        relayAsTheServerWould(envelope.message);
        std::string again = realtime::protocol::serialize(envelope.message, envelope.id);
        auto reread = realtime::protocol::parseClientMessage(again);
        if (realtime::protocol::serialize(reread.message, reread.id) != again)
            fail("a decoded message does not read back as itself", again);
    } catch (const std::exception& error) {
        fail("writing a decoded message failed", error.what());
    }
    return 0;
}
