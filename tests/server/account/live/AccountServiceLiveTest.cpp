// The account service as the game uses it: every request of the game's web RPC channel goes
// through the real realtime server to the real account service, and the answer comes back
// the same way.
#include "tests/server/account/live/LiveStack.h"

#include "server/table/AccountLink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace punto::account_live {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Drives the game's RPC calls through the realtime server to the account service and checks the
// answer envelopes, the records the game's screens receive and the rows left in the database. A
// test starts the stack, registers players over the game's own channel, then makes requests with
// granted, or with ask followed by expectAnswer. State builds up within a test, so the order of
// requests matters: chip totals, claimed rewards and device bindings all depend on earlier steps.
// Hands are reported straight to the account service's table link, since no table is played here.
// The players registered here share this password.
constexpr const char* Password = "live-pass-1";

// Fills every field but the amount and the password with values the service accepts, so a refusal
// points at what the caller changed. The amount is text, which lets a case send "12a". Deposits
// leave the password out.
WithdrawlRequestModel moneyForm(std::string amount, std::optional<std::string> password = std::nullopt)
{
    WithdrawlRequestModel form;
    form.Amount = std::move(amount);
    form.AccountHolderName = "Ann Live";
    form.BankName = "Live Bank";
    form.Account = "12345678";
    form.Mobile = "01012345678";
    form.WithdrawlPassword = std::move(password);
    return form;
}

// Takes JSON values rather than strings so that a caller can pass null for the nickname or the
// picture it is not testing.
Json profileEdit(const std::string& user, Json nickName, Json picture)
{
    return Json { { "NickName", std::move(nickName) }, { "UserId", user }, { "ProfilePic", std::move(picture) },
        { "AHName", nullptr }, { "BankName", nullptr }, { "ACNo", nullptr } };
}

// The first element of a list answer whose member has the value; null when none has.
Envelope findIn(const Envelope& list, const char* member, const std::string& value)
{
    // An answer that is no list, such as the null expectAnswer gives after a failure, falls
    // through to null, so the caller's is_object check fails instead of an exception being thrown.
    if (list.is_array())
        for (const Envelope& item : list)
            if (item.value(member, "") == value)
                return item;
    return nullptr;
}

// Adds the table server's side to LiveStack, so that wagers, levels and hand history can be tested
// without playing a game. The stack is not started here: a test calls startStack first, as the
// table link belongs to the running account service.
class AccountServiceLiveTest : public LiveStack {
protected:
    // One lost hand at the table, played as the table server would report it.
    void playLostHand(const std::string& user, const std::string& betId, std::int64_t stake)
    {
        table::AccountLink& link = accounts->tableAccounts();
        // Gathers the errors of both steps. The callbacks hold it by reference, so they must have
        // run before this method returns.
        std::string failure;
        // The stake is reserved first, under the bet id that the settlement then names.
        link.reserveBet({ betId, user, "rookie-1", stake, "BANKER" }, [&](table::LinkResult<std::int64_t> result) {
            failure += result.error;
        });
        // Seat 2 staked the whole amount and gets 0 back, so a stake of 25000 shows in the history
        // as a winning of "-25000". The hand's id is built from the bet id, so hands with
        // different bet ids stay apart.
        table::HandSettlement hand { "shoe-" + betId, 1, "rookie-1", { { 2, user, { betId }, stake, 0 } },
            "Player 8 - Banker 2" };
        link.settleHand(hand, [&](table::LinkResult<std::vector<table::SeatBalance>> result) { failure += result.error; });
        EXPECT_EQ(failure, "");
    }
};

TEST_F(AccountServiceLiveTest, servesEveryRequestOfASignedInPlayer)
{
    // A fatal assertion inside a helper only leaves that helper; this macro also ends the test,
    // which could do nothing without a stack.
    ASSERT_NO_FATAL_FAILURE(startStack());

    Register form;
    form.RegistrationType = "UserId";
    form.UserName = "live_kim";
    form.NickName = "LiveKim";
    form.Password = Password;
    form.MobileNo = "0101234567";
    Envelope profile = granted([&] { rpc->registerUser(form); }, "createuserprofile", "registered");
    ASSERT_TRUE(profile.is_object());
    const std::string user = profile.value("UserId", "");
    EXPECT_THAT(user, StartsWith("P"));
    EXPECT_EQ(storedUser(), user) << "the game keeps the new account's id";
    EXPECT_EQ(profile.value("Chips", 0), 100000);
    EXPECT_TRUE(profile["DeviceId"].is_null()) << "the device id is never sent back";

    profile = granted([&] { rpc->getUserData(); }, "getuserdata", "profile_read");
    // The count is 1 before any mail is read; reademail comes further down.
    EXPECT_EQ(profile.value("UnReadEmails", 0), 1) << "the welcome mail";
    granted([&] { rpc->getProfile(); }, "getuserprofile", "profile_read");
    profile = granted([&] { rpc->updateProfile(profileEdit(user, "LiveKim2", "3")); }, "updateuserprofile",
        "profile_updated");
    EXPECT_EQ(profile.value("NickName", ""), "LiveKim2");
    EXPECT_EQ(profile.value("PicUrl", ""), "3");

    // One RPC with two uses: an empty number reads the support details, while a number files a
    // recovery request.
    Envelope recovery = granted([&] { rpc->forgotPassword(""); }, "forgetpassword", "recovery_info");
    EXPECT_EQ(recovery.value("CEmail", ""), "support@punto.example");
    granted([&] { rpc->forgotPassword("0101234567"); }, "forgetpassword", "recovery_filed");

    std::vector<LobbyGameTable> lobby;
    // The envelope check covers what was sent; this subscription catches the records the game made
    // of it. The vector is declared before the subscription so that it outlives the callback
    // writing to it.
    engine::Subscription lobbyScreen(RpcController::OnLobbyTableEventer,
        [&](const std::vector<LobbyGameTable>& tables, const RpcResponseModel&) { lobby = tables; });
    granted([&] { rpc->getLobbyTables("RookieLeague"); }, "getlobbytables", "tables_listed");
    // Fatal, because the next lines index the list.
    ASSERT_EQ(lobby.size(), 4u);
    EXPECT_EQ(lobby[0].Id, "rookie-1");
    EXPECT_EQ(lobby[0].Blinds, "100 - 5,000");
    Envelope table = granted([&] { rpc->getTableInfo(*lobby[0].Id); }, "gettableinfo", "table_info");
    EXPECT_EQ(table.value("LobbyName", ""), "baccarat-RookieLeague");
    EXPECT_EQ(table.value("MaxPlayer", 0), 7);
    EXPECT_EQ(table.value("PlayerTTL", 0), 60000);

    std::vector<EmailModel> mails;
    engine::Subscription mailbox(RpcController::OnEmailGetEventer, [&](const std::vector<EmailModel>& list) { mails = list; });
    granted([&] { rpc->getMessages(); }, "getemails", "mails_listed");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].EmailSubject, "Welcome to Punto!");
    EXPECT_EQ(mails[0].KorSubject, "Punto에 오신 것을 환영합니다!");
    Envelope mail = granted([&] { rpc->readMessages(*mails[0].EmailId); }, "reademail", "mail_read");
    EXPECT_EQ(mail.value("isRead", false), true);

    granted([&] { rpc->depositRequest(moneyForm("5000")); }, "createdepositinformation", "deposit_filed");
    // Gives the two money requests different times, so the "newest first" check on the history has
    // an order to find. It also takes the chest below seven full days, which is why its time left
    // reads "6 days".
    clock.advance(std::chrono::minutes(1));
    // Filing a withdrawal takes the 3,000 chips at once, whereas the 5,000 of the deposit above
    // are not credited by filing it. The totals below count on both.
    granted([&] { rpc->withdrawlRequestMessages(moneyForm("3000", Password)); }, "createwithdrawlinformation",
        "withdrawal_filed");
    Envelope banking = granted([&] { rpc->getBankingInformation(); }, "getbankinginformation", "banking_info");
    EXPECT_THAT(banking.value("Message", ""), HasSubstr("\n")) << "the English note, then the Korean one";

    std::vector<DailyMissionModel> rewards;
    engine::Subscription dailyPopup(RpcController::OnDailyMissionEventer,
        [&](const std::vector<DailyMissionModel>& list) { rewards = list; });
    granted([&] { rpc->getDailyMission(); }, "getdailymission", "rewards_listed");
    ASSERT_FALSE(rewards.empty());
    EXPECT_EQ(rewards[0].RewardId, "login-day-1");
    Envelope claim = granted([&] { rpc->claimReward(*rewards[0].RewardId); }, "collectloginreward", "reward_collected");
    // 100,000 - 3,000 + 2,000 = 99,000. The deposit is absent from the sum because it is still
    // pending.
    EXPECT_EQ(claim.value("Chips", 0), 100000 - 3000 + 2000) << "after the withdrawal's hold and the reward";

    std::vector<StorageModel> items;
    engine::Subscription storage(RpcController::OnStorageReceiveEventer,
        [&](const std::vector<StorageModel>& list) { items = list; });
    granted([&] { rpc->getStorageList(); }, "getstoragelist", "storage_listed");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].ItemName, "Welcome chest");
    EXPECT_EQ(items[0].TimeLeft, "6 days") << "seven days from the registration, a minute ago";
    // Receiving comes before removing, as an item not yet received cannot be removed. It also pays
    // the 20,000 chips counted in the final balance.
    granted([&] { rpc->claimStorage(*items[0].StorageId); }, "recievestorage", "storage_received");
    granted([&] { rpc->removeStorage(*items[0].StorageId); }, "removestorage", "storage_removed");
    granted([&] { rpc->getStorageList(); }, "getstoragelist", "storage_listed");
    // The second listing replaced the vector's content, so this sees the list as it is after the
    // removal.
    EXPECT_THAT(items, IsEmpty());

    Envelope shop = granted([&] { rpc->getShopList(); }, "getshoplist", "shop_listed");
    ASSERT_TRUE(shop.is_array() && !shop.empty());
    EXPECT_EQ(shop[0].value("Cost", 0.0), 4.99);
    // The picture's address must start with the configured public address, so that the game can
    // load it as it stands.
    EXPECT_THAT(shop[0].value("PicUrl", ""), StartsWith(accountSettings.publicBaseUrl + "/"));

    // Asked before seatTaken below. Having no table is still a granted answer, with null as its
    // Data.
    Envelope noTable = granted([&] { rpc->userCurrentTable(); }, "usercurrenttable", "no_current_table");
    EXPECT_TRUE(noTable.is_null()) << "nothing to rejoin";

    // 25,000 chips wagered at the table reach level 2; the player then sits at a table.
    playLostHand(user, "live-bet-1", 25000);
    // The result is ignored here; the seat shows later as "Playing" in the ranking and as the
    // table to rejoin.
    accounts->tableAccounts().seatTaken({ user, "rookie-1", "live-room-1", 2 }, [](table::LinkResult<table::Done>) { });

    std::vector<LevelArrive> levels;
    engine::Subscription levelPopup(RpcController::OnLevelIncreaseEventer,
        [&](const std::vector<LevelArrive>& list) { levels = list; });
    // The 25,000 chip hand lifted the player one level, so exactly one entry is expected.
    granted([&] { rpc->getUserLevel(); }, "getuserlevel", "levels_listed");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].LevelId, "level-2");
    EXPECT_EQ(levels[0].LevelBonus, "1000");
    // Sends back the record as the game read it from the listing, so a member lost on the way
    // would show here.
    granted([&] { rpc->collectLevelBonus(levels[0]); }, "collectuserlevel", "level_collected");

    Envelope history = granted([&] { rpc->getHistoryList(); }, "getcareerdata", "career_listed");
    // The withdrawal was filed a minute after the deposit, so it comes first. The played hand goes
    // into GHList, not into this list.
    ASSERT_EQ(history["TransList"].size(), 2u);
    EXPECT_EQ(history["TransList"][0].value("RN", ""), "Withdrawal") << "newest first";
    EXPECT_EQ(history["TransList"][1].value("RN", ""), "Deposit");
    EXPECT_EQ(history["TransList"][1].value("KorStatus", ""), "대기 중");
    ASSERT_EQ(history["GHList"].size(), 1u);
    EXPECT_EQ(history["GHList"][0].value("BetAmount", ""), "25000");
    EXPECT_EQ(history["GHList"][0].value("Winning", ""), "-25000");

    // Looks the player up by id, so the test does not depend on his place in the ranking.
    Envelope me = findIn(granted([&] { rpc->getRankingList(); }, "getrankinglist", "ranking_listed"), "UserId", user);
    ASSERT_TRUE(me.is_object());
    EXPECT_EQ(me.value("LiveStatus", ""), "Playing");
    EXPECT_EQ(me.value("NickName", ""), "LiveKim2");

    granted([&] { rpc->deleteMessages(*mails[0].EmailId); }, "deleteemail", "mail_deleted");
    granted([&] { rpc->getMessages(); }, "getemails", "mails_listed");
    EXPECT_THAT(mails, IsEmpty());

    profile = granted([&] { rpc->getUserData(); }, "getuserdata", "profile_read");
    // Start, withdrawal, login reward, chest, lost hand and level bonus, in that order: 95,000
    // chips. The bonus of 1,000 proves that collecting the level paid out.
    EXPECT_EQ(profile.value("Chips", 0), 100000 - 3000 + 2000 + 20000 - 25000 + 1000);
    EXPECT_EQ(profile.value("Level", 0), 2);

    // Last: the game rejoins the table it is told of.
    Envelope current = granted([&] { rpc->userCurrentTable(); }, "usercurrenttable", "table_info");
    EXPECT_EQ(current.value("TableId", ""), "rookie-1");
    EXPECT_EQ(current.value("RoomName", ""), "live-room-1");
    // Only this player was seated, so the count is 1.
    EXPECT_EQ(current.value("ActivePlayer", 0), 1);

    // Nothing that came back, through the realtime server and into the log, holds the
    // password or the device id.
    for (const std::string& line : capture->startingWith("Res:")) {
        // Goes through every answer line captured in the test, not just those a check above looked
        // at.
        EXPECT_THAT(line, Not(HasSubstr(Password)));
        EXPECT_THAT(line, Not(HasSubstr(device.uniqueIdentifier())));
    }

    EXPECT_FALSE(capture->has("did not read")) << "every answer reads as the game's own record";
    EXPECT_FALSE(capture->has("Something went wrong"));
    // Stays empty only if the realtime server reported no call as failed, which covers answers
    // nobody waited for.
    EXPECT_THAT(failedCalls, IsEmpty());
    // A mismatch here would mean the balances and the chip ledger drifted apart somewhere in the
    // steps above.
    EXPECT_THAT(audit(), IsEmpty());
}

TEST_F(AccountServiceLiveTest, refusesWhatTheRulesForbidAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(startStack());
    // Another player first, for his mail and item; then the player of the cases.
    const std::string bob = registerPlayer("live_bob", Password);
    Envelope bobMails = granted([&] { rpc->getMessages(); }, "getemails", "mails_listed");
    Envelope bobItems = granted([&] { rpc->getStorageList(); }, "getstoragelist", "storage_listed");
    // Both lists are indexed next, so they must hold the one welcome mail and the one chest.
    ASSERT_TRUE(bobMails.size() == 1 && bobItems.size() == 1);
    const std::string bobMail = bobMails[0].value("EmailId", "");
    const std::string bobItem = bobItems[0].value("StorageId", "");

    // Registering signs the connection in as the new player, so from here on requests are Ann's.
    // That is why Bob's ids had to be read first.
    const std::string ann = registerPlayer("live_ann", Password);
    Envelope annItems = granted([&] { rpc->getStorageList(); }, "getstoragelist", "storage_listed");
    ASSERT_EQ(annItems.size(), 1u);
    const std::string annItem = annItems[0].value("StorageId", "");

    // Everything but the three-letter user name is acceptable, so the refusal can only be about
    // that name.
    Register shortName;
    shortName.RegistrationType = "UserId";
    shortName.UserName = "abc";
    shortName.NickName = "LongEnough";
    shortName.Password = Password;
    shortName.MobileNo = "0101234567";
    Register takenName = shortName;
    // Ann registered as "live_ann"; the capitals check that names are compared without regard to
    // case.
    takenName.UserName = "LIVE_ANN";
    LevelArrive unknownLevel;
    unknownLevel.UserId = ann;
    unknownLevel.LevelId = "level-99";
    // Keeps the unknown level id and changes only the user. The expected answer is user_mismatch,
    // not no_such_level, so the owner must be checked before the level is looked up.
    LevelArrive bobsLevel = unknownLevel;
    bobsLevel.UserId = bob;
    WithdrawlRequestModel shortAccount = moneyForm("100");
    shortAccount.Account = "123";

    // The outcome defaults to Refused, so the few granted cases stand out by naming theirs.
    struct Case {
        const char* what;
        std::function<void()> request;
        std::string_view rpc;
        std::string_view message;
        Outcome outcome = Outcome::Refused;
    };
    // The order is part of the test. The login reward is granted once before the second claim is
    // refused, and the chest is refused removal, then received, then refused again. The lambdas
    // capture the ids and forms above by reference, so those must live until the loop ends.
    const std::vector<Case> cases {
        { "wrong password", [&] { requestSignIn("live_ann", "not-the-password"); }, "createuserprofile", "bad_credentials" },
        { "unknown name", [&] { requestSignIn("nobody_here", Password); }, "createuserprofile", "bad_credentials" },
        { "name taken, in other letters", [&] { rpc->registerUser(takenName); }, "createuserprofile", "name_taken" },
        { "user name too short to register", [&] { rpc->registerUser(shortName); }, "createuserprofile",
            "user_name_rule" },
        { "unknown table", [&] { rpc->getTableInfo("no-such-table"); }, "gettableinfo", "no_such_table" },
        { "another player's mail", [&] { rpc->readMessages(bobMail); }, "reademail", "no_such_mail" },
        { "unknown mail", [&] { rpc->deleteMessages("987654"); }, "deleteemail", "no_such_mail" },
        { "mail id not a number", [&] { rpc->readMessages("one"); }, "reademail", "no_such_mail" },
        { "withdrawal above the balance", [&] { rpc->withdrawlRequestMessages(moneyForm("1000000", Password)); },
            "createwithdrawlinformation", "amount_exceeds_balance" },
        { "withdrawal with a wrong password", [&] { rpc->withdrawlRequestMessages(moneyForm("100", "wrong-pass")); },
            "createwithdrawlinformation", "wrong_password" },
        { "amount not a number", [&] { rpc->depositRequest(moneyForm("12a")); }, "createdepositinformation",
            "amount_rule" },
        { "account number too short", [&] { rpc->depositRequest(shortAccount); }, "createdepositinformation",
            "account_no_length" },
        { "today's login reward", [&] { rpc->claimReward("login-day-1"); }, "collectloginreward", "reward_collected",
            Outcome::Granted },
        { "the login reward again", [&] { rpc->claimReward("login-day-1"); }, "collectloginreward",
            "reward_already_collected" },
        { "a mission not done", [&] { rpc->claimReward("hands-10"); }, "collectloginreward", "mission_not_done" },
        { "another day's login reward", [&] { rpc->claimReward("login-day-2"); }, "collectloginreward",
            "no_such_reward" },
        { "removing an item not received", [&] { rpc->removeStorage(annItem); }, "removestorage",
            "storage_not_received" },
        { "receiving an item", [&] { rpc->claimStorage(annItem); }, "recievestorage", "storage_received",
            Outcome::Granted },
        { "receiving it again", [&] { rpc->claimStorage(annItem); }, "recievestorage", "storage_already_received" },
        { "another player's item", [&] { rpc->claimStorage(bobItem); }, "recievestorage", "no_such_item" },
        { "unknown level", [&] { rpc->collectLevelBonus(unknownLevel); }, "collectuserlevel", "no_such_level" },
        { "level of another player", [&] { rpc->collectLevelBonus(bobsLevel); }, "collectuserlevel", "user_mismatch" },
        { "unknown avatar", [&] { rpc->updateProfile(profileEdit(ann, nullptr, "99")); }, "updateuserprofile",
            "avatar_unknown" },
        { "nickname too short", [&] { rpc->updateProfile(profileEdit(ann, "ab", nullptr)); }, "updateuserprofile",
            "nick_name_rule" },
        { "ill-formed recovery number", [&] { rpc->forgotPassword("12345"); }, "forgetpassword", "mobile_rule" },
        // The service believes the realtime server about who is calling, never the body.
        { "a body naming another player",
            [&] {
                // The stored id ends up in the request's body while the connection stays signed in
                // as Ann. It is put back right after the request, before the wait for the answer,
                // or the later requests would name Bob too.
                storeUser(bob);
                rpc->getUserData();
                storeUser(ann);
            },
            "getuserdata", "user_mismatch" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ask moves past the answer it returns, so two cases in a row on the same RPC do not read
        // the same line twice.
        Envelope answer = ask(c.request, c.rpc);
        expectAnswer(answer, c.message, c.outcome);
        if (c.rpc == "forgetpassword") {
            EXPECT_TRUE(answer["Data"].is_object()) << "the dialog shows the recovery details whatever the status";
        }
    }

    Envelope profile = granted([&] { rpc->getUserData(); }, "getuserdata", "profile_read");
    EXPECT_EQ(profile.value("UserId", ""), ann) << "the refused sign-ins left the connection as it was";
    // 100,000 + 2,000 for the login reward + 20,000 for the chest = 122,000. A refused withdrawal
    // that still held its chips would lower this.
    EXPECT_EQ(profile.value("Chips", 0), 100000 + 2000 + 20000) << "only the granted cases moved chips";
    // Bob and Ann; the refused registrations added no row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 2);
    // The refused deposits and withdrawals were not filed either.
    EXPECT_EQ(count("SELECT COUNT(*) FROM money_requests"), 0);
    EXPECT_THAT(audit(), IsEmpty());
}

TEST_F(AccountServiceLiveTest, doesNotAnswerCallsTheRealtimeServerDoesNotSign)
{
    // The realtime server gets no shared secret here, so the call it forwards carries no signature
    // the account service accepts.
    ASSERT_NO_FATAL_FAILURE(startStack(Vouching::Unsigned));
    Register form;
    form.RegistrationType = "UserId";
    form.UserName = "live_unsigned";
    form.NickName = "Unsigned";
    form.Password = Password;
    form.MobileNo = "0101234567";
    // Called directly and not through ask, which would record a failure when no envelope arrives.
    rpc->registerUser(form);

    ASSERT_TRUE(runUntil([&] { return !failedCalls.empty(); }));
    EXPECT_EQ(failedCalls.front(), "createuserprofile");
    // Looking straight after the failure report could miss an answer that is logged a moment
    // later.
    settle();
    for (const std::string& line : capture->startingWith("Res:")) {
        // Skips the four characters of "Res:". Text that is not JSON gives a discarded value
        // instead of an exception, and that is no object, so it passes.
        Envelope text = Envelope::parse(line.substr(4), nullptr, false);
        EXPECT_FALSE(text.is_object() && text.contains("Status")) << "an answer envelope came: " << line;
    }
    // Neither side may keep a trace: the game stores no user, and the database has no account.
    EXPECT_EQ(storedUser(), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 0);
}

TEST_F(AccountServiceLiveTest, signsInAutomaticallyOnlyFromTheDeviceBoundLast)
{
    ASSERT_NO_FATAL_FAILURE(startStack());
    const std::string user = registerPlayer("live_dev", Password);
    // The folder startStack gave the first client. It holds the device id, so going back to it
    // means being the device that registered.
    const auto firstDevice = folder;
    // A folder with stored settings of its own, and so another device id.
    const auto secondDevice = folder / "second-device";

    struct Step {
        const char* what;
        std::filesystem::path device;
        std::string_view message;
        Outcome outcome;
    };
    // Each step is a new run of the game on a new connection, signing in automatically.
    auto autoLogin = [&](const Step& step) {
        SCOPED_TRACE(step.what);
        ASSERT_NO_FATAL_FAILURE(startClient(step.device));
        // Must follow startClient, which points the store at the step's folder. The second device
        // has never stored this user, so without this line its refusal would not be about the
        // device.
        storeUser(user);
        // autoLogin goes out as getuserprofile, so that is the name to wait for.
        Envelope profile = expectAnswer(ask([&] { rpc->autoLogin(); }, "getuserprofile"), step.message, step.outcome);
        if (step.outcome == Outcome::Granted) {
            ASSERT_TRUE(profile.is_object());
            EXPECT_EQ(profile.value("UserId", ""), user);
            EXPECT_TRUE(profile["DeviceId"].is_null());
        } else {
            // A refused automatic sign-in must leave the new connection without a user, so the
            // next request is refused as well.
            expectAnswer(ask([&] { rpc->getUserData(); }, "getuserdata"), "not_signed_in", Outcome::Refused);
        }
    };

    autoLogin({ "the device that registered", firstDevice, "signed_in", Outcome::Granted });
    autoLogin({ "another device", secondDevice, "other_device", Outcome::Refused });
    // Runs on the connection the step before left open, so it comes from the second device. The
    // password moves the binding there, which turns around the answers of the two steps that
    // follow.
    expectAnswer(signIn("live_dev", Password), "signed_in", Outcome::Granted);
    autoLogin({ "the device that signed in with the password", secondDevice, "signed_in", Outcome::Granted });
    autoLogin({ "the device bound before", firstDevice, "other_device", Outcome::Refused });
}

TEST_F(AccountServiceLiveTest, keepsEverythingOverARestart)
{
    ASSERT_NO_FATAL_FAILURE(startStack());
    const std::string user = registerPlayer("live_restart", Password);
    Envelope items = granted([&] { rpc->getStorageList(); }, "getstoragelist", "storage_listed");
    ASSERT_EQ(items.size(), 1u);
    // Leaves one item received but not removed, so the restart has an item state to keep besides
    // the balance.
    granted([&] { rpc->claimStorage(items[0].value("StorageId", "")); }, "recievestorage", "storage_received");
    granted([&] { rpc->withdrawlRequestMessages(moneyForm("1500", Password)); }, "createwithdrawlinformation",
        "withdrawal_filed");
    playLostHand(user, "restart-bet-1", 4000);

    // Collects the Data of four answers that together show balance, mails, history and items. The
    // test's clock stands still meanwhile, so texts such as an item's time left cannot differ
    // between two snapshots.
    auto snapshot = [&] {
        return std::vector<Envelope> {
            granted([&] { rpc->getUserData(); }, "getuserdata", "profile_read"),
            granted([&] { rpc->getMessages(); }, "getemails", "mails_listed"),
            granted([&] { rpc->getHistoryList(); }, "getcareerdata", "career_listed"),
            granted([&] { rpc->getStorageList(); }, "getstoragelist", "storage_listed"),
        };
    };
    const std::vector<Envelope> before = snapshot();
    // 100,000 + 20,000 - 1,500 - 4,000 = 114,500. Checked before the restart, so that the
    // comparison below does not merely match two wrong balances.
    EXPECT_EQ(before[0].value("Chips", 0), 100000 + 20000 - 1500 - 4000);

    // The new service knows the device bound before the restart and the password.
    restartAccountService();
    // A new connection from the same settings folder, so the device id is the one bound at
    // registration.
    ASSERT_NO_FATAL_FAILURE(startClient(folder));
    expectAnswer(ask([&] { rpc->autoLogin(); }, "getuserprofile"), "signed_in", Outcome::Granted);
    const std::vector<Envelope> after = snapshot();
    // Compares whole answers, so any member that changed over the restart fails, not just those
    // named in this test.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]);
    // Starts afresh once more, so the password is tried on a connection that is not already signed
    // in.
    ASSERT_NO_FATAL_FAILURE(startClient(folder));
    expectAnswer(signIn("live_restart", Password), "signed_in", Outcome::Granted);
    EXPECT_THAT(audit(), IsEmpty());
}

} // namespace
} // namespace punto::account_live
