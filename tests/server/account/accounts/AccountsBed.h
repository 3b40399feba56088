#pragma once

// The account RPCs on a fresh database, and the bodies the client sends them.
#include "server/account/accounts/AccountRpcs.h"
#include "server/account/core/MessageIds.h"
#include "tests/server/account/support/AccountTestBed.h"

#include <nlohmann/json.hpp>

#include <string>

namespace punto::account::testing {

// The Register record as the client writes it: every member present, null when unset.
inline nlohmann::json registerBody(const std::string& type)
{
    nlohmann::json body = nlohmann::json::object();
    for (const char* member : {"RegistrationType", "ProfilePic", "UserName", "NickName", "Password", "FacebookId",
                               "Email", "DeviceId", "DeviceToken", "DeviceType", "MobileNo", "AfflicationCode"})
        body[member] = nullptr;
    body["RegistrationType"] = type;
    return body;
}

inline nlohmann::json newAccount(const std::string& userName, const std::string& password,
                                 const std::string& deviceId = "device-0001")
{
    nlohmann::json body = registerBody("UserId");
    body["UserName"] = userName;
    body["NickName"] = "Nick " + userName;
    body["MobileNo"] = "0101234567";
    body["Password"] = password;
    body["AfflicationCode"] = "";
    body["DeviceId"] = deviceId;
    body["DeviceToken"] = "";
    body["DeviceType"] = "Handheld";
    return body;
}

inline nlohmann::json login(const std::string& userName, const std::string& password,
                            const std::string& deviceId = "device-0001")
{
    nlohmann::json body = registerBody("Login");
    body["UserName"] = userName;
    body["Password"] = password;
    body["DeviceId"] = deviceId;
    body["DeviceToken"] = "";
    body["DeviceType"] = "Handheld";
    return body;
}

// The four keys of "getuserprofile" and "getuserdata".
inline nlohmann::json deviceBody(const nlohmann::json& userId, const std::string& deviceId)
{
    return {{"UserId", userId}, {"DeviceId", deviceId}, {"DeviceType", "Handheld"}, {"DeviceToken", "Handheld"}};
}

class AccountsBed : public AccountTestBed {
public:
    AccountsBed()
    {
        runSeeds({recoverySeed(content)});
        addAccountRpcs(*router, *context);
    }

    // Registers and answers the new user id; fails the test when the registration is refused.
    std::string registered(const std::string& userName, const std::string& password,
                           const std::string& deviceId = "device-0001")
    {
        nlohmann::json answer = call("createuserprofile", "", newAccount(userName, password, deviceId));
        EXPECT_TRUE(answer["Status"].get<bool>()) << answer.dump();
        return answer["Data"]["UserId"].is_string() ? answer["Data"]["UserId"].get<std::string>() : std::string();
    }
};

// The answer's text id, found back from its English text.
inline std::string messageOf(const Messages& messages, const nlohmann::json& answer)
{
    for (std::string_view id : message::All)
        if (messages[id].english == answer["Message"])
            return std::string(id);
    return "(unknown message " + answer["Message"].dump() + ")";
}

} // namespace punto::account::testing
