// Game event decoding under libFuzzer: the first byte is the event code, the rest the body.
// Every code, any body: decoding must end in a record or an error, never in a crash, a
// sanitizer report or an exception.
#include "client/foundation/RecordJson.h"
#include "client/net/decode/GameEventDecoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace {

// What the router does next with a record: the log and the table read it, and requests write
// records back, so each decoded record is also written out again.
void use(const punto::Result<punto::GameEventBody>& decoded)
{
    if (!decoded) {
        volatile std::size_t length = decoded.error().size();
        (void)length;
        return;
    }
    std::visit(
        [](const auto& record) {
            using Record = std::decay_t<decltype(record)>;
            if constexpr (!std::is_same_v<Record, std::monostate>) {
                volatile std::size_t length = punto::toJsonText(record, punto::JsonStyle::everyMember()).size();
                (void)length;
            }
        },
        decoded.value());
}

void decodeAllWays(std::uint8_t code, std::string_view body)
{
    // The body as the text the plugin sends.
    use(punto::GameEventDecoder::decodeText(code, body));
    nlohmann::json text = std::string(body);
    use(punto::GameEventDecoder::decode(code, text));
    // The body as a content that is some other JSON value.
    nlohmann::json parsed = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (!parsed.is_discarded()) {
        use(punto::GameEventDecoder::decode(code, parsed));
        volatile std::size_t length = punto::GameEventDecoder::contentText(parsed).size();
        (void)length;
    }
    volatile bool named = punto::GameEventDecoder::eventName(code).has_value();
    (void)named;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        decodeAllWays(data[0], body);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "an exception escaped game event decoding: %s\n", error.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "an exception escaped game event decoding\n");
        std::abort();
    }
    return 0;
}
