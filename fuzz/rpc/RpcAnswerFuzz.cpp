// Feeds any text to the web RPC answer decoder, in both languages, and writes back what it
// read, as the channel does when it logs and passes payloads on. Anything thrown escapes and
// ends the run, as it would end the frame loop.
#include "client/net/rpcdecode/RpcAnswer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

namespace {

// Writing the payload back reaches every member that the reader filled in.
void writeBack(const punto::RpcAnswer& answer)
{
    std::visit(
        [](const auto& payload) {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (!std::is_same_v<T, std::monostate>)
                (void)punto::toRpcJsonText(payload);
        },
        answer.payload);
    (void)punto::toRpcJsonText(answer.envelope);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view language : { std::string_view("English"), std::string_view("Korean") }) {
        punto::RpcAnswer answer = punto::RpcAnswer::decode(text, language);
        if (answer.kind == punto::RpcAnswer::Kind::Known && answer.rpc.empty())
            __builtin_trap();
        writeBack(answer);
    }
    return 0;
}
