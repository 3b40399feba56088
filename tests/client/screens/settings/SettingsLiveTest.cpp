// The ranking, the settings and the information pages against the real account service: the
// rows of the service's ranking, the pages in both languages at the addresses the service
// answers, a page that cannot come, the two switches kept in the stored settings and the
// language chosen in the drop-down.
#include "tests/client/screens/settings/SettingsStack.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/StoredSettings.h"
#include "client/net/RpcController.h"
#include "client/screens/settings/AboutUsDialog.h"
#include "client/screens/settings/FaqDialog.h"
#include "client/screens/settings/GameRulesDialog.h"
#include "client/screens/settings/RankingDialog.h"
#include "client/screens/settings/SettingDialog.h"
#include "client/screens/settings/SupportDialog.h"
#include "client/screens/settings/TermsOfServiceDialog.h"
#include "client/screens/signin/LoginView.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace punto::settings_test {

using screens_test::childText;

// Walks a signed-in player through the ranking, settings, page and support dialogs by clicking
// real nodes, and opens the terms from the login screen, which needs no player. Database amounts
// are written before the lobby opens, so they are in place when a dialog asks the service. Answers
// arrive over later frames, so the tests wait with runUntil before they compare text. Language,
// base address and stored settings are shared by the whole process. A test closes its dialogs
// before it opens the next round, because a lobby is rebuilt in a new language only once they are
// gone.
class SettingsLiveTest : public SettingsStack {
protected:
    // The pointers are raw and do not keep the rows alive, so the vector has to be taken again
    // after a new list arrives.
    std::vector<Node*> rows(RankingDialog& ranking) { return screens_test::liveChildren(*ranking.container); }

    // Needs an open lobby, since the click goes to its footer. The result can be null, so callers
    // assert on it before use.
    SettingDialog* openSettings()
    {
        click("LobbyView/Footer/Setting");
        return theOpen<SettingDialog>();
    }
};

TEST_F(SettingsLiveTest, theRankingShowsTheServiceLinesInOrderAndAnEmptyListShowsNone)
{
    const std::string low = signedInPlayer("rank_low");
    const std::string high = signedInPlayer("rank_high");
    const std::string mid = signedInPlayer("rank_mid");
    // The players signed in as low, high, mid, so neither sign-in order nor its reverse gives the
    // expected order. rank_low gets no amount and must come last with 0.00.
    setAccumulated(high, 1'234'567);
    setAccumulated(mid, 5'000);
    ASSERT_NE(openLobby(), nullptr);

    click("LobbyView/Footer/Ranking");
    RankingDialog* ranking = theOpen<RankingDialog>();
    ASSERT_NE(ranking, nullptr);
    EXPECT_GE(sent("getrankinglist"), 1);
    // This has to stop the test on failure: the loop below indexes expected by row, and a fourth
    // row would read past its three entries.
    ASSERT_TRUE(runUntil([&] { return rows(*ranking).size() == 3; })) << rows(*ranking).size() << " rows";

    struct Line {
        const char* rank;
        std::string nickName;
        const char* accumulated;
    };
    // Winnings are shown with grouped thousands and two decimals: 1234567 becomes "1,234,567.00",
    // and an untouched account shows "0.00".
    const Line expected[] = {
        { "1", "rank_high-nick", "1,234,567.00" },
        { "2", "rank_mid-nick", "5,000.00" },
        { "3", "rank_low-nick", "0.00" },
    };
    auto shown = rows(*ranking);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(expected[i].nickName);
        EXPECT_TRUE(shown[i]->activeSelf());
        EXPECT_EQ(childText(*shown[i], "Rank"), expected[i].rank);
        EXPECT_EQ(childText(*shown[i], "NickName"), expected[i].nickName);
        EXPECT_EQ(childText(*shown[i], "Accumulated"), expected[i].accumulated);
        EXPECT_EQ(childText(*shown[i], "Level"), "1");
        EXPECT_FALSE(childText(*shown[i], "WinRate").empty());
        // The first row has none before it. World y grows upwards, so a lower row has the smaller
        // y.
        if (i > 0) {
            EXPECT_LT(shown[i]->worldPosition().y, shown[i - 1]->worldPosition().y) << "each row stands below the one before";
        }
    }

    // A line whose winnings are not a number is left after its name; the others are whole.
    RankingModel odd;
    odd.Rank = "1";
    odd.Level = "7";
    odd.NickName = "odd";
    odd.Accumulated = "lots";
    odd.WinRate = "50%";
    // The copy keeps the level and the "50%" win rate, so an empty WinRate in the odd row can only
    // come from its unreadable winnings.
    RankingModel fine = odd;
    fine.Rank = "2";
    fine.Accumulated = "-2500.5";
    // Raises the receive event directly, without a request, so the dialog that is already open has
    // to pick it up.
    RpcController::OnRankingReceiveEventer(std::vector<RankingModel> { odd, fine });
    frames(2);
    shown = rows(*ranking);
    // Two rows, not five: a new list replaces the three from the service instead of adding to
    // them.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(childText(*shown[0], "NickName"), "odd");
    // The cell is empty rather than "0.00", and WinRate, filled after it, is empty too.
    EXPECT_EQ(childText(*shown[0], "Accumulated"), "");
    EXPECT_EQ(childText(*shown[0], "WinRate"), "");
    EXPECT_EQ(childText(*shown[1], "Accumulated"), "-2,500.50");
    EXPECT_EQ(childText(*shown[1], "WinRate"), "50%");

    RpcController::OnRankingReceiveEventer(std::vector<RankingModel> {});
    frames(2);
    EXPECT_TRUE(rows(*ranking).empty());
    // Counts the container's own children without going through rows(), so no leftover node can
    // hide behind that helper.
    EXPECT_EQ(ranking->container->childCount(), 0u);
}

TEST_F(SettingsLiveTest, eachPageShowsTheServiceTextInTheLanguageAtItsAddress)
{
    signedInPlayer("pages_ann");
    ASSERT_NE(openLobby(), nullptr);
    struct PageCase {
        const char* button; // under the settings dialog
        std::string_view page;
        std::string_view language;
        const char* addressEnd;
    };
    // Rows alternate between the languages, so from the second row on each useLanguage call really
    // changes the language and waits for a rebuilt lobby. Korean adds "&&ln=kr" to the address;
    // English adds nothing.
    const PageCase cases[] = {
        { "Faq", "faqs", engine::Localization::Korean, "/api/getcmspage?pagename=faqs&&ln=kr" },
        { "Faq", "faqs", engine::Localization::English, "/api/getcmspage?pagename=faqs" },
        { "AboutUs", "AboutUs", engine::Localization::Korean, "/api/getcmspage?pagename=AboutUs&&ln=kr" },
        { "AboutUs", "AboutUs", engine::Localization::English, "/api/getcmspage?pagename=AboutUs" },
        { "Rules", "gamerules", engine::Localization::Korean, "/api/getcmspage?pagename=gamerules&&ln=kr" },
        { "Rules", "gamerules", engine::Localization::English, "/api/getcmspage?pagename=gamerules" },
    };
    for (const PageCase& page : cases) {
        SCOPED_TRACE(std::string(page.page) + " in " + std::string(page.language));
        // Comes before openSettings because the click must land on the rebuilt lobby. The returned
        // lobby is only checked for null, as later clicks find it by path.
        ASSERT_NE(useLanguage(page.language), nullptr);
        SettingDialog* settings = openSettings();
        ASSERT_NE(settings, nullptr);
        click(childOf(settings->node(), page.button));

        // Each branch takes the text and address from its own dialog type, so the checks after the
        // branches are written once for all the pages.
        engine::Text* text = nullptr;
        std::string address;
        if (page.page == "faqs") {
            auto* faq = theOpen<FaqDialog>();
            ASSERT_NE(faq, nullptr);
            text = faq->faqText.get();
            address = faq->address();
        } else if (page.page == "AboutUs") {
            auto* about = theOpen<AboutUsDialog>();
            ASSERT_NE(about, nullptr);
            text = about->aboutText.get();
            address = about->address();
            // The phrase is looked up in the current language, so this also checks that the
            // version label follows the switch.
            EXPECT_EQ(about->versionText->text(), phrase(PhraseKeys::Version) + " " + lobby_test::GameVersion);
        } else {
            auto* rules = theOpen<GameRulesDialog>();
            ASSERT_NE(rules, nullptr);
            text = rules->ruleText.get();
            address = rules->address();
        }
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(address, serviceAddress() + page.addressEnd);
        const std::string seeded = seededPage(page.page, page.language);
        // seededPage answers an empty string when its file cannot be read, and the wait below
        // would then accept a blank page.
        ASSERT_FALSE(seeded.empty());
        EXPECT_TRUE(runUntil([&] { return text->text() == seeded; })) << "shown: " << text->text().substr(0, 80);
        frames(2);
        // The page is longer than its window: the wheel over it brings its end into view.
        Node& window = *text->node().parent();
        ASSERT_GT(text->node().size().y, window.size().y) << "the page's text does not grow with the page";
        // Taken before the scrolling. The text moves up as the page scrolls down, so its y must
        // end above this value.
        const float top = text->node().worldPosition().y;
        for (int step = 0; step < 100; ++step) {
            // The event is placed at the window's own position, and a frame runs after each step
            // so that every wheel step is handled separately.
            events->input().pushScroll(window.worldPosition().x, window.worldPosition().y, 0, -1);
            scene->advance(lobby_test::Frame);
        }
        frames(10);
        EXPECT_GT(text->node().worldPosition().y, top) << "the page did not scroll";
        closeDialogs();
    }
}

TEST_F(SettingsLiveTest, theLoginScreenOpensTheTermsWithTheServicePage)
{
    for (std::string_view language : { engine::Localization::English, engine::Localization::Korean }) {
        SCOPED_TRACE(std::string(language));
        // Sets the language directly: useLanguage answers the open lobby, and there is none here
        // to return.
        ASSERT_TRUE(engine::Localization::instance().setLanguage(language));
        auto* login = screens->openLoginView<LoginView>();
        ASSERT_NE(login, nullptr);
        frames(2);
        click(login->termsButton->node());
        auto* terms = theOpen<TermsOfServiceDialog>();
        ASSERT_NE(terms, nullptr);
        // The dialog belongs to the screen that opened it, which is what lets finish() below take
        // it away.
        EXPECT_EQ(terms->activity.get(), login);
        EXPECT_EQ(terms->address(), serviceAddress() + "/api/getcmspage?pagename=privacypolicy"
                + (language == engine::Localization::Korean ? "&&ln=kr" : ""));
        const std::string seeded = seededPage("privacypolicy", language);
        EXPECT_TRUE(runUntil([&] { return terms->textData->text() == seeded; })) << terms->textData->text().substr(0, 80);
        login->finish();
        // Nothing closes the terms explicitly. Finishing the login screen alone must empty the
        // dialog layer before the next language starts.
        EXPECT_TRUE(runUntil([&] { return dialogs->node().childCount() == 0; }));
    }
}

TEST_F(SettingsLiveTest, aPageThatCannotComeLeavesItsWaitingText)
{
    signedInPlayer("pages_bob");
    ASSERT_NE(openLobby(), nullptr);
    struct FailureCase {
        const char* what;
        std::string base;
        const char* logged;
    };
    const FailureCase cases[] = {
        // Nothing listens on the discard port of the loopback: the request fails on the network.
        { "no service", "http://127.0.0.1:9", "FaqDialog: the page \"faqs\" did not come" },
        // The service answers, but at that address with no page record.
        { "no page there", serviceAddress() + "/pictures", "FaqDialog: the page \"faqs\" did not come" },
    };
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.what);
        // Changed only after the lobby is open, so signing in and entering still use the real
        // service. TearDown puts the saved base back.
        ASSERT_TRUE(Constants::Ws::setBase(failure.base));
        // Both cases log the same line, so the second must see the count rise above what the first
        // left; a plain check for its presence would pass at once.
        const int before = capture->count(failure.logged);
        SettingDialog* settings = openSettings();
        ASSERT_NE(settings, nullptr);
        click(childOf(settings->node(), "Faq"));
        auto* faq = theOpen<FaqDialog>();
        ASSERT_NE(faq, nullptr);
        EXPECT_TRUE(runUntil([&] { return capture->count(failure.logged) > before; })) << "the failure was never logged";
        // A few more frames give a late write to the text the chance to show up before it is
        // compared.
        frames(5);
        EXPECT_EQ(faq->faqText->text(), phrase(PhraseKeys::PleaseWait));
        closeDialogs();
    }
}

TEST_F(SettingsLiveTest, theSwitchesAreStoredAndShownAtTheNextOpening)
{
    signedInPlayer("switch_cat");
    ASSERT_NE(openLobby(), nullptr);
    // The defaults below mean something only if no earlier value is stored.
    ASSERT_FALSE(engine::Settings::instance().hasKey(StoredSettings::Sound.key));

    // Nothing stored: both on, and opening stores nothing.
    SettingDialog* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isSound);
    EXPECT_TRUE(settings->isVibrate);
    EXPECT_TRUE(settings->soundToggle->isOn());
    EXPECT_TRUE(settings->vibrateToggle->isOn());
    EXPECT_EQ(settings->versionText->text(), "V" + lobby_test::GameVersion);
    EXPECT_FALSE(engine::Settings::instance().hasKey(StoredSettings::Sound.key));
    closeDialogs();

    // Pointers to members let one loop check both switches: the stored setting, the visible
    // control and the dialog's own flag.
    struct SwitchCase {
        const char* toggle;
        const StoredSetting& setting;
        engine::Ref<engine::Toggle> SettingDialog::*control;
        bool SettingDialog::*state;
    };
    const SwitchCase cases[] = {
        { "SoundToggle", StoredSettings::Sound, &SettingDialog::soundToggle, &SettingDialog::isSound },
        { "VibrateToggle", StoredSettings::Vibrate, &SettingDialog::vibrateToggle, &SettingDialog::isVibrate },
    };
    for (const SwitchCase& entry : cases) {
        SCOPED_TRACE(entry.toggle);
        settings = openSettings();
        ASSERT_NE(settings, nullptr);
        click(childOf(settings->node(), entry.toggle));
        EXPECT_FALSE(settings->*entry.state);
        // The value is read while the dialog is still open, so the click itself must store it, not
        // the closing.
        EXPECT_EQ(StoredSettings::read(entry.setting), "N");
        closeDialogs();

        // A fresh dialog has to take its state from the stored "N". The old pointer is not used
        // after closeDialogs.
        settings = openSettings();
        ASSERT_NE(settings, nullptr);
        EXPECT_FALSE(settings->*entry.state);
        EXPECT_FALSE((settings->*entry.control)->isOn()) << "the next opening shows the switch off";
        // The second click covers the way back to "Y" and leaves this switch on before the next
        // one is tried.
        click(childOf(settings->node(), entry.toggle));
        EXPECT_EQ(StoredSettings::read(entry.setting), "Y");
        EXPECT_TRUE(settings->*entry.state);
        closeDialogs();
    }
}

TEST_F(SettingsLiveTest, theLanguageDropDownChangesTheLanguage)
{
    signedInPlayer("lang_dee");
    ASSERT_NE(openLobby(), nullptr);
    SettingDialog* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->languageDd->value(), 0);

    click(settings->languageDd->node());
    ASSERT_TRUE(settings->languageDd->isExpanded());
    // Items are named by index and label. The escapes spell the same label that the caption must
    // show afterwards.
    click(childOf(*settings->languageDd->list(), "Item 1: \uD55C\uAD6D\uC5B4"));
    EXPECT_EQ(engine::Localization::instance().language(), engine::Localization::Korean);
    EXPECT_EQ(settings->languageDd->captionText()->text(), "\uD55C\uAD6D\uC5B4");

    // A page opened now comes in Korean; the settings opened again show Korean.
    click(childOf(settings->node(), "Faq"));
    auto* faq = theOpen<FaqDialog>();
    ASSERT_NE(faq, nullptr);
    EXPECT_TRUE(faq->address().ends_with("&&ln=kr"));
    // Closing everything also lets the lobby be rebuilt in Korean before the settings are opened
    // from it again.
    closeDialogs();
    settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->languageDd->value(), 1);

    // Entries that name no language change nothing; entry 0 is English.
    settings->OnLanguageChange(5);
    EXPECT_EQ(engine::Localization::instance().language(), engine::Localization::Korean);
    click(settings->languageDd->node());
    ASSERT_TRUE(settings->languageDd->isExpanded());
    click(childOf(*settings->languageDd->list(), "Item 0: English"));
    EXPECT_EQ(engine::Localization::instance().language(), engine::Localization::English);
}

TEST_F(SettingsLiveTest, theSupportPageShowsTheVersionAndItsContacts)
{
    signedInPlayer("support_eve");
    ASSERT_NE(openLobby(), nullptr);
    SettingDialog* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    click(childOf(settings->node(), "Support"));
    auto* support = theOpen<SupportDialog>();
    ASSERT_NE(support, nullptr);
    // Though opened from the settings, the support page hangs on the same activity as they do, not
    // on the settings dialog.
    EXPECT_EQ(support->activity.get(), settings->activity.get()) << "both belong to the lobby";
    EXPECT_EQ(support->versionText->text(), phrase(PhraseKeys::Version) + " " + lobby_test::GameVersion);
    EXPECT_FALSE(childOf(support->node(), "Email").children().empty());
}

} // namespace punto::settings_test
