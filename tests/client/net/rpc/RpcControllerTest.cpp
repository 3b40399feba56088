// RpcController against the real realtime server, which forwards every web RPC to a scripted
// stand-in for the account web service, in a headless scene stepped frame by frame.
#include "client/net/RpcController.h"

#include "client/foundation/StoredSettings.h"
#include "client/net/Rpc.h"
#include "tests/client/net/rpc/NetTestStack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace punto {
namespace {

using namespace net_test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Leaves each test with a running server and created services but no connection. Tests call
// connect() themselves, which lets one of them make requests before it.
class RpcControllerTest : public NetTestBase {
protected:
    void SetUp() override
    {
        NetTestBase::SetUp();
        // Request bodies carry this id as their UserId. It is also the value that the sign-in
        // tests expect to find unchanged when an answer must not be stored.
        StoredSettings::write(StoredSettings::UserId, "u-7");
        startServer();
        createServices();
    }

    // Reads the setting back from the store, so a test sees what was really kept there.
    std::string storedUser() { return StoredSettings::read(StoredSettings::UserId); }

    // The request text as the web service receives it: the envelope around the body.
    static std::string requestText(std::string_view name, std::string_view dataText)
    {
        // Written out as text, not built as Json, because the tests compare whole strings: the
        // order of members and the explicit nulls are part of what is checked.
        return R"({"Method":")" + std::string(name) + R"(","ActionCode":0,"Data":)" + std::string(dataText) + "}";
    }

    // Steps frames until the web service has received that many calls since the test began. It
    // counts requests, not answers: a test that needs the controller to have handled an answer
    // must wait on answersArrived or on an event. The condition is "at least", so an extra call
    // does not stall the wait, and exact counts are checked separately.
    bool callsArrived(std::size_t count)
    {
        return runUntil([&] { return accountService->callCount() >= count; });
    }
};

// ---- Requests --------------------------------------------------------------------------------

TEST_F(RpcControllerTest, sendsEveryRequestWithItsNameAndBody)
{
    connect();
    const std::string id = device.uniqueIdentifier();
    const std::string type = device.deviceType();
    // The shared body of the three requests that identify the device. DeviceToken repeats the
    // device type here, while registerUser sends it empty.
    const std::string deviceBody = R"({"UserId":"u-7","DeviceId":")" + id + R"(","DeviceType":")" + type
        + R"(","DeviceToken":")" + type + R"("})";

    // Only three members are set. The expected body shows the device members filled in by the
    // controller and the rest sent as null, not left out.
    Register signIn;
    signIn.RegistrationType = "Login";
    signIn.UserName = "kim";
    signIn.Password = "pw";
    WithdrawlRequestModel withdrawal;
    withdrawal.Amount = "5000";
    // A foreign id on purpose: the expected body has u-7, so the controller must replace whatever
    // user the caller put in the model.
    withdrawal.UserId = "someone-else";
    withdrawal.AccountHolderName = "Kim";
    withdrawal.BankName = "KB";
    withdrawal.Account = "0042";
    withdrawal.Mobile = "010";
    withdrawal.WithdrawlPassword = "wp";
    WithdrawlRequestModel deposit = withdrawal;
    // A deposit uses the same model without the password. The member still goes out, as null.
    deposit.WithdrawlPassword.reset();
    LevelArrive level;
    level.UserId = "u-7";
    level.Level = "3";
    level.LevelBonus = "1000";
    level.LevelId = "L-3";
    level.PreviousLevel = "2";
    level.CurrentLevel = "3";
    // updateProfile sends the object as given, so the members are added in the order in which the
    // expected text lists them.
    Json profileEdit = Json::object();
    profileEdit["NickName"] = "Neo";
    profileEdit["UserId"] = "u-7";
    profileEdit["ProfilePic"] = "Avatar/3";
    profileEdit["AHName"] = "Kim";
    profileEdit["BankName"] = "KB";
    profileEdit["ACNo"] = "0042";

    // The requests are kept as closures over the locals above and run later in the loop, so those
    // models must stay unchanged until then.
    struct Case {
        std::function<void()> request;
        std::string_view name;
        std::string data;
    };
    // Two names appear in pairs or with odd bodies that are easy to "tidy" wrongly: autoLogin and
    // getProfile send the same request, and forgotPassword and getLobbyTables send a null UserId
    // even though a user is stored.
    const std::vector<Case> cases {
        { [&] { rpc->autoLogin(); }, Rpc::getuserprofile, deviceBody },
        { [&] { rpc->getProfile(); }, Rpc::getuserprofile, deviceBody },
        { [&] { rpc->getUserData(); }, Rpc::getuserdata, deviceBody },
        { [&] { rpc->registerUser(signIn); }, Rpc::createuserprofile,
            R"({"RegistrationType":"Login","ProfilePic":null,"UserName":"kim","NickName":null,"Password":"pw",)"
            R"("FacebookId":null,"Email":null,"DeviceId":")" + id + R"(","DeviceToken":"","DeviceType":")" + type
                + R"(","MobileNo":null,"AfflicationCode":null})" },
        { [&] { rpc->updateProfile(profileEdit); }, Rpc::updateuserprofile,
            R"({"NickName":"Neo","UserId":"u-7","ProfilePic":"Avatar/3","AHName":"Kim","BankName":"KB","ACNo":"0042"})" },
        { [&] { rpc->forgotPassword("01012345678"); }, Rpc::forgetpassword, R"({"MobileNo":"01012345678","UserId":null})" },
        { [&] { rpc->getLobbyTables("Master"); }, Rpc::getlobbytables, R"({"Game":"Master","UserId":null})" },
        { [&] { rpc->getTableInfo("T-3"); }, Rpc::gettableinfo, R"({"TableId":"T-3","UserId":"u-7"})" },
        { [&] { rpc->getMessages(); }, Rpc::getemails, R"({"ClubId":"0","UserId":"u-7"})" },
        { [&] { rpc->readMessages("E-1"); }, Rpc::reademail, R"({"EmailId":"E-1","UserId":"u-7"})" },
        { [&] { rpc->deleteMessages("E-2"); }, Rpc::deleteemail, R"({"EmailId":"E-2","UserId":"u-7"})" },
        { [&] { rpc->withdrawlRequestMessages(withdrawal); }, Rpc::createwithdrawlinformation,
            R"({"Amount":"5000","UserId":"u-7","AccountHolderName":"Kim","BankName":"KB","Account":"0042",)"
            R"("Mobile":"010","WithdrawlPassword":"wp"})" },
        { [&] { rpc->depositRequest(deposit); }, Rpc::createdepositinformation,
            R"({"Amount":"5000","UserId":"u-7","AccountHolderName":"Kim","BankName":"KB","Account":"0042",)"
            R"("Mobile":"010","WithdrawlPassword":null})" },
        { [&] { rpc->getDailyMission(); }, Rpc::getdailymission, R"({"RewardId":null,"UserId":"u-7"})" },
        { [&] { rpc->claimReward("R-5"); }, Rpc::collectloginreward, R"({"RewardId":"R-5","UserId":"u-7"})" },
        { [&] { rpc->getStorageList(); }, Rpc::getstoragelist, R"({"UserId":"u-7"})" },
        { [&] { rpc->getHistoryList(); }, Rpc::getcareerdata, R"({"UserId":"u-7"})" },
        { [&] { rpc->claimStorage("S-1"); }, Rpc::recievestorage, R"({"UserId":"u-7","StorageId":"S-1"})" },
        { [&] { rpc->removeStorage("S-2"); }, Rpc::removestorage, R"({"UserId":"u-7","StorageId":"S-2"})" },
        { [&] { rpc->getShopList(); }, Rpc::getshoplist, R"({"UserId":"u-7"})" },
        { [&] { rpc->getUserLevel(); }, Rpc::getuserlevel, R"({"UserId":"u-7","LevelId":null})" },
        { [&] { rpc->getBankingInformation(); }, Rpc::getbankinginformation, R"({"UserId":"u-7"})" },
        { [&] { rpc->collectLevelBonus(level); }, Rpc::collectuserlevel,
            R"({"UserId":"u-7","Level":"3","LevelBonus":"1000","LevelId":"L-3","PreviousLevel":"2","CurrentLevel":"3"})" },
        { [&] { rpc->userCurrentTable(); }, Rpc::usercurrenttable, R"({"UserId":"u-7"})" },
        { [&] { rpc->getRankingList(); }, Rpc::getrankinglist, R"({"UserId":"u-7"})" },
    };

    // One at a time: the server takes at most 16 waiting web RPCs of a connection.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].request();
        // Waiting for each arrival also fixes the order, so that calls[i] below belongs to
        // cases[i]. The assertion stops the test at the first request that does not arrive, since
        // later indexes would no longer match.
        ASSERT_TRUE(callsArrived(i + 1)) << cases[i].name;
    }
    auto calls = accountService->calls();
    // The wait above accepts more calls than asked for; this is where a request sent twice would
    // show.
    ASSERT_EQ(calls.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(calls[i].name, cases[i].name);
        // Compares the exact text, so a renamed, reordered or omitted member fails even where the
        // JSON would mean the same.
        EXPECT_EQ(calls[i].body, requestText(cases[i].name, cases[i].data));
    }
}

TEST_F(RpcControllerTest, logsTheBodyWithoutPasswordsWhileTheSentBodyHasThem)
{
    connect();
    // member holds the secret value to look for in the sent body, not the name of a JSON member.
    struct Case {
        std::function<void()> request;
        std::string_view name;
        std::string_view member;
    };
    Register registration;
    registration.RegistrationType = "UserId";
    registration.UserName = "kim";
    // The three secrets share the stem "s3cret", so a single search of the log finds any of them.
    registration.Password = "s3cret-login";
    WithdrawlRequestModel withdrawal;
    withdrawal.Amount = "100";
    withdrawal.WithdrawlPassword = "s3cret-withdrawal";
    // The password sits one object down, to show that the log copy is cleaned at depth and not
    // only among the top members. Such an edit is free-form Json, so no model tells where a
    // password may be.
    Json edit { { "NickName", "Neo" }, { "Nested", { { "Password", "s3cret-nested" } } } };
    const std::vector<Case> cases {
        { [&] { rpc->registerUser(registration); }, Rpc::createuserprofile, "s3cret-login" },
        { [&] { rpc->withdrawlRequestMessages(withdrawal); }, Rpc::createwithdrawlinformation, "s3cret-withdrawal" },
        { [&] { rpc->updateProfile(edit); }, Rpc::updateuserprofile, "s3cret-nested" },
    };

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        cases[i].request();
        ASSERT_TRUE(callsArrived(i + 1));
        // Requests go out one at a time, so the last call is the one of this row.
        auto sent = accountService->calls().back();
        EXPECT_THAT(sent.body, HasSubstr(std::string(cases[i].member))) << "the web service gets the password";

        auto sendLines = capture->startingWith("Send WebRPC:");
        // The capture keeps the lines of earlier rows, so each request must add exactly one: after
        // the second there are two.
        ASSERT_EQ(sendLines.size(), i + 1);
        const std::string& logged = sendLines.back();
        // Shows that a body was logged at all. Without this, the checks for missing passwords
        // would also pass on an empty line.
        EXPECT_THAT(logged, HasSubstr("<color=aqua>RaiseEvent::{")) << logged;
        EXPECT_THAT(logged, HasSubstr("}:data::</color>")) << logged;
        EXPECT_THAT(logged, Not(HasSubstr("s3cret"))) << logged;
        // The member goes as well as its value. The search is case-sensitive and matches both
        // "Password" and "WithdrawlPassword".
        EXPECT_THAT(logged, Not(HasSubstr("Password"))) << logged;
    }
    // Each send also wrote its name on a line of its own; no line of the run has a password.
    auto lines = capture->lines();
    for (const auto& c : cases)
        EXPECT_THAT(lines, Contains(std::string(c.name)));
    // Looks through all captured lines, so a password written by some other log call during these
    // requests fails too.
    for (const auto& line : lines)
        EXPECT_THAT(line, Not(HasSubstr("s3cret")));
}

TEST_F(RpcControllerTest, sendsRequestsMadeWhileDisconnectedInTheOrderMade)
{
    // Three different names, so that the order of arrival can be read from the calls.
    rpc->getShopList();
    rpc->getStorageList();
    rpc->getRankingList();
    // Gives the requests frames in which they could wrongly go out; without it the zero below
    // would prove nothing.
    settle();
    EXPECT_EQ(accountService->callCount(), 0u) << "nothing goes out before the connection";

    connect();
    // No request is repeated after connecting, so these three arrivals can only be the ones held
    // back.
    ASSERT_TRUE(callsArrived(3));
    std::vector<std::string> names;
    for (auto& call : accountService->calls())
        names.push_back(call.name);
    // ElementsAre fixes both the order and the number: a request that was lost or sent twice fails
    // here.
    EXPECT_THAT(names, ElementsAre("getshoplist", "getstoragelist", "getrankinglist"));
}

// ---- Answers ---------------------------------------------------------------------------------

TEST_F(RpcControllerTest, takesAnswerNamesWrittenInCapitals)
{
    connect();
    Json emails = Json::array();
    emails.push_back({ { "EmailId", "E-1" }, { "EmailSubject", "Welcome" }, { "isRead", false } });
    emails.push_back({ { "EmailId", "E-2" }, { "EmailSubject", "Bonus" }, { "isRead", true } });
    // The script is looked up by the request's name, in lower case, while the answer's own Method
    // is in capitals. Only the second has to be matched by the controller.
    accountService->answer("getemails", answerText("GETEMAILS", true, emails));
    std::vector<std::vector<EmailModel>> received;
    // The events are static members of RpcController and outlive the test, so the subscription
    // must end with it. received is declared first and thus destroyed last, which keeps the
    // handler's reference valid for as long as it is subscribed.
    engine::Subscription listen(RpcController::OnEmailGetEventer,
        [&](const std::vector<EmailModel>& list) { received.push_back(list); });

    rpc->getMessages();
    ASSERT_TRUE(runUntil([&] { return !received.empty(); }));
    ASSERT_EQ(received.size(), 1u);
    ASSERT_EQ(received[0].size(), 2u);
    EXPECT_EQ(received[0][0].EmailId, "E-1");
    EXPECT_EQ(received[0][1].EmailSubject, "Bonus");
    EXPECT_TRUE(received[0][1].isRead);
}

TEST_F(RpcControllerTest, givesTheMessageOfTheCurrentLanguage)
{
    connect();
    // korMessage is Json and not text, so that a row can send a real null.
    struct Case {
        std::string_view language;
        Json korMessage;
        NullableText expected;
    };
    // The same three outcomes as in the decoding test, now with the language taken from the
    // localization service: a null Korean message arrives as no message, not as "Request sent".
    const std::vector<Case> cases {
        { "English", "신청 완료", "Request sent" },
        { "Korean", "신청 완료", "신청 완료" },
        { "Korean", nullptr, std::nullopt },
    };
    std::vector<RpcResponseModel> received;
    engine::Subscription listen(RpcController::OnWithdrawEventer,
        [&](const RpcResponseModel& envelope) { received.push_back(envelope); });

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].language) + " " + cases[i].korMessage.dump());
        // Set before the request, so the language is in place whenever the answer is decoded.
        ASSERT_TRUE(localization.setLanguage(cases[i].language));
        accountService->answer("createwithdrawlinformation",
            answerText("createwithdrawlinformation", true, nullptr, "Request sent", cases[i].korMessage));
        rpc->withdrawlRequestMessages(WithdrawlRequestModel {});
        // received grows over the whole loop, so row i waits for entry i + 1 and back() is its own
        // answer.
        ASSERT_TRUE(runUntil([&] { return received.size() == i + 1; }));
        EXPECT_EQ(received.back().Message, cases[i].expected);
        EXPECT_TRUE(received.back().Status);
    }
}

TEST_F(RpcControllerTest, remembersTheSignedInUserOnlyWhileAScreenListens)
{
    connect();
    // The DeviceId is deliberately not this device's, to show below that it is replaced before the
    // profile reaches a listener.
    Json profile { { "UserId", "u-42" }, { "NickName", "Lucky" }, { "Chips", 2500 }, { "DeviceId", "elsewhere" } };
    accountService->answer("getuserprofile", answerText("getuserprofile", true, profile));

    // First round, with no subscription. The same scripted answer serves both rounds, so the
    // listener is the only difference between them.
    rpc->getProfile();
    ASSERT_TRUE(answersArrived(1));
    // With nobody listening there is no event to wait for. The arrival is awaited instead, and a
    // few more frames give the controller time to store the user if it were going to.
    settle(5);
    EXPECT_EQ(storedUser(), "u-7") << "nobody listened: nothing is stored";

    std::vector<std::optional<Profile>> received;
    engine::Subscription listen(RpcController::OnRegisterEventer,
        [&](const std::optional<Profile>& data, const RpcResponseModel&) { received.push_back(data); });
    // Second round: the answer now has a listener, and the stored user changes from u-7 to u-42.
    rpc->getProfile();
    ASSERT_TRUE(runUntil([&] { return !received.empty(); }));
    ASSERT_TRUE(received[0].has_value());
    EXPECT_EQ(received[0]->UserId, "u-42");
    EXPECT_EQ(received[0]->Chips, 2500);
    EXPECT_EQ(received[0]->DeviceId, device.uniqueIdentifier()) << "the profile carries this device";
    EXPECT_EQ(storedUser(), "u-42");
}

TEST_F(RpcControllerTest, aRefusedProfileAnswerCarriesNoProfileAndStoresNothing)
{
    connect();
    // The refusal carries a readable profile with an id of its own. If the controller used the
    // data in spite of Status being false, u-99 would turn up in the event or in the store.
    accountService->answer("createuserprofile",
        answerText("createuserprofile", false, Json { { "UserId", "u-99" } }, "Wrong password"));
    std::vector<std::pair<std::optional<Profile>, RpcResponseModel>> received;
    engine::Subscription listen(RpcController::OnRegisterEventer,
        [&](const std::optional<Profile>& data, const RpcResponseModel& envelope) { received.emplace_back(data, envelope); });

    // An empty registration is enough, as the scripted answer depends on the request's name and
    // not on its body.
    rpc->registerUser(Register {});
    ASSERT_TRUE(runUntil([&] { return !received.empty(); }));
    EXPECT_FALSE(received[0].first.has_value());
    // The envelope is passed on even without a profile, so a listener can still show the reason.
    EXPECT_EQ(received[0].second.Message, "Wrong password");
    EXPECT_EQ(storedUser(), "u-7");
}

TEST_F(RpcControllerTest, anUpdatedProfileReachesTheRegistrationEventThenTheProfileUpdateEventAndARefusalOnlyTheLatter)
{
    connect();
    accountService->answer("updateuserprofile",
        answerText("updateuserprofile", true, Json { { "UserId", "u-7" }, { "NickName", "Neo" } }));
    // Both handlers write to one list, because two separate lists could not show which event came
    // first.
    std::vector<std::string> order;
    engine::Subscription registration(RpcController::OnRegisterEventer,
        [&](const std::optional<Profile>& data, const RpcResponseModel&) {
            // Tells three results apart: the nickname, "?" for a profile without one, and "none"
            // when no profile was passed.
            order.push_back("register:" + (data ? data->NickName.value_or("?") : "none"));
        });
    engine::Subscription update(RpcController::OnProfileUpdateEventer,
        [&](const std::optional<Profile>& data, const RpcResponseModel&) {
            order.push_back("update:" + (data ? data->NickName.value_or("?") : "none"));
        });

    rpc->updateProfile(Json { { "NickName", "Neo" } });
    ASSERT_TRUE(runUntil([&] { return order.size() >= 2; }));
    // Extra frames after the second entry, so that a third raise would be in the list before it is
    // compared.
    settle(5);
    EXPECT_THAT(order, ElementsAre("register:Neo", "update:Neo"));

    // A refused edit goes to the profile dialog only: as a sign-in answer it would sign the
    // player out.
    order.clear();
    accountService->answer("updateuserprofile", answerText("updateuserprofile", false, nullptr));
    rpc->updateProfile(Json { { "NickName", "No" } });
    // Waits for the first entry only. The frames that follow give a wrong registration event the
    // chance to appear.
    ASSERT_TRUE(runUntil([&] { return !order.empty(); }));
    settle(5);
    EXPECT_THAT(order, ElementsAre("update:none"));
}

TEST_F(RpcControllerTest, rejoinsTheCurrentTableOnlyWhenTheAnswerNamesOne)
{
    connect();
    // A null table first: the answer is logged and nothing else happens.
    accountService->answer("usercurrenttable", answerText("usercurrenttable", true, nullptr));
    rpc->userCurrentTable();
    // A null table raises nothing to wait for, so the test waits for the answer itself and then
    // lets some frames pass.
    ASSERT_TRUE(answersArrived(1));
    settle();
    EXPECT_EQ(capture->count("***User ReJoin Current Table"), 0);
    EXPECT_FALSE(manager->service().inRoom());

    // The answer supplies the whole room setup, not just its name. R-9 is what the joined room is
    // compared with.
    Json table { { "LobbyName", "gold" }, { "TableId", "T-1" }, { "RoomName", "R-9" },
        { "Plugin", std::string(realtime::CustomPlugin::Name) }, { "PlayerTTL", 4000 }, { "RoomTTL", 1000 },
        { "MaxPlayer", 7 } };
    accountService->answer("usercurrenttable", answerText("usercurrenttable", true, table));
    rpc->userCurrentTable();
    // The rejoin runs through the real server and takes several frames, so the test waits for the
    // room and not for the answer.
    ASSERT_TRUE(runUntil([&] { return manager->service().inRoom(); }));
    // Counted over the whole test: the single line belongs to this answer, and the null table
    // before it added none.
    EXPECT_EQ(capture->count("***User ReJoin Current Table"), 1);
    EXPECT_EQ(manager->service().currentRoom()->name, "R-9");
}

TEST_F(RpcControllerTest, logsAnAnswerItCannotReadAndIgnoresOneForAnotherCall)
{
    connect();
    // One counter serves all three events, since the only thing that matters is that none is
    // raised.
    int raised = 0;
    engine::Subscription shop(RpcController::OnShopListEventer, [&](const std::vector<ShopListModel>&) { ++raised; });
    engine::Subscription storage(RpcController::OnStorageReceiveEventer, [&](const std::vector<StorageModel>&) { ++raised; });
    engine::Subscription ranking(RpcController::OnRankingReceiveEventer, [&](const std::vector<RankingModel>&) { ++raised; });
    // Three ways to fail: text that is no JSON, an envelope without a usable method name, and a
    // readable envelope whose name is not known.
    accountService->answer("getshoplist", "this is not JSON");
    accountService->answer("getstoragelist", R"({"Method":"","Status":true,"Data":[]})");
    accountService->answer("getrankinglist", answerText("getsomethingelse", true, Json::array()));

    rpc->getShopList();
    rpc->getStorageList();
    rpc->getRankingList();
    // All three answers must be in before the counts mean anything: a raised count of 0 would also
    // hold if nothing had arrived.
    ASSERT_TRUE(answersArrived(3));
    settle(5);
    EXPECT_EQ(raised, 0);
    // Two and not three: the unreadable text and the empty method are reported, while the unknown
    // name is passed over without this message.
    EXPECT_EQ(capture->count("Something went wrong please check RPC response data"), 2);
    EXPECT_EQ(capture->count("Res:this is not JSON"), 1);
}

TEST_F(RpcControllerTest, handlersMaySubscribeAndUnsubscribeFromInsideARaise)
{
    connect();
    accountService->answer("getbankinginformation",
        answerText("getbankinginformation", true, Json { { "AHName", "Kim" }, { "BankName", "KB" } }));
    std::vector<std::string> calls;
    // Optionals, so that the running handler can end its own subscription and start the other
    // before the test ends.
    std::optional<engine::Subscription> first;
    std::optional<engine::Subscription> second;
    // The two handlers record different members of the same answer, BankName and AHName, so each
    // entry shows which handler ran.
    first.emplace(RpcController::OnBankInfoEventer, [&](const BankingInformation& info) {
        calls.push_back("first:" + info.BankName.value_or(""));
        // Hands over to a new handler: it hears the next answer, not this one.
        second.emplace(RpcController::OnBankInfoEventer,
            [&](const BankingInformation& next) { calls.push_back("second:" + next.AHName.value_or("")); });
        // Ends the subscription whose handler is running at this moment. It is the last statement,
        // so nothing after it relies on the closure.
        first.reset();
    });

    rpc->getBankingInformation();
    ASSERT_TRUE(runUntil([&] { return calls.size() >= 1; }));
    // The same scripted answer again. By now only the second handler is subscribed, so this round
    // adds "second:Kim".
    rpc->getBankingInformation();
    ASSERT_TRUE(runUntil([&] { return calls.size() >= 2; }));
    settle(5);
    // Had the new handler heard the first answer or the old one the second, there would be an
    // extra entry. The frames before this line give it time to appear.
    EXPECT_THAT(calls, ElementsAre("first:KB", "second:Kim"));
}

TEST_F(RpcControllerTest, attachesToTheConnectionManagerOnItsFirstFrameAndDetachesWhenDestroyed)
{
    // No connection is made in this test: attaching depends on the frame steps alone.
    EXPECT_EQ(RpcController::Instance.get(), rpc);
    EXPECT_TRUE(manager->WebRpcResponse) << "attached on the first frame";
    rpc->node().removeComponent(*rpc);
    // One frame at 60 per second lets the scene take in the removal before the checks. From here
    // on the test asks Instance and the manager, not rpc.
    scene->advance(1.0 / 60.0);
    EXPECT_FALSE(RpcController::Instance);
    // The manager must drop its callback along with the controller, or a late answer would be
    // handed to a destroyed component.
    EXPECT_FALSE(manager->WebRpcResponse);
}

} // namespace
} // namespace punto
