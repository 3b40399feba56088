// The rewards dialog end to end: the lobby's reward button opens it with the first daily
// reward the real account service offers, its picture comes from the address the service
// gives, and a claim closes it while the lobby takes the new chip balance.
#include "tests/client/screens/lobby/LobbyStack.h"

#include "client/foundation/Util.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/screens/rewards/RewardsDialog.h"
#include "client/screens/rewards/RewardsTemplates.h"
#include "engine/platform/HttpClient.h"
#include "engine/ui/Image.h"

#include <gmock/gmock.h>

#include <charconv>

namespace punto::rewards_test {

using engine::Node;
using lobby_test::Frame;

namespace {

std::int64_t number(const NullableText& text)
{
    std::int64_t value = 0;
    const std::string digits = text.value_or("");
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    EXPECT_TRUE(error == std::errc() && end == digits.data() + digits.size()) << digits;
    return value;
}

} // namespace

class RewardsDialogLiveTest : public lobby_test::LobbyStack {
protected:
    RewardsDialogLiveTest() : LobbyStack("screens-rewards") { }

    void SetUp() override
    {
        LobbyStack::SetUp();
        if (HasFatalFailure())
            return;
        setRewardsTemplates(*dialogs);
        // The test settings give the pictures a base that leads nowhere: the service starts
        // again on its port with none, so that it gives its own address, as it does in play.
        accounts.reset();
        accountSettings.publicBaseUrl.clear();
        accountSettings.port = accountPort;
        accounts = std::make_unique<account::AccountService>(accountSettings, clock);
        ASSERT_EQ(accounts->start(), accountPort);
        // The pictures come over HTTP, answered on the scene's main thread.
        http = std::make_unique<engine::HttpClient>(scene->mainThread());
    }

    void TearDown() override
    {
        http.reset();
        LobbyStack::TearDown();
    }

    // A signed-in user's lobby once the service's daily rewards have arrived.
    LobbyView* lobbyWithRewards(const std::string& name)
    {
        signedInPlayer(name);
        LobbyView* lobby = openLobby();
        if (!lobby)
            return nullptr;
        engine::Ref<LobbyView> held(lobby);
        EXPECT_TRUE(runUntil([&] { return held && held->dailyMissionModels && !held->dailyMissionModels->empty(); }))
            << "no daily rewards arrived";
        return held.get();
    }

    RewardsDialog* pressRewardButton()
    {
        click("LobbyView/Footer/Reward");
        return theOpen<RewardsDialog>();
    }

    // The picture the template shows before any picture arrived.
    static engine::PicturePtr templatePicture()
    {
        auto made = rewardsDialog();
        return made->getComponent<RewardsDialog>()->imageReward->sprite()->picture;
    }

    bool showsDownloadedPicture(const engine::Ref<RewardsDialog>& box)
    {
        if (!box || !box->imageReward || !box->imageReward->sprite())
            return false;
        const auto& sprite = *box->imageReward->sprite();
        return sprite.picture && sprite.picture != shownBefore && sprite.pixelsPerUnit == 10.0f;
    }

    std::unique_ptr<engine::HttpClient> http;
    engine::PicturePtr shownBefore;
};

TEST_F(RewardsDialogLiveTest, theFirstRewardShowsItsPictureAndAClaimClosesTheDialogWhileTheLobbyTakesTheChips)
{
    LobbyView* lobby = lobbyWithRewards("reward_ann");
    ASSERT_NE(lobby, nullptr);
    const DailyMissionModel first = lobby->dailyMissionModels->front();
    const std::size_t offered = lobby->dailyMissionModels->size();
    const std::int64_t chipsBefore = App::profile.Chips;
    EXPECT_THAT(first.PicUrl.value_or(""), ::testing::StartsWith("http://127.0.0.1:" + std::to_string(accountPort) + "/pictures/"));

    RewardsDialog* opened = pressRewardButton();
    ASSERT_NE(opened, nullptr);
    engine::Ref<RewardsDialog> box(opened);
    ASSERT_TRUE(box->dailyMissionModel.has_value());
    EXPECT_EQ(box->dailyMissionModel->RewardId, first.RewardId);
    EXPECT_EQ(box->rewardValue->text(), "+" + Util::coinFormat(number(first.RewardValue)) + " "
                                            + engine::Localization::instance().text("RewardsChips"));
    shownBefore = templatePicture();
    ASSERT_TRUE(runUntil([&] { return showsDownloadedPicture(box); })) << "the reward's picture never arrived";
    EXPECT_GT(box->imageReward->sprite()->picture->width(), 4);
    EXPECT_GT(box->imageReward->sprite()->picture->height(), 4);
    EXPECT_EQ(box->imageReward->sprite()->pivot, (engine::Vec2 { 0.5f, 0.5f }));

    // A press through the input queue, and a second one before the answer: one claim goes out.
    Node& claim = *box->node().findPath("Claim");
    auto place = claim.worldPosition();
    events->input().pushPointerDown(place.x, place.y);
    scene->advance(Frame);
    events->input().pushPointerUp(place.x, place.y);
    scene->advance(Frame);
    ASSERT_TRUE(box && box->claimSent());
    box->claimReward();
    ASSERT_TRUE(runUntil([&] { return !box; })) << "the claim's answer did not close the dialog";
    EXPECT_EQ(sent("collectloginreward"), 1);

    // The lobby took the balance of the answer and dropped the reward it had.
    const std::int64_t expected = chipsBefore + number(first.RewardValue);
    EXPECT_EQ(App::profile.Chips, expected);
    EXPECT_EQ(lobby->chips->text(), Util::coinFormat(expected));
    ASSERT_TRUE(lobby->dailyMissionModels.has_value());
    EXPECT_EQ(lobby->dailyMissionModels->size(), offered - 1);
    EXPECT_EQ(screen<LobbyView>(), lobby);
    EXPECT_TRUE(failedCalls.empty());
}

TEST_F(RewardsDialogLiveTest, aClaimTheServiceRefusesStillClosesTheDialog)
{
    LobbyView* lobby = lobbyWithRewards("reward_bob");
    ASSERT_NE(lobby, nullptr);
    engine::Ref<RewardsDialog> box(dialogs->getRewardsDialog(lobby));
    ASSERT_TRUE(box);
    DailyMissionModel unknown = lobby->dailyMissionModels->front();
    unknown.RewardId = "no-such-reward";
    box->setReward(unknown);
    frames(5);
    box->claimReward();
    const std::int64_t chipsBefore = App::profile.Chips;
    const std::size_t offered = lobby->dailyMissionModels->size();
    ASSERT_TRUE(runUntil([&] { return !box; })) << "a refused claim left the dialog open";
    EXPECT_EQ(sent("collectloginreward"), 1);

    // The lobby keeps the chips and the mission, and says why.
    EXPECT_EQ(App::profile.Chips, chipsBefore);
    EXPECT_EQ(lobby->chips->text(), Util::coinFormat(chipsBefore));
    EXPECT_EQ(lobby->dailyMissionModels->size(), offered);
    EXPECT_EQ(openDialogs<MessagePopDialog>().size(), 1u) << "the refusal is not shown";
}

TEST_F(RewardsDialogLiveTest, aPictureThatDoesNotLoadLeavesTheTemplatePicture)
{
    LobbyView* lobby = lobbyWithRewards("reward_cat");
    ASSERT_NE(lobby, nullptr);
    struct Case {
        std::string picUrl;
        std::string logged; // the line that says the picture will not come
    };
    const Case cases[] = {
        { "", "has no picture address" },
        { "http://127.0.0.1:" + std::to_string(net_test::unusedPort()) + "/pictures/daily-1.png", "Error Downloading=" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.picUrl);
        const int before = capture->count(test.logged);
        engine::Ref<RewardsDialog> box(dialogs->getRewardsDialog(lobby));
        ASSERT_TRUE(box);
        const engine::PicturePtr shown = box->imageReward->sprite()->picture;
        DailyMissionModel reward = lobby->dailyMissionModels->front();
        reward.PicUrl = test.picUrl;
        box->setReward(reward);
        ASSERT_TRUE(runUntil([&] { return capture->count(test.logged) > before; })) << "expected a line with " << test.logged;
        frames(5);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->imageReward->sprite()->picture, shown);
        box->OnClose();
        frames(30);
    }
}

// The rewards dialog with the service's picture in both languages, written for a look.
TEST_F(RewardsDialogLiveTest, screenshotsInBothLanguages)
{
    signedInPlayer("reward_dee");
    for (std::string_view language : { engine::Localization::English, engine::Localization::Korean }) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(engine::Localization::instance().setLanguage(language));
        App::profile = Profile {};
        LobbyView* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        engine::Ref<LobbyView> held(lobby);
        ASSERT_TRUE(runUntil([&] { return held && held->dailyMissionModels && !held->dailyMissionModels->empty(); }));
        RewardsDialog* opened = pressRewardButton();
        ASSERT_NE(opened, nullptr);
        engine::Ref<RewardsDialog> box(opened);
        shownBefore = templatePicture();
        ASSERT_TRUE(runUntil([&] { return showsDownloadedPicture(box); }));
        frames(60);
        screenshot("rewards-" + std::string(language) + ".png");
        lobby->finish();
        frames(30);
    }
}

} // namespace punto::rewards_test
