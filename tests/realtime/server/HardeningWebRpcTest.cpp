// Web RPCs against a broken account service: answers that are not UTF-8, answers far
// larger than the server relays, answers that grow past the send queue once escaped, and
// a sign-in mark naming a user that is not UTF-8. Each costs its own call only: the
// server stays up, the client's connection stays open and its next call works.
#include "realtime/server/WebRpcForwarder.h"
#include "tests/realtime/support/TestClient.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>
#include <string>
#include <thread>

using namespace realtime;
using namespace realtime::testing;

namespace {

const std::string SharedSecret = "hardening-shared-secret-0123456789";
constexpr std::size_t MiB = 1 << 20;
const std::string Replacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

std::string everyByteValue()
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    return bytes;
}

// An account service gone wrong. Each rpc name picks one way of answering badly; "echo"
// answers well, to show that the connection still works afterwards.
class BrokenAccountService {
public:
    BrokenAccountService()
    {
        server_.Post(R"(/rpc/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
            std::string name = request.matches[1];
            if (name == "latin1") {
                response.set_content("{\"Method\":\"latin1\",\"Name\":\"Jos\xe9\"}", "application/json; charset=iso-8859-1");
            } else if (name == "proxyerror") {
                response.status = 502;
                response.set_content("<html><body>Passerelle erron\xe9" "e</body></html>", "text/html; charset=iso-8859-1");
            } else if (name == "allbytes") {
                response.set_content(everyByteValue(), "application/octet-stream");
            } else if (name == "huge") {
                response.set_content(std::string(20 * MiB, 'x'), "application/json");
            } else if (name == "hugechunked") {
                streamHuge(response);
            } else if (name == "controlbytes") {
                // Under the read limit, but six times longer once escaped for the client.
                response.set_content(std::string(3 * MiB, '\x01'), "application/octet-stream");
            } else if (name == "badmark") {
                std::string requestId = request.get_header_value("X-Realtime-Request-Id");
                std::string user = "jos\xe9";
                response.set_header("X-Realtime-Signed-In", user);
                response.set_header("X-Realtime-Signed-In-Signature",
                                    signedInSignature(SharedSecret, requestId, user));
                response.set_content(R"({"Method":"badmark","Status":true})", "application/json");
            } else if (name == "whoami") {
                Json seen{{"user", request.get_header_value("X-Realtime-User")}};
                response.set_content(seen.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
            } else {
                response.set_content(R"({"Method":"echo","Status":true})", "application/json");
            }
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }

    ~BrokenAccountService()
    {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/rpc"; }

    // Set once the streamed answer has ended, either way.
    bool streamEnded() const { return streamEnded_; }
    bool streamSentInFull() const { return streamSentInFull_; }

private:
    // 20 MiB without a length up front: only a bound applied while reading stops it.
    void streamHuge(httplib::Response& response)
    {
        response.set_chunked_content_provider(
            "application/json",
            [chunk = std::string(64 * 1024, 'y'), sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                if (sent >= 20 * MiB) {
                    sink.done();
                    return true;
                }
                sent += chunk.size();
                return sink.write(chunk.data(), chunk.size());
            },
            [this](bool success) {
                streamSentInFull_ = success;
                streamEnded_ = true;
            });
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> streamEnded_{false};
    std::atomic<bool> streamSentInFull_{false};
};

class HardeningWebRpcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RealtimeServerSettings settings = loopbackSettings();
        settings.webRpcBaseUrl = account.baseUrl();
        settings.webRpcTimeout = punto::testing::WaitLimit;
        settings.secrets.sharedSecret = SharedSecret;
        server = startServer(settings);
        connect(client, server->port());
    }
    void TearDown() override { server->stop(); }

    // Sends one web RPC and waits for its answer, or for the connection to drop.
    std::optional<WebRpcAnswer> call(const std::string& name)
    {
        std::size_t before = client.answers.size();
        EXPECT_TRUE(client.client.webRpc(name, R"({"Method":")" + name + R"("})"));
        auto answered = [&]() -> const WebRpcAnswer* {
            for (std::size_t i = before; i < client.answers.size(); ++i)
                if (client.answers[i].name == name)
                    return &client.answers[i];
            return nullptr;
        };
        pumpUntil({&client}, [&] { return answered() || !client.disconnects.empty(); });
        if (const WebRpcAnswer* answer = answered())
            return *answer;
        return std::nullopt;
    }

    // The failed call cost nothing else: same connection, and the next call is answered.
    void expectStillServed()
    {
        EXPECT_TRUE(client.disconnects.empty()) << "the client's connection was closed";
        auto next = call("echo");
        ASSERT_TRUE(next) << "the call after the broken one got no answer";
        EXPECT_EQ(next->returnCode, ErrorCode::Ok);
        EXPECT_EQ(next->answerText(), R"({"Method":"echo","Status":true})");
        EXPECT_EQ(server->connectionCount(), 1u);
    }

    BrokenAccountService account;
    std::unique_ptr<RealtimeServer> server;
    TestClient client;
};

struct BrokenAnswer {
    const char* rpc;
    ErrorCode returnCode;
    // Checks what the client got; the message for a failure, the text for a relayed body.
    std::function<void(const WebRpcAnswer&)> check;
};

void PrintTo(const BrokenAnswer& answer, std::ostream* out)
{
    *out << answer.rpc;
}

class BrokenAnswerTest : public HardeningWebRpcTest, public ::testing::WithParamInterface<BrokenAnswer> {};

TEST_P(BrokenAnswerTest, CostsTheCallOnlyAndTheConnectionGoesOn)
{
    const BrokenAnswer& broken = GetParam();
    auto answer = call(broken.rpc);
    ASSERT_TRUE(answer) << "no answer came; the connection dropped: " << client.disconnects.size();
    EXPECT_EQ(answer->returnCode, broken.returnCode) << answer->message;
    broken.check(*answer);
    expectStillServed();
}

INSTANTIATE_TEST_SUITE_P(
    AccountService, BrokenAnswerTest,
    ::testing::Values(
        // Not UTF-8: relayed, with the stray byte replaced, so a JSON answer still parses.
        BrokenAnswer{"latin1", ErrorCode::Ok,
                     [](const WebRpcAnswer& answer) {
                         ASSERT_TRUE(answer.answerText());
                         Json text = Json::parse(*answer.answerText());
                         EXPECT_EQ(text["Name"], "Jos" + Replacement);
                     }},
        BrokenAnswer{"proxyerror", ErrorCode::WebRpcFailed,
                     [](const WebRpcAnswer& answer) {
                         EXPECT_NE(answer.message.find("502"), std::string::npos) << answer.message;
                         EXPECT_EQ(answer.answerText(), "<html><body>Passerelle erron" + Replacement + "e</body></html>");
                     }},
        // Every byte value: ASCII goes through as it is (control bytes included), every
        // byte above 0x7f stands alone and becomes U+FFFD.
        BrokenAnswer{"allbytes", ErrorCode::Ok,
                     [](const WebRpcAnswer& answer) {
                         std::optional<std::string> relayed = answer.answerText();
                         ASSERT_TRUE(relayed);
                         const std::string& text = *relayed;
                         std::string ascii = everyByteValue().substr(0, 128);
                         ASSERT_GE(text.size(), ascii.size() + Replacement.size());
                         EXPECT_EQ(text.substr(0, 128), ascii);
                         std::string rest = text.substr(128);
                         EXPECT_EQ(rest.size() % Replacement.size(), 0u);
                         for (std::size_t i = 0; i + Replacement.size() <= rest.size(); i += Replacement.size())
                             ASSERT_EQ(rest.substr(i, Replacement.size()), Replacement) << "at byte " << 128 + i;
                     }},
        BrokenAnswer{"huge", ErrorCode::WebRpcFailed,
                     [](const WebRpcAnswer& answer) {
                         EXPECT_NE(answer.message.find("larger than"), std::string::npos) << answer.message;
                         EXPECT_FALSE(answer.answerText());
                     }},
        BrokenAnswer{"controlbytes", ErrorCode::WebRpcFailed,
                     [](const WebRpcAnswer& answer) {
                         EXPECT_NE(answer.message.find("too large"), std::string::npos) << answer.message;
                         EXPECT_FALSE(answer.answerText());
                     }}),
    [](const ::testing::TestParamInfo<BrokenAnswer>& param) { return std::string(param.param.rpc); });

TEST_F(HardeningWebRpcTest, AHugeAnswerWithoutALengthIsCutOffWhileItIsRead)
{
    auto answer = call("hugechunked");
    ASSERT_TRUE(answer) << "no answer came; the connection dropped";
    EXPECT_EQ(answer->returnCode, ErrorCode::WebRpcFailed);
    EXPECT_NE(answer->message.find("larger than"), std::string::npos) << answer->message;
    ASSERT_TRUE(pumpUntil({&client}, [&] { return account.streamEnded(); }));
    EXPECT_FALSE(account.streamSentInFull()) << "the server read all 20 MiB before refusing them";
    expectStillServed();
}

TEST_F(HardeningWebRpcTest, ASignInMarkForAUserThatIsNotUtf8IsIgnored)
{
    auto marked = call("badmark");
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->returnCode, ErrorCode::Ok);
    auto seen = call("whoami");
    ASSERT_TRUE(seen && seen->answerText());
    EXPECT_EQ(Json::parse(*seen->answerText())["user"], "") << "the server vouched for a user that is not UTF-8";
    expectStillServed();
}

// The forwarder alone: whatever throws on a worker thread costs that call, which is still
// answered as failed, and the connection's next call runs.
enum class Thrower { UserLookup, Completion };

class WorkerThreadTest : public ::testing::TestWithParam<Thrower> {};

TEST_P(WorkerThreadTest, AThrowCostsTheCallOnly)
{
    BrokenAccountService service;
    WebRpcSettings settings;
    settings.baseUrl = service.baseUrl();
    settings.sharedSecret = SharedSecret; // so that the user is looked up
    settings.threads = 1;
    WebRpcForwarder forwarder(settings);

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<WebRpcForwarder::Answer> answers;
    bool thrown = false;
    WebRpcForwarder::Request broken{"c1", [] { return std::string(); }, "echo", "{}"};
    if (GetParam() == Thrower::UserLookup)
        broken.user = []() -> std::string { throw std::runtime_error("no user today"); };
    ASSERT_TRUE(forwarder.submit(broken, [&](WebRpcForwarder::Answer answer) {
        std::lock_guard lock(mutex);
        if (GetParam() == Thrower::Completion && !thrown) {
            thrown = true;
            throw std::runtime_error("the answer cannot be handled");
        }
        answers.push_back(std::move(answer));
        changed.notify_all();
    }));
    ASSERT_TRUE(forwarder.submit({"c1", nullptr, "echo", "{}"}, [&](WebRpcForwarder::Answer answer) {
        std::lock_guard lock(mutex);
        answers.push_back(std::move(answer));
        changed.notify_all();
    }));

    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, punto::testing::WaitLimit, [&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[0].httpStatus, 0) << "the broken call must be answered as failed";
    EXPECT_FALSE(answers[0].error.empty());
    EXPECT_EQ(answers[1].httpStatus, 200) << answers[1].error;
    EXPECT_EQ(answers[1].body, R"({"Method":"echo","Status":true})");
}

INSTANTIATE_TEST_SUITE_P(WebRpcForwarder, WorkerThreadTest,
                         ::testing::Values(Thrower::UserLookup, Thrower::Completion),
                         [](const ::testing::TestParamInfo<Thrower>& param) {
                             return param.param == Thrower::UserLookup ? "UserLookup" : "Completion";
                         });

} // namespace
