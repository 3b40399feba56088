// The service's HTTP face on loopback: only calls the realtime service signed are answered, the
// sign-in mark verifies, malformed envelopes and oversized bodies get answers the client can
// show, and the two GET answers keep the shapes the client reads.
#include "server/account/http/AccountHttpServer.h"

#include "realtime/server/WebRpcForwarder.h"
#include "server/account/core/MessageIds.h"
#include "server/account/notices/ServiceNotices.h"
#include "tests/server/account/support/AccountTestBed.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace punto::account {
namespace {

using testing::AccountTestBed;
namespace headers = realtime::webrpc_headers;

// Runs an AccountHttpServer on loopback and talks to it with a plain HTTP client, so the tests see
// statuses, headers and bodies as they cross the wire. SetUp gives the router two small handlers
// and points the GET routes at the notices object; post then plays the realtime service by signing
// a call before sending it. Settings, page texts and handlers are in place before the server
// starts, and the client comes last because it needs the port.
class AccountHttpServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Small on purpose: the envelope test sends 5,000 filler characters, which must go over
        // this limit.
        bed.settings.maxBodyBytes = 4096;
        bed.runSeeds({ServiceNotices::pagesSeed(bed.content)});
        // Echoes what the handler was given, so a test can tell the vouched user from the data in
        // the body.
        bed.router->add("whoami", [](const RpcCall& call) {
            return RpcAnswer::success(message::ProfileRead, {{"user", call.vouchedUser}, {"data", call.data}});
        });
        // Names a signed-in user although the call may come with none, which is what makes the
        // server add the sign-in mark.
        bed.router->add("signin", [](const RpcCall&) {
            RpcAnswer answer = RpcAnswer::success(message::SignedIn);
            answer.signedInUser = "P42";
            return answer;
        });
        AccountHttpServer::Routes routes;
        routes.rpcs = bed.router.get();
        routes.maintenanceNotice = [this] { return HttpReply {200, notices.maintenanceAnswer()}; };
        routes.page = [this](const std::string& page, const std::string& language) {
            // An empty answer means an unknown page and becomes a 404.
            auto answer = notices.pageAnswer(page, language);
            return answer ? HttpReply {200, *answer} : HttpReply {404, "{}"};
        };
        server = std::make_unique<AccountHttpServer>(bed.settings, std::move(routes));
        port = server->start();
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
    }

    // Signs the secret, id, name, user and body just as they are sent, so a wrong secret is the
    // one thing that spoils the call. The id is fixed so that a test can work out the signature
    // expected in the answer.
    httplib::Result post(const std::string& name, const std::string& body, const std::string& user,
                         const std::string& secret)
    {
        std::string id = "0123456789abcdef0123456789abcdef";
        httplib::Headers sent {{headers::RequestId, id},
                               {headers::User, user},
                               {headers::UserSignature, realtime::vouchSignature(secret, id, name, user, body)}};
        return client->Post(("/rpc/" + name).c_str(), sent, body, "application/json");
    }
    httplib::Result post(const std::string& name, const std::string& body, const std::string& user = "P7")
    {
        return post(name, body, user, bed.settings.sharedSecret);
    }

    // The result must hold a response, since it is dereferenced unchecked; a body that is not JSON
    // throws.
    static nlohmann::json bodyOf(const httplib::Result& result) { return nlohmann::json::parse(result->body); }

    // Declared first so that it is destroyed last: the server holds a raw pointer to its router,
    // and the notices refer to its database.
    AccountTestBed bed;
    ServiceNotices notices {*bed.database, bed.settings};
    std::unique_ptr<AccountHttpServer> server;
    std::uint16_t port = 0;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(AccountHttpServerTest, aSignedCallReachesItsHandlerWithTheVouchedUser)
{
    auto result = post("whoami", R"({"Method":"whoami","ActionCode":0,"Data":{"UserId":"P7"}})");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    nlohmann::json answer = bodyOf(result);
    EXPECT_EQ(answer["Method"], "whoami");
    EXPECT_EQ(answer["Status"], true);
    EXPECT_EQ(answer["Data"]["user"], "P7");
    EXPECT_EQ(answer["Data"]["data"]["UserId"], "P7");
    EXPECT_EQ(answer["Message"], bed.messages[message::ProfileRead].english);
    EXPECT_EQ(answer["KorMessage"], bed.messages[message::ProfileRead].korean);
    // The whoami handler sets no signedInUser, so no mark may appear.
    EXPECT_FALSE(result->has_header(headers::SignedIn));
}

TEST_F(AccountHttpServerTest, unsignedOrBadlySignedCallsAreNotAnswered)
{
    const std::string body = R"({"Method":"whoami","ActionCode":0,"Data":{}})";
    // The envelope is well formed, so only the signature can cause the 401.
    auto wrongSecret = post("whoami", body, "P7", "another-secret-entirely-0123456789");
    ASSERT_TRUE(wrongSecret);
    EXPECT_EQ(wrongSecret->status, 401);

    auto unsignedCall = client->Post("/rpc/whoami", {{headers::User, "P7"}}, body, "application/json");
    ASSERT_TRUE(unsignedCall);
    EXPECT_EQ(unsignedCall->status, 401);

    // The signature covers the user: claiming another one breaks it.
    std::string id = "0123456789abcdef0123456789abcdef";
    httplib::Headers swapped {{headers::RequestId, id},
                              {headers::User, "P8"},
                              {headers::UserSignature, realtime::vouchSignature(bed.settings.sharedSecret, id, "whoami", "P7", body)}};
    auto claimed = client->Post("/rpc/whoami", swapped, body, "application/json");
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->status, 401);
}

TEST_F(AccountHttpServerTest, aSignInAnswerCarriesAMarkTheRealtimeServiceCanVerify)
{
    // The empty user stands for a connection on which nobody has signed in yet.
    auto result = post("signin", R"({"Method":"signin","ActionCode":0,"Data":{}})", "");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->get_header_value(headers::SignedIn), "P42");
    // The mark is bound to the request id as well as the user, so it is recomputed with the id
    // that post sends.
    EXPECT_EQ(result->get_header_value(headers::SignedInSignature),
              realtime::signedInSignature(bed.settings.sharedSecret, "0123456789abcdef0123456789abcdef", "P42"));
}

TEST_F(AccountHttpServerTest, badEnvelopesGetRefusalsTheClientCanShow)
{
    struct Case {
        std::string name;
        std::string body;
        std::string_view message;
    };
    // The third case has a Method that is not text, the fourth one that disagrees with the path.
    // The fifth is well formed but has no handler, and the last is over 4,096 bytes.
    const std::vector<Case> cases {
        {"whoami", "not json", message::MalformedRequest},
        {"whoami", "[1,2]", message::MalformedRequest},
        {"whoami", R"({"Method":7,"Data":{}})", message::MalformedRequest},
        {"whoami", R"({"Method":"signin","Data":{}})", message::MalformedRequest},
        {"nosuchcall", R"({"Method":"nosuchcall","Data":{}})", message::UnknownRpc},
        {"whoami", R"({"Method":"whoami","Data":")" + std::string(5000, 'x') + "\"}", message::TooLarge},
    };
    for (const Case& c : cases) {
        // Cuts the trace short, or the oversized body would fill the failure output.
        SCOPED_TRACE(c.body.substr(0, 40));
        auto result = post(c.name, c.body);
        ASSERT_TRUE(result);
        // These calls are properly signed, so the refusal travels inside an envelope with status
        // 200, unlike the bare 401 of a bad signature.
        EXPECT_EQ(result->status, 200);
        nlohmann::json answer = bodyOf(result);
        EXPECT_EQ(answer["Status"], false);
        // The name comes from the path: "not json" has no Method to read, and the fourth case
        // names another call.
        EXPECT_EQ(answer["Method"], c.name);
        EXPECT_EQ(answer["Message"], bed.messages[c.message].english);
    }
}

TEST_F(AccountHttpServerTest, theMaintenanceNoticeHasAStartDateOnlyWhileAnnounced)
{
    auto quiet = client->Get("/api/servermaintenance");
    ASSERT_TRUE(quiet);
    nlohmann::json data = bodyOf(quiet)["data"];
    EXPECT_FALSE(data.contains("startDate"));
    EXPECT_EQ(data["androidVersion"], bed.settings.androidVersion);
    EXPECT_EQ(data["iosVersion"], bed.settings.iosVersion);

    notices.announce({"Update", "Back at noon", "정오에 돌아옵니다", "", "2026-03-02 12:00"});
    data = bodyOf(client->Get("/api/servermaintenance"))["data"];
    ASSERT_TRUE(data.contains("startDate"));
    // The key is there even with an empty text, so its presence, not its value, tells that
    // maintenance is announced.
    EXPECT_EQ(data["startDate"], "");
    EXPECT_EQ(data["msg"], "Back at noon");

    notices.clearMaintenance();
    EXPECT_FALSE(bodyOf(client->Get("/api/servermaintenance"))["data"].contains("startDate"));
}

TEST_F(AccountHttpServerTest, everyPageAnswersInBothLanguagesAtTheAddressesTheClientBuilds)
{
    for (std::string page : {"AboutUs", "gamerules", "faqs", "privacypolicy"}) {
        SCOPED_TRACE(page);
        auto english = client->Get(("/api/getcmspage?pagename=" + page).c_str());
        // The doubled "&&" leaves an empty parameter before ln=kr, and the language must still be
        // read. Without ln the answer is English.
        auto korean = client->Get(("/api/getcmspage?pagename=" + page + "&&ln=kr").c_str());
        ASSERT_TRUE(english);
        ASSERT_TRUE(korean);
        EXPECT_EQ(english->status, 200);
        EXPECT_EQ(korean->status, 200);
        nlohmann::json en = bodyOf(english);
        nlohmann::json kr = bodyOf(korean);
        EXPECT_EQ(en["status"], true);
        EXPECT_EQ(en["data"], std::string(bed.content.text("pages/" + page + ".en.txt")));
        EXPECT_EQ(kr["data"], std::string(bed.content.text("pages/" + page + ".kr.txt")));
    }
    auto unknown = client->Get("/api/getcmspage?pagename=nothing");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

} // namespace
} // namespace punto::account
