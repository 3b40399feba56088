// The lobby and the table list end to end against the real account service, the real realtime
// server and the table plugin: the header from the service's profile, each league's tables as
// the service lists them, the entry into a table, and the return to a table after a drop.
#include "tests/client/screens/lobby/LobbyStack.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/StoredSettings.h"
#include "client/foundation/Util.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/foundation/sound/SoundManager.h"
#include "engine/platform/SilentAudioBackend.h"
#include "client/screens/signin/LoginView.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <thread>

namespace punto::lobby_test {

namespace {

std::string textAt(Node& row, std::string_view name)
{
    Node* child = Util::findObject(&row, name);
    auto* text = child ? child->getComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<none>";
}

// The names of a league's tables, in the order the service seeds them.
std::vector<std::string> seededTableNames(std::string_view league)
{
    std::ifstream in(std::filesystem::path(PUNTO_SOURCE_DIR) / "server" / "account" / "content" / "leagues.json");
    auto leagues = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (auto& entry : leagues)
        if (entry.value("key", "") == league)
            for (auto& table : entry["tables"])
                names.push_back(table.value("name", ""));
    return names;
}

struct LeagueCase {
    const char* button;   // the card under "LobbyView/Leagues"
    std::string_view titleKey;
    const char* leagueKey;
};

const LeagueCase Leagues[] = {
    { "Rookie", PhraseKeys::RookiLeague, "RookieLeague" },
    { "Professional", PhraseKeys::Professional, "Professional" },
    { "Master", PhraseKeys::Master, "Master" },
    { "GrandMaster", PhraseKeys::GrandMaster, "GrandMaster" },
};

} // namespace

class LobbyLiveTest : public LobbyStack {
protected:
    // The rows of the open list that are not on their way out.
    std::vector<Node*> rows(RookiLeagueDialog& list) { return screens_test::liveChildren(*list.content); }

    RookiLeagueDialog* openLeague(const LeagueCase& league)
    {
        click("LobbyView/Leagues/" + std::string(league.button));
        auto lists = openDialogs<RookiLeagueDialog>();
        EXPECT_EQ(lists.size(), 1u) << league.leagueKey;
        if (lists.size() != 1)
            return nullptr;
        RookiLeagueDialog* list = lists.front();
        const std::size_t expected = seededTableNames(league.leagueKey).size();
        EXPECT_TRUE(runUntil([&] { return rows(*list).size() == expected && list->dataList.size() == expected; }))
            << league.leagueKey << ": " << rows(*list).size() << " rows, " << expected << " expected";
        return list;
    }
};

TEST_F(LobbyLiveTest, headerShowsTheServiceProfileAndEachLeagueListsItsTables)
{
    signedInPlayer("lobby_ann");
    LobbyView* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    // The first frame asks for the profile, the level and the daily missions.
    for (const char* name : { "getuserprofile", "getuserlevel", "getdailymission" })
        EXPECT_GE(sent(name), 1) << name;
    EXPECT_EQ(lobby->name->text(), "lobby_ann-nick");
    EXPECT_EQ(lobby->level->text(), std::to_string(App::profile.Level));
    EXPECT_GT(App::profile.Chips, 0);
    EXPECT_EQ(lobby->chips->text(), Util::coinFormat(App::profile.Chips));
    EXPECT_TRUE(runUntil([&] { return lobby->dailyMissionModels.has_value(); })) << "no daily missions arrived";

    for (const LeagueCase& league : Leagues) {
        SCOPED_TRACE(league.leagueKey);
        RookiLeagueDialog* list = openLeague(league);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->gameType, league.leagueKey);
        EXPECT_EQ(list->titleNameTxt->text(), engine::Localization::instance().text(league.titleKey));
        EXPECT_FALSE(list->emptyView->activeSelf());
        const std::vector<std::string> names = seededTableNames(league.leagueKey);
        auto shown = rows(*list);
        ASSERT_EQ(shown.size(), names.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(textAt(*shown[i], "SNO"), std::to_string(i + 1));
            EXPECT_EQ(textAt(*shown[i], "Tablename"), names[i]);
            EXPECT_EQ(textAt(*shown[i], "Blinds"), list->dataList[i].Blinds.value_or("<none>"));
            EXPECT_FALSE(textAt(*shown[i], "Blinds").empty());
            EXPECT_EQ(textAt(*shown[i], "Player"), list->dataList[i].ActivePlayers.value_or("<none>"));
            // Each row stands below the one before it.
            if (i > 0) {
                EXPECT_LT(shown[i]->worldPosition().y, shown[i - 1]->worldPosition().y);
            }
        }
        click(list->closeButton->node());
        frames(30);
        EXPECT_TRUE(openDialogs<RookiLeagueDialog>().empty());
    }
    // The lobby stays, and the calls went to the service without a refusal of the relay.
    EXPECT_EQ(screen<LobbyView>(), lobby);
    EXPECT_TRUE(failedCalls.empty());
}

TEST_F(LobbyLiveTest, aLaterAnswerRebuildsTheRowsAndAnEmptyLeagueShowsTheEmptyView)
{
    signedInPlayer("lobby_ben");
    ASSERT_NE(openLobby(), nullptr);
    RookiLeagueDialog* list = openLeague(Leagues[0]);
    ASSERT_NE(list, nullptr);
    const std::size_t rookieTables = rows(*list).size();
    ASSERT_GT(rookieTables, 0u);

    // Asked again for the same league: the rows are rebuilt, not added to.
    list->setTitleName("again", "RookieLeague");
    int before = sent("getlobbytables");
    EXPECT_EQ(before, 2);
    frames(60);
    EXPECT_TRUE(runUntil([&] { return capture->count("\"Method\":\"getlobbytables\"") >= 2; }));
    frames(5);
    EXPECT_EQ(rows(*list).size(), rookieTables);

    // A league the service does not know has no tables.
    list->setTitleName("none", "NoSuchLeague");
    EXPECT_TRUE(runUntil([&] { return list->dataList.empty() && rows(*list).empty(); })) << rows(*list).size() << " rows left";
    EXPECT_TRUE(list->emptyView->activeSelf());
}

TEST_F(LobbyLiveTest, anAnswerThatComesBeforeTheListsFirstFrameStillFillsIt)
{
    signedInPlayer("lobby_quick");
    LobbyView* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    // The list opens and asks for its tables between two frames; a quick service answers
    // before the next one, which hands the answer over before the new dialog has run a frame.
    lobby->On5kClick();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto lists = openDialogs<RookiLeagueDialog>();
    ASSERT_EQ(lists.size(), 1u);
    RookiLeagueDialog* list = lists.front();
    const std::size_t expected = seededTableNames("RookieLeague").size();
    EXPECT_TRUE(runUntil([&] { return rows(*list).size() == expected; })) << rows(*list).size() << " rows, " << expected << " expected";
    EXPECT_EQ(sent("getlobbytables"), 1) << "the one answer fills the list";
}

TEST_F(LobbyLiveTest, aRowsClickEntersThatTableAndOpensTheTableScreen)
{
    signedInPlayer("lobby_cid");
    ASSERT_NE(openLobby(), nullptr);
    RookiLeagueDialog* list = openLeague(Leagues[0]);
    ASSERT_NE(list, nullptr);
    auto shown = rows(*list);
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(list->dataList.front().Id.value_or(""), RookieTable);

    // The busy dialog is up from the click until the room is joined: it shows when the table's
    // description arrives, whatever the speed of the join afterwards.
    int answersWhileBusy = 0;
    engine::Subscription busyAtAnswer(RpcController::OnTableInfoEventer,
        [&](const TableInfo&, const RpcResponseModel&) { answersWhileBusy += openDialogs<LoaderDialog>().size() == 1; });
    click(*shown.front());
    EXPECT_EQ(sent("gettableinfo"), 1);
    ASSERT_TRUE(runUntil([&] { return screen<TableView>() != nullptr; })) << "the table screen did not open";
    frames(5);
    EXPECT_EQ(answersWhileBusy, 1) << "no busy dialog while the table was asked for";
    EXPECT_EQ(screen<LobbyView>(), nullptr) << "the lobby stays behind the table screen";
    EXPECT_TRUE(openDialogs<RookiLeagueDialog>().empty()) << "the table list outlived its lobby";
    EXPECT_TRUE(openDialogs<LoaderDialog>().empty()) << "the busy dialog outlived its lobby";
    EXPECT_TRUE(manager->service().inRoom());
    ASSERT_TRUE(manager->RoomName);
    // The room the stack keeps for the table is the one joined.
    EXPECT_EQ(manager->RoomName->rfind(RookieTable, 0), 0u) << *manager->RoomName;
}

TEST_F(LobbyLiveTest, aRefusedDescriptionShowsTheServiceMessageAndAnotherRowAsksAgain)
{
    signedInPlayer("lobby_jon");
    ASSERT_NE(openLobby(), nullptr);
    RookiLeagueDialog* list = openLeague(Leagues[0]);
    ASSERT_NE(list, nullptr);
    auto shown = rows(*list);
    ASSERT_GE(shown.size(), 3u);
    // The first table goes away on the service's side after the list was read.
    list->dataList[0].Id = "no-such-table";
    click(*shown[0]);
    ASSERT_TRUE(runUntil([&] { return openDialogs<MessagePopDialog>().size() == 1; })) << "no message for the refusal";
    EXPECT_TRUE(openDialogs<LoaderDialog>().empty()) << "the busy dialog stayed after the refusal";
    EXPECT_FALSE(openDialogs<MessagePopDialog>().front()->message->text().empty());
    EXPECT_EQ(openDialogs<RookiLeagueDialog>().size(), 1u) << "the user should stay in the list";
    EXPECT_FALSE(manager->service().inRoom());
    click(openDialogs<MessagePopDialog>().front()->closeButton->node());

    // The third row asks for the third table, behind a new busy dialog.
    int answersWhileBusy = 0;
    engine::Subscription busyAtAnswer(RpcController::OnTableInfoEventer,
        [&](const TableInfo& info, const RpcResponseModel&) {
            answersWhileBusy += openDialogs<LoaderDialog>().size() == 1 && info.TableId.value_or("") == "rookie-3";
        });
    click(*shown[2]);
    EXPECT_EQ(sent("gettableinfo"), 2);
    EXPECT_GE(capture->count("\"TableId\":\"rookie-3\""), 1);
    ASSERT_TRUE(runUntil([&] { return screen<TableView>() != nullptr; })) << "the table screen did not open";
    EXPECT_EQ(answersWhileBusy, 1);
}

TEST_F(LobbyLiveTest, afterADropTheLobbyRejoinsTheStoredRoom)
{
    const std::string userId = signedInPlayer("lobby_dee");
    ASSERT_NE(openLobby(), nullptr);
    RookiLeagueDialog* list = openLeague(Leagues[0]);
    ASSERT_NE(list, nullptr);
    click(*rows(*list).front());
    ASSERT_TRUE(runUntil([&] { return screen<TableView>() != nullptr && manager->service().inRoom(); }));
    ASSERT_TRUE(manager->RoomName);
    const std::string room = *manager->RoomName;

    // The network drops: the table screen keeps the room's name for the rejoin and goes.
    engine::Ref<TableView> table(screen<TableView>());
    manager->service().abortConnection();
    ASSERT_TRUE(runUntil([&] { return !table; })) << "the table screen stayed after the drop";
    EXPECT_EQ(StoredSettings::read(StoredSettings::RoomName), room);
    ASSERT_EQ(storedUser(), userId);

    // The lobby (opened by the table screen, or as the sign-in would open it) signs the stored
    // user in again over a new connection and takes the user back into the room.
    if (!screen<LobbyView>()) {
        ASSERT_NE(screens->openLobbyView<LobbyView>(), nullptr);
    }
    ASSERT_TRUE(runUntil([&] { return screen<TableView>() != nullptr; })) << "the lobby did not take the user back";
    EXPECT_EQ(capture->count("***RealtimeNetwork ReJoin Called"), 1);
    EXPECT_TRUE(manager->service().inRoom());
    ASSERT_TRUE(manager->RoomName);
    EXPECT_EQ(*manager->RoomName, room);
    frames(5);
    EXPECT_EQ(screen<LobbyView>(), nullptr);
    EXPECT_TRUE(openDialogs<LoaderDialog>().empty()) << "the rejoin's busy dialog stayed";
}

TEST_F(LobbyLiveTest, aRefusedRejoinAsksForTheCurrentTableFiveTimesThenClosesTheLoader)
{
    signedInPlayer("lobby_eve");
    StoredSettings::write(StoredSettings::RoomName, "no-such-room");
    LobbyView* lobby = screens->openLobbyView<LobbyView>();
    ASSERT_NE(lobby, nullptr);
    engine::Ref<LobbyView> held(lobby);
    ASSERT_TRUE(runUntil([&] { return capture->count("***RealtimeNetwork ReJoin Called") == 1; }));
    EXPECT_EQ(openDialogs<LoaderDialog>().size(), 1u) << "no busy dialog while rejoining";
    ASSERT_TRUE(runUntil([&] { return openDialogs<LoaderDialog>().empty(); })) << "the loader never closed";
    ASSERT_TRUE(held);
    EXPECT_EQ(held->cRetry, 5);
    // Let the last request's answer arrive; no sixth one goes out.
    ASSERT_TRUE(runUntil([&] { return capture->count("\"Method\":\"usercurrenttable\"") >= 5; }));
    frames(200);
    EXPECT_EQ(sent("usercurrenttable"), 5);
    EXPECT_EQ(screen<LobbyView>(), held.get()) << "the user should stay in the lobby";

    // Another refusal: the retries are spent, so the loader (none now) stays closed and nothing
    // more is asked.
    held->OnRealtimeJoinRoomFailedEvent();
    frames(200);
    EXPECT_EQ(sent("usercurrenttable"), 5);
}

TEST_F(LobbyLiveTest, aFailedUserDataAnswerLogsTheUserOut)
{
    const std::string userId = signedInPlayer("lobby_fay");
    LobbyView* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    // A refused user-data answer, as the service gives for an account it no longer knows.
    RpcResponseModel refused;
    refused.Status = false;
    refused.Message = "The account was not found.";
    lobby->OnProfileEventer(std::nullopt, refused);
    frames(5);
    EXPECT_EQ(screen<LobbyView>(), nullptr) << "the lobby stayed after a refused answer";
    EXPECT_NE(screen<LoginView>(), nullptr) << "the login screen did not open";
    EXPECT_EQ(storedUser(), "");
    // The login screen shows the service's message.
    auto popups = openDialogs<MessagePopDialog>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups.front()->message->text(), "The account was not found.");
    (void)userId;
}

TEST_F(LobbyLiveTest, levelBonusOffersFollowTheBonusText)
{
    signedInPlayer("lobby_gus");
    LobbyView* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    frames(30);
    closeMessages();
    const std::string levelUp = engine::Localization::instance().text(PhraseKeys::LevelIncrease);
    const std::string collect = engine::Localization::instance().text(PhraseKeys::ColloctBonus);

    struct Case {
        const char* bonus;
        bool asks;                // a question with the bonus rather than a plain message
    } cases[] = { { "", false }, { "0", false }, { "500", true }, { "12x", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus);
        LevelArrive record;
        record.LevelBonus = c.bonus;
        record.LevelId = "level-test";
        const int collectsBefore = sent("collectuserlevel");
        lobby->OnLevelIncreaseEventer({ record });
        frames(30);
        auto questions = openDialogs<ConfirmDialogView>();
        if (c.asks) {
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_EQ(questions.front()->message->text(),
                levelUp + "\n" + collect + "\n<color=green><b>" + c.bonus + "</b></color>");
            click(questions.front()->positiveButton->node());
        } else {
            EXPECT_TRUE(questions.empty());
            auto popups = openDialogs<MessagePopDialog>();
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups.front()->message->text(), levelUp);
            click(popups.front()->closeButton->node());
        }
        frames(30);
        EXPECT_EQ(sent("collectuserlevel"), collectsBefore + 1) << "closing the offer did not collect once";
    }
    // An empty list offers nothing.
    lobby->OnLevelIncreaseEventer({});
    frames(30);
    EXPECT_TRUE(openDialogs<MessagePopDialog>().empty());
    EXPECT_TRUE(openDialogs<ConfirmDialogView>().empty());
}

// The welcome mail leaves one unread: the badge counts it, with the number sound when it first
// shows, and not again while it stays.
TEST_F(LobbyLiveTest, theUnreadBadgePlaysItsSoundWhenItFirstShows)
{
    auto audio = std::make_shared<engine::SilentAudioBackend>();
    scene->root().createChild("SoundManager").addComponent<SoundManager>(audio);
    scene->advance(Frame);
    ASSERT_NE(SoundManager::Instance(), nullptr);
    signedInPlayer("lobby_kim");
    LobbyView* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_GT(App::profile.UnReadEmails, 0) << "the service sent no welcome mail";
    EXPECT_TRUE(lobby->msgCount->activeSelf());
    EXPECT_EQ(lobby->badgeText(), std::to_string(App::profile.UnReadEmails));
    EXPECT_EQ(audio->starts().size(), 1u);

    // Further refreshes with the same count play nothing.
    lobby->setupProfile();
    lobby->setupProfile();
    EXPECT_EQ(audio->starts().size(), 1u);

    // The mailbox resets the badge; with sound off, the next refresh shows it silently.
    lobby->OnMessageClick();
    EXPECT_FALSE(lobby->msgCount->activeSelf());
    EXPECT_EQ(lobby->badgeText(), "0");
    StoredSettings::write(StoredSettings::Sound, "N");
    lobby->setupProfile();
    EXPECT_TRUE(lobby->msgCount->activeSelf());
    EXPECT_EQ(audio->starts().size(), 1u);
    // With sound on again and the badge reset, it plays once more.
    StoredSettings::write(StoredSettings::Sound, "Y");
    lobby->OnMessageClick();
    lobby->setupProfile();
    EXPECT_EQ(audio->starts().size(), 2u);
}

TEST_F(LobbyLiveTest, rewardClickBeforeAnyMissionListOpensNothing)
{
    signedInPlayer("lobby_hal");
    LobbyView* lobby = screens->openLobbyView<LobbyView>();
    ASSERT_NE(lobby, nullptr);
    scene->advance(Frame);
    ASSERT_FALSE(lobby->dailyMissionModels.has_value());
    const std::size_t before = dialogs->node().childCount();
    lobby->OnRewardClick();
    EXPECT_EQ(dialogs->node().childCount(), before);
    EXPECT_EQ(capture->count("RewardsDialog"), 0);
}

// The lobby and a league's list in both languages, written for a look.
TEST_F(LobbyLiveTest, screenshotsInBothLanguages)
{
    signedInPlayer("lobby_ivy");
    for (std::string_view language : { engine::Localization::English, engine::Localization::Korean }) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(engine::Localization::instance().setLanguage(language));
        LobbyView* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        frames(60);
        for (auto* popup : openDialogs<MessagePopDialog>())
            popup->OnClose();
        frames(60);
        screenshot("lobby-" + std::string(language) + ".png");
        RookiLeagueDialog* list = openLeague(Leagues[0]);
        ASSERT_NE(list, nullptr);
        frames(60);
        screenshot("table-list-" + std::string(language) + ".png");
        click(list->closeButton->node());
        frames(30);
        lobby->finish();
        frames(5);
    }
}

} // namespace punto::lobby_test
