#pragma once

// Web RPCs as a game client sends them through the realtime service, and how their
// answers are read.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace bench {

using Json = nlohmann::json;

inline std::string webRpcRequest(std::uint32_t id, const std::string& name, const Json& parameters)
{
    return Json{{"op", "webRpc"}, {"id", id}, {"name", name}, {"parameters", parameters}}.dump();
}

enum class RegistrationType { NewAccount, PasswordSignIn };

// A createuserprofile envelope: a new account, or a password sign-in of an existing one.
inline Json registrationEnvelope(RegistrationType type, const std::string& userName, const std::string& nickName,
                                 const std::string& deviceId)
{
    Json data{{"RegistrationType", type == RegistrationType::NewAccount ? "UserId" : "Login"},
              {"UserName", userName},
              {"NickName", nickName},
              {"Password", "secret1"},
              {"MobileNo", "0101234567"},
              {"DeviceId", deviceId},
              {"DeviceType", "Handheld"},
              {"DeviceToken", ""},
              {"ProfilePic", nullptr},
              {"FacebookId", nullptr},
              {"Email", nullptr},
              {"AfflicationCode", ""}};
    return Json{{"Method", "createuserprofile"}, {"ActionCode", 0}, {"Data", std::move(data)}};
}

inline Json userDataEnvelope(const Json& userId, const std::string& deviceId)
{
    Json data{{"UserId", userId}, {"DeviceId", deviceId}, {"DeviceType", "Handheld"}, {"DeviceToken", "Handheld"}};
    return Json{{"Method", "getuserdata"}, {"ActionCode", 0}, {"Data", std::move(data)}};
}

// One message from the realtime service, read as the answer to the web RPC `id`.
struct WebRpcAnswer {
    enum class Kind {
        Other,     // not that answer (a notice, an answer to something else)
        Succeeded, // the account service answered with Status true
        Failed,    // the call failed on the way, or the service refused it
    };
    Kind kind = Kind::Other;
    Json data;           // the envelope's Data when it succeeded
    std::string problem; // why it failed

    static WebRpcAnswer read(const std::string& text, std::uint32_t id)
    {
        WebRpcAnswer answer;
        Json message = Json::parse(text, nullptr, false);
        if (!message.is_object())
            return failed("the realtime service sent something that is not a JSON object");
        auto op = message.find("op");
        auto answeredId = message.find("id");
        if (op == message.end() || answeredId == message.end() || !answeredId->is_number_unsigned() ||
            answeredId->get<std::uint32_t>() != id)
            return answer;
        if (*op == "error")
            return failed("realtime error: " + message.dump());
        if (*op != "webRpcResponse")
            return answer;
        if (message["returnCode"] != 0)
            return failed("returnCode " + message["returnCode"].dump() + ": " + textOf(message, "message"));
        const Json& parameters = message["parameters"];
        if (!parameters.is_object() || !parameters.contains("0") || !parameters["0"].is_string())
            return failed("no answer text under parameters[\"0\"]");
        Json envelope = Json::parse(parameters["0"].get<std::string>(), nullptr, false);
        if (!envelope.is_object())
            return failed("the account service's answer is not a JSON object");
        if (envelope["Status"] != true)
            return failed("Status " + envelope["Status"].dump() + ": " + textOf(envelope, "Message"));
        answer.kind = Kind::Succeeded;
        answer.data = envelope.value("Data", Json());
        return answer;
    }

private:
    static std::string textOf(const Json& object, const char* key)
    {
        auto found = object.find(key);
        return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
    }

    static WebRpcAnswer failed(std::string problem)
    {
        WebRpcAnswer answer;
        answer.kind = Kind::Failed;
        answer.problem = std::move(problem);
        return answer;
    }
};

} // namespace bench
