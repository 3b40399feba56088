#pragma once

#include "server/account/core/Content.h"

#include <map>
#include <string>
#include <string_view>

namespace punto::account {

// One text of an answer in the two languages the game shows.
struct Message {
    std::string english;
    std::string korean;
};

// The answers' texts (content/messages.json).
class Messages {
public:
    // Throws std::runtime_error when the file lacks a text of message::All in either language.
    explicit Messages(const Content& content);

    const Message& operator[](std::string_view id) const;

private:
    std::map<std::string, Message, std::less<>> messages_;
    Message missing_;
};

} // namespace punto::account
