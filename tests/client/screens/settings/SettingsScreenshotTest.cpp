// Screenshots of the ranking, the settings and every information page over the lobby, in
// English and in Korean, with the texts the real account service answers.
#include "tests/client/screens/settings/SettingsStack.h"

#include "client/foundation/PhraseKeys.h"
#include "client/screens/settings/AboutUsDialog.h"
#include "client/screens/settings/FaqDialog.h"
#include "client/screens/settings/GameRulesDialog.h"
#include "client/screens/settings/RankingDialog.h"
#include "client/screens/settings/SettingDialog.h"
#include "client/screens/settings/SupportDialog.h"
#include "client/screens/settings/TermsOfServiceDialog.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace punto::settings_test {

// Takes one picture per dialog and language, with extra ones for the sound switch turned off and
// the language list open. Dialogs are opened straight from the dialog layer with the lobby as
// owner, not through footer clicks. Each is closed before the next, so pictures do not overlap and
// the lobby can be rebuilt when the language changes.
class SettingsScreenshotTest : public SettingsStack { };

TEST_F(SettingsScreenshotTest, everyDialogInBothLanguages)
{
    const std::pair<const char*, std::int64_t> players[] = {
        { "shot_ann", 2'450'000 }, { "shot_bob", 0 }, { "shot_cat", 86'500 }, { "shot_dee", 731'250 } };
    // signedInPlayer answers the user id that the database update needs. The four amounts are out
    // of order, so the pictured ranking has to sort them.
    for (const auto& [name, accumulated] : players)
        setAccumulated(signedInPlayer(name), accumulated);
    LobbyView* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    for (std::string_view language : { engine::Localization::English, engine::Localization::Korean }) {
        SCOPED_TRACE(std::string(language));
        // The rebuilt lobby replaces the old one, so the pointer must be renewed before any dialog
        // is opened on it.
        lobby = useLanguage(language);
        ASSERT_NE(lobby, nullptr);
        const std::string suffix = language == engine::Localization::Korean ? "-ko.png" : "-en.png";
        // Looked up after the switch, so it is the waiting text in the language now shown.
        const std::string pleaseWait = engine::Localization::instance().text(PhraseKeys::PleaseWait);

        auto* ranking = dialogs->getRankingDialog(lobby);
        ASSERT_NE(ranking, nullptr);
        EXPECT_TRUE(runUntil([&] { return ranking->container->childCount() == 4; }));
        frames(30);
        screenshot("ranking" + suffix);
        closeDialogs();

        auto* settings = dialogs->getSettingDialog(lobby);
        ASSERT_NE(settings, nullptr);
        frames(30);
        screenshot("settings" + suffix);
        click(settings->soundToggle->node());
        EXPECT_FALSE(settings->isSound);
        screenshot("settings-sound-off" + suffix);
        // Switched back on because the choice is stored: otherwise the second language would start
        // with the sound off and the first click would turn it on.
        click(settings->soundToggle->node());
        EXPECT_TRUE(settings->isSound);
        click(settings->languageDd->node());
        screenshot("settings-language" + suffix);
        // The open list is put away before the dialog that owns the drop-down is closed.
        settings->languageDd->hide();
        closeDialogs();

        struct Page {
            const char* name;
            std::function<engine::Text*()> open;
        };
        // Each entry opens its dialog and answers its text, or null if the dialog did not open.
        // The lambdas capture lobby by reference and run within the same round, so they use the
        // current one.
        const Page pages[] = {
            { "about", [&] { auto* d = dialogs->getAboutUsDialogView(lobby); return d ? d->aboutText.get() : nullptr; } },
            { "rules", [&] { auto* d = dialogs->getGameRuleDialogView<GameRulesDialog>(lobby); return d ? d->ruleText.get() : nullptr; } },
            { "faq", [&] { auto* d = dialogs->getFaqDialogView<FaqDialog>(lobby); return d ? d->faqText.get() : nullptr; } },
            { "terms", [&] { auto* d = dialogs->getTermsOfServiceDialog(lobby); return d ? d->textData.get() : nullptr; } },
        };
        for (const Page& page : pages) {
            SCOPED_TRACE(page.name);
            engine::Text* text = page.open();
            ASSERT_NE(text, nullptr);
            // The reference turns null if the text is destroyed during the wait, and the condition
            // below then stays false instead of reading a dead object.
            engine::Ref<engine::Text> held(text);
            const std::string before = text->text();
            // Two values are ruled out, the text at opening and the waiting phrase, so a change
            // from one placeholder to the other does not count as the page.
            EXPECT_TRUE(runUntil([&] { return held && held->text() != before && held->text() != pleaseWait; }))
                << "the page never came";
            frames(30);
            screenshot(std::string(page.name) + suffix);
            closeDialogs();
        }

        auto* support = dialogs->getSupportDialogView(lobby);
        ASSERT_NE(support, nullptr);
        frames(30);
        screenshot("support" + suffix);
        closeDialogs();
    }
}

} // namespace punto::settings_test
