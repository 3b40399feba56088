#include "realtime/server/EventNoticeText.h"

namespace realtime {

std::string eventNoticeText(std::uint8_t code, const Json& content, int sender)
{
    // The keys in the order of the JSON object protocol::serialize dumps (by name). Text
    // that is not UTF-8 becomes U+FFFD there as here.
    std::string body = content.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
    std::string text;
    text.reserve(body.size() + 48);
    text += R"({"code":)";
    text += std::to_string(static_cast<int>(code));
    text += R"(,"content":)";
    text += body;
    text += R"(,"op":"event","sender":)";
    text += std::to_string(sender);
    text += '}';
    return text;
}

} // namespace realtime
