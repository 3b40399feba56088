#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace punto::account {

// What a handler answers: success or refusal, the text to show (a message id, see
// MessageIds.h) and the payload. A refusal is an answer, never an HTTP error: the client
// shows its message.
struct RpcAnswer {
    bool status = false;
    std::string_view messageId;
    nlohmann::ordered_json data; // null when there is no payload
    // Set by a successful sign-in: the connection is signed in as this account from now on.
    std::string signedInUser;

    static RpcAnswer success(std::string_view messageId, nlohmann::ordered_json data = nullptr)
    {
        return {true, messageId, std::move(data), {}};
    }
    static RpcAnswer refusal(std::string_view messageId, nlohmann::ordered_json data = nullptr)
    {
        return {false, messageId, std::move(data), {}};
    }
};

// Thrown by a handler (or the helpers it calls) to answer with a refusal at once.
class Refusal : public std::exception {
public:
    explicit Refusal(std::string_view messageId, std::string detail = {})
        : messageId_(messageId), detail_(std::move(detail)) { }
    std::string_view messageId() const { return messageId_; }
    // What went wrong, for the log; never shown to the player.
    const std::string& detail() const { return detail_; }
    const char* what() const noexcept override { return detail_.c_str(); }

private:
    std::string_view messageId_;
    std::string detail_;
};

} // namespace punto::account
