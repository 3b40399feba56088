/*
 * Loads the answers' texts once, at construction, and then serves them by id. The constructor
 * throws on a gap, so a lookup of an id in message::All finds its text.
 */
#include "server/account/core/Messages.h"

#include "server/account/core/MessageIds.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace punto::account {

Messages::Messages(const Content& content)
{
    nlohmann::json file = content.json("messages.json");
    if (!file.is_object())
        throw std::runtime_error("messages.json must hold one object of texts by id");
    for (const auto& [id, texts] : file.items()) {
        // value() gives a null JSON when a language is absent, and null is not a string, so a
        // missing text and one of the wrong type fail alike.
        if (!texts.is_object() || !texts.value("en", nlohmann::json()).is_string()
            || !texts.value("kr", nlohmann::json()).is_string())
            throw std::runtime_error("messages.json: \"" + id + "\" needs the texts \"en\" and \"kr\"");
        messages_[id] = {texts["en"].get<std::string>(), texts["kr"].get<std::string>()};
    }
    // Ids in the file that are not in the list are kept and do no harm; only the reverse stops the
    // start.
    for (std::string_view id : message::All)
        if (!messages_.count(id))
            throw std::runtime_error("messages.json has no text \"" + std::string(id) + "\"");
}

const Message& Messages::operator[](std::string_view id) const
{
    auto found = messages_.find(id);
    if (found != messages_.end())
        return found->second;
    // An unknown id is logged and answered with an empty Message, so the request still completes.
    spdlog::error("account service: no text for the answer \"{}\"", id);
    return missing_;
}

} // namespace punto::account
