#pragma once

// The whole path of the game's account calls on loopback: the game's own web RPC channel in a
// headless scene, the real realtime server forwarding (and vouching for) its calls, and the
// real account service on a database in the test's folder. The test reads each answer as the
// channel logged it.
#include "tests/client/net/rpc/NetTestStack.h"
#include "tests/server/account/support/AccountTestBed.h"

#include "client/foundation/StoredSettings.h"
#include "server/account/core/ChipLedger.h"
#include "server/account/core/Messages.h"
#include "server/account/service/AccountService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace punto::account_live {

using Envelope = nlohmann::json;

// Whether the realtime server signs what it forwards with the secret it shares with the
// account service.
enum class Vouching { Signed, Unsigned };
// What an answer's Status should say.
enum class Outcome { Granted, Refused };

class LiveStack : public net_test::NetTestBase {
protected:
    void TearDown() override
    {
        // The client first, then the realtime server, then the account service behind it.
        scene.reset();
        if (server)
            server->stop();
        accounts.reset();
        NetTestBase::TearDown();
    }

    void startStack(Vouching vouching = Vouching::Signed)
    {
        startAccountService();
        realtime::CustomPlugin::registerPlugin();
        realtime::RealtimeServerSettings settings;
        settings.transport.bindAddress = "127.0.0.1";
        settings.transport.port = 0;
        settings.transport.threads = 2;
        settings.webRpcBaseUrl = "http://127.0.0.1:" + std::to_string(accountPort) + "/rpc";
        settings.answers = std::make_shared<punto::stack::GameAnswers>();
        if (vouching == Vouching::Signed)
            settings.secrets.sharedSecret = accountSettings.sharedSecret;
        server = std::make_unique<realtime::RealtimeServer>(settings);
        server->start();
        startClient(folder);
    }

    // The account service on the test's data directory, on the port it had before when it ran
    // already (the realtime server keeps calling that address).
    void startAccountService()
    {
        accountSettings = account::testing::testSettings(folder / "account-data");
        std::filesystem::create_directories(accountSettings.dataDirectory);
        if (accountPort != 0)
            accountSettings.port = accountPort;
        accounts = std::make_unique<account::AccountService>(accountSettings, clock);
        accountPort = accounts->start();
    }

    void restartAccountService()
    {
        accounts.reset();
        startAccountService();
    }

    // A new run of the game on a new connection. The settings folder holds the client's
    // stored texts, its device id among them: another folder is another device.
    void startClient(const std::filesystem::path& settingsFolder)
    {
        scene.reset();
        scene = std::make_unique<engine::Scene>();
        std::filesystem::create_directories(settingsFolder);
        engine::Settings::configure(settingsFolder);
        createServices();
        auto& service = manager->service();
        auto forward = service.onWebRpcResponse;
        service.onWebRpcResponse = [this, forward](const realtime::WebRpcAnswer& answer) {
            if (answer.returnCode != realtime::ErrorCode::Ok)
                failedCalls.push_back(answer.name);
            forward(answer);
        };
        connect();
    }

    std::string storedUser() { return StoredSettings::read(StoredSettings::UserId); }
    void storeUser(const std::string& user) { StoredSettings::write(StoredSettings::UserId, user); }

    // Makes the request and waits for the answer the channel logs for that RPC; null when
    // none came.
    Envelope ask(const std::function<void()>& request, std::string_view rpcName)
    {
        request();
        Envelope found;
        bool arrived = runUntil([&] {
            auto lines = capture->startingWith("Res:");
            for (; seenAnswers_ < lines.size(); ++seenAnswers_) {
                Envelope answer = Envelope::parse(lines[seenAnswers_].substr(4), nullptr, false);
                if (answer.is_object() && answer.value("Method", "") == rpcName) {
                    found = std::move(answer);
                    ++seenAnswers_;
                    return true;
                }
            }
            return false;
        });
        if (!arrived)
            ADD_FAILURE() << "no answer to " << rpcName;
        return found;
    }

    // Waits for the next answer text the channel logs, whatever it is.
    std::optional<std::string> nextAnswerText()
    {
        std::optional<std::string> text;
        runUntil([&] {
            auto lines = capture->startingWith("Res:");
            if (seenAnswers_ >= lines.size())
                return false;
            text = lines[seenAnswers_++].substr(4);
            return true;
        });
        return text;
    }

    // Checks the answer's status and its text, in English and in Korean, against the message
    // it should carry; answers its Data.
    Envelope expectAnswer(const Envelope& answer, std::string_view messageId, Outcome outcome)
    {
        if (!answer.is_object()) {
            ADD_FAILURE() << "expected an answer with " << messageId;
            return nullptr;
        }
        const account::Message& text = messages[messageId];
        EXPECT_EQ(answer.value("Status", outcome != Outcome::Granted), outcome == Outcome::Granted) << answer.dump();
        EXPECT_EQ(answer.value("Message", ""), text.english) << "expected " << messageId << ": " << answer.dump();
        EXPECT_EQ(answer.value("KorMessage", ""), text.korean) << "expected " << messageId << ": " << answer.dump();
        return answer.value("Data", Envelope());
    }

    Envelope granted(const std::function<void()>& request, std::string_view rpcName, std::string_view messageId)
    {
        return expectAnswer(ask(request, rpcName), messageId, Outcome::Granted);
    }

    // A new account made by the game's registration, signed in on the current connection.
    std::string registerPlayer(const std::string& userName, const std::string& password)
    {
        Register form;
        form.RegistrationType = "UserId";
        form.UserName = userName;
        form.NickName = userName + "-nick";
        form.Password = password;
        form.MobileNo = "0101234567";
        Envelope profile = granted([&] { rpc->registerUser(form); }, "createuserprofile", "registered");
        return profile.is_object() ? profile.value("UserId", "") : std::string();
    }

    // The sign-in screen's request: a password sign-in, which binds this device.
    void requestSignIn(const std::string& userName, const std::string& password)
    {
        Register form;
        form.RegistrationType = "Login";
        form.UserName = userName;
        form.Password = password;
        rpc->registerUser(form);
    }

    Envelope signIn(const std::string& userName, const std::string& password)
    {
        return ask([&] { requestSignIn(userName, password); }, "createuserprofile");
    }

    // One answer of the database, read in a transaction of its own.
    std::int64_t count(std::string_view sql, const std::string& parameter = "")
    {
        return accounts->context().database.transaction([&](account::SqlSession& session) {
            auto& statement = session.prepare(sql);
            if (!parameter.empty())
                statement.bind(1, parameter);
            statement.step();
            return statement.integer(0);
        });
    }

    std::vector<account::ChipLedger::Mismatch> audit()
    {
        return accounts->context().database.transaction([&](account::SqlSession& session) {
            return account::ChipLedger(session, clock).audit();
        });
    }

    account::testing::ManualClock clock;
    account::Messages messages { account::Content::builtIn() };
    account::AccountSettings accountSettings;
    std::uint16_t accountPort = 0;
    std::unique_ptr<account::AccountService> accounts;
    // The RPC names whose calls the realtime server reported as failed to the client.
    std::vector<std::string> failedCalls;

private:
    // The profile answers store the user only when a screen listens, as the sign-in screen
    // does.
    engine::Subscription signInScreen_ { RpcController::OnRegisterEventer,
        [](const std::optional<Profile>&, const RpcResponseModel&) { } };
    std::size_t seenAnswers_ = 0;
};

} // namespace punto::account_live
