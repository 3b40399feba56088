// Web RPC forwarding against a stand-in for the account web service: what is posted,
// what the server vouches for, the sign-in mark, and the answers pushed without a
// request (a sign-in elsewhere, an operator's notice) in the texts the formatter writes.
#include "tests/realtime/support/TestClient.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <mutex>
#include <stdexcept>
#include <thread>

using namespace realtime;
using namespace realtime::testing;
using namespace std::chrono_literals;

namespace {

const std::string SharedSecret = "test-shared-secret-0123456789";
const std::string OperatorToken = "test-operator-token-0123456789";

std::string hmacHex(const std::string& key, const std::string& message)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
    std::string hex;
    char byte[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", digest[i]);
        hex += byte;
    }
    return hex;
}

// Plays the account web service: it checks the server's signature on every call and
// marks a successful sign-in ("getuserprofile" with the password "right").
class AccountServiceFixture {
public:
    struct Call {
        std::string name;
        std::string body;
        std::string user;
        bool signatureValid = false;
    };

    AccountServiceFixture()
    {
        server_.Post(R"(/rpc/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
            std::string name = request.matches[1];
            std::string requestId = request.get_header_value("X-Realtime-Request-Id");
            std::string user = request.get_header_value("X-Realtime-User");
            std::string signature = request.get_header_value("X-Realtime-Signature");
            bool valid = signature ==
                         hmacHex(SharedSecret, "vouch\n" + requestId + "\n" + name + "\n" + user + "\n" + request.body);
            {
                std::lock_guard lock(mutex_);
                calls_.push_back({name, request.body, user, valid});
            }
            Json envelope = Json::parse(request.body, nullptr, false);
            Json data = envelope.is_object() ? envelope.value("Data", Json::object()) : Json::object();
            if (name == "getuserprofile") {
                bool right = data.value("Password", "") == "right";
                std::string userId = data.value("UserId", "");
                if (right) {
                    response.set_header("X-Realtime-Signed-In", userId);
                    response.set_header("X-Realtime-Signed-In-Signature",
                                        hmacHex(SharedSecret, "signed-in\n" + requestId + "\n" + userId));
                }
                response.set_content(Json{{"Method", name}, {"Status", right}, {"Data", {{"UserId", userId}}}}.dump(),
                                     "application/json");
            } else if (name == "forgemark") {
                response.set_header("X-Realtime-Signed-In", "mallory");
                response.set_header("X-Realtime-Signed-In-Signature", std::string(64, 'a'));
                response.set_content(R"({"Method":"forgemark","Status":true})", "application/json");
            } else if (name == "whoami") {
                response.set_content(Json{{"user", user}, {"verified", valid}}.dump(), "application/json");
            } else if (name == "broken") {
                response.status = 500;
                response.set_content(R"({"Method":"broken","Status":false})", "application/json");
            } else {
                response.set_content(Json{{"Method", name}, {"Status", true}, {"Data", data}}.dump(), "application/json");
            }
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~AccountServiceFixture() { stop(); }

    void stop()
    {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/rpc"; }

    std::vector<Call> calls()
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    std::optional<Call> lastCall(const std::string& name)
    {
        std::lock_guard lock(mutex_);
        for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
            if (it->name == name)
                return *it;
        return std::nullopt;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Call> calls_;
};

std::string envelope(const std::string& method, const Json& data)
{
    return Json{{"Method", method}, {"ActionCode", 0}, {"Data", data}}.dump();
}

// Pushed answers as a game might write them; what the clients receive must be exactly this.
class NoticeAnswers : public PushedAnswerFormatter {
public:
    PushedAnswer signedInElsewhere() const override { return {"signedOut", R"({"why":"elsewhere"})"}; }
    PushedAnswer maintenance(const Json& notice) const override
    {
        if (!notice.contains("text") || !notice["text"].is_string())
            throw std::invalid_argument("a notice needs a \"text\"");
        return {"notice", Json{{"text", notice["text"]}}.dump()};
    }
};

class WebRpcForwarderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RealtimeServerSettings settings = loopbackSettings();
        settings.answers = std::make_shared<NoticeAnswers>();
        settings.webRpcBaseUrl = account.baseUrl();
        // The account service answers at once; the server must not give up on it under load.
        settings.webRpcTimeout = punto::testing::WaitLimit;
        settings.secrets.sharedSecret = SharedSecret;
        settings.secrets.operatorToken = OperatorToken;
        settings.adminPort = 0;
        server = startServer(settings);
    }
    void TearDown() override { server->stop(); }

    // Sends one web RPC and waits for its answer.
    WebRpcAnswer call(TestClient& client, const std::string& name, const Json& data)
    {
        std::size_t before = client.answers.size();
        EXPECT_TRUE(client.client.webRpc(name, envelope(name, data)));
        EXPECT_TRUE(pumpUntil({&client}, [&] {
            for (std::size_t i = before; i < client.answers.size(); ++i)
                if (client.answers[i].name == name)
                    return true;
            return false;
        }));
        for (std::size_t i = before; i < client.answers.size(); ++i)
            if (client.answers[i].name == name)
                return client.answers[i];
        return {};
    }

    std::string whoami(TestClient& client)
    {
        WebRpcAnswer answer = call(client, "whoami", Json{{"UserId", "claimed-in-body"}});
        Json seen = Json::parse(answer.answerText().value_or("{}"));
        EXPECT_TRUE(seen.value("verified", false)) << "the account service must be able to verify the server";
        return seen.value("user", "?");
    }

    void signIn(TestClient& client, const std::string& user)
    {
        WebRpcAnswer answer = call(client, "getuserprofile", Json{{"UserId", user}, {"Password", "right"}});
        ASSERT_EQ(answer.returnCode, ErrorCode::Ok);
    }

    AccountServiceFixture account;
    std::unique_ptr<RealtimeServer> server;
};

TEST_F(WebRpcForwarderTest, PostsTheBodyAndReturnsTheAnswerUnderKeyZero)
{
    TestClient client;
    connect(client, server->port());
    std::string body = envelope("getlobbytables", Json{{"Game", "Rooki"}, {"UserId", nullptr}});
    ASSERT_TRUE(client.client.webRpc("getlobbytables", body));
    ASSERT_TRUE(pumpUntil({&client}, [&] { return !client.answers.empty(); }));

    auto posted = account.lastCall("getlobbytables");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->body, body) << "the body must reach the account service unchanged";
    const WebRpcAnswer& answer = client.answers.front();
    EXPECT_EQ(answer.name, "getlobbytables");
    EXPECT_EQ(answer.returnCode, ErrorCode::Ok);
    ASSERT_TRUE(answer.answerText());
    EXPECT_EQ(Json::parse(*answer.answerText()),
              Json::parse(R"({"Method":"getlobbytables","Status":true,"Data":{"Game":"Rooki","UserId":null}})"));
}

TEST_F(WebRpcForwarderTest, VouchesOnlyForTheUserOfASuccessfulSignIn)
{
    TestClient client;
    connect(client, server->port());
    EXPECT_EQ(whoami(client), "") << "a UserId in the body proves nothing";

    WebRpcAnswer refused = call(client, "getuserprofile", Json{{"UserId", "alice"}, {"Password", "wrong"}});
    EXPECT_EQ(Json::parse(*refused.answerText())["Status"], false);
    EXPECT_EQ(whoami(client), "");

    // The sign-in and the call after it are sent together: calls of one connection
    // run in order, so the second one is already vouched for.
    ASSERT_TRUE(client.client.webRpc("getuserprofile", envelope("getuserprofile", Json{{"UserId", "alice"}, {"Password", "right"}})));
    ASSERT_TRUE(client.client.webRpc("whoami", envelope("whoami", Json::object())));
    ASSERT_TRUE(pumpUntil({&client}, [&] { return client.answers.size() == 5u; }));
    const WebRpcAnswer& signInAnswer = client.answers[3];
    EXPECT_EQ(signInAnswer.name, "getuserprofile");
    EXPECT_EQ(signInAnswer.answerText()->find("Signed-In"), std::string::npos) << "the mark stops at the server";
    EXPECT_EQ(signInAnswer.parameters.size(), 1u);
    EXPECT_EQ(Json::parse(*client.answers[4].answerText())["user"], "alice");
}

TEST_F(WebRpcForwarderTest, AMarkThatDoesNotVerifyIsIgnored)
{
    TestClient client;
    connect(client, server->port());
    call(client, "forgemark", Json::object());
    EXPECT_EQ(whoami(client), "");
}

TEST_F(WebRpcForwarderTest, ASecondSignInLogsTheFirstConnectionOut)
{
    TestClient first, second;
    connect(first, server->port());
    connect(second, server->port());
    signIn(first, "alice");
    signIn(second, "alice");

    ASSERT_TRUE(pumpUntil({&first, &second}, [&] {
        for (const auto& answer : first.answers)
            if (answer.name == "signedOut")
                return true;
        return false;
    }));
    WebRpcAnswer logout;
    for (const auto& answer : first.answers)
        if (answer.name == "signedOut")
            logout = answer;
    ASSERT_TRUE(logout.answerText());
    EXPECT_EQ(*logout.answerText(), R"({"why":"elsewhere"})");
    for (const auto& answer : second.answers)
        EXPECT_NE(answer.name, "signedOut");

    EXPECT_EQ(whoami(first), "") << "the logged-out connection is no longer vouched for";
    EXPECT_EQ(whoami(second), "alice");
}

TEST_F(WebRpcForwarderTest, TheOperatorsMaintenanceNoticeReachesEveryConnection)
{
    TestClient signedIn, anonymous;
    connect(signedIn, server->port());
    connect(anonymous, server->port());
    signIn(signedIn, "bob");

    httplib::Client admin("127.0.0.1", server->adminPort());
    Json notice{{"text", "Back at 10:00"}};
    auto refused = admin.Post("/admin/maintenance", {{"Authorization", "Bearer wrong-token-wrong-token"}},
                              notice.dump(), "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    // Bodies that are no notice: not JSON, not an object, or one the formatter refuses.
    for (const std::string body : {"not json", R"(["text"])", R"({"title":"no text"})"}) {
        auto bad = admin.Post("/admin/maintenance", {{"Authorization", "Bearer " + OperatorToken}}, body,
                              "application/json");
        ASSERT_TRUE(bad);
        EXPECT_EQ(bad->status, 400) << body;
    }
    auto unexplained = admin.Post("/admin/maintenance", {{"Authorization", "Bearer " + OperatorToken}},
                                  R"({"title":"no text"})", "application/json");
    ASSERT_TRUE(unexplained);
    EXPECT_NE(unexplained->body.find("a notice needs a"), std::string::npos) << "the formatter's reason is given";
    auto accepted = admin.Post("/admin/maintenance", {{"Authorization", "Bearer " + OperatorToken}}, notice.dump(),
                               "application/json");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 202);

    auto maintenanceOf = [](const TestClient& client) -> std::optional<Json> {
        for (const auto& answer : client.answers)
            if (answer.name == "notice")
                return Json::parse(*answer.answerText());
        return std::nullopt;
    };
    ASSERT_TRUE(pumpUntil({&signedIn, &anonymous}, [&] { return maintenanceOf(signedIn) && maintenanceOf(anonymous); }));
    EXPECT_EQ(*maintenanceOf(anonymous), (Json{{"text", "Back at 10:00"}}));
    std::size_t noticesBefore = 0;
    for (const auto& answer : signedIn.answers)
        noticesBefore += answer.name == "notice";
    EXPECT_EQ(noticesBefore, 1u) << "the refused announcements must not have reached anyone";
}

TEST_F(WebRpcForwarderTest, FailuresComeBackAsReturnCodes)
{
    TestClient client;
    connect(client, server->port());
    WebRpcAnswer broken = call(client, "broken", Json::object());
    EXPECT_EQ(broken.returnCode, ErrorCode::WebRpcFailed);
    EXPECT_NE(broken.message.find("500"), std::string::npos);

    account.stop();
    WebRpcAnswer unreachable = call(client, "getuserdata", Json::object());
    EXPECT_EQ(unreachable.returnCode, ErrorCode::WebRpcFailed);
    EXPECT_FALSE(unreachable.answerText()) << "no answer text when the service did not answer";
}

TEST(WebRpcWithoutAccountService, IsRefusedAsNotConfigured)
{
    auto server = startServer();
    TestClient client;
    connect(client, server->port());
    ASSERT_TRUE(client.client.webRpc("getuserdata", "{}"));
    ASSERT_TRUE(pumpUntil({&client}, [&] { return !client.answers.empty(); }));
    EXPECT_EQ(client.answers.front().returnCode, ErrorCode::WebRpcNotConfigured);
    server->stop();
}

} // namespace
