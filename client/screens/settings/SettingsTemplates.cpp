/*
 * Builds the node trees of the settings dialogs and hands their builders to DialogManager. Each
 * builder makes a root node, lets a layout function fill it and give back references to its parts,
 * then adds the dialog component and copies the references into its fields. They must be set
 * before onStart runs, as it may read them. The four text pages share informationPage; the
 * ranking, settings and support dialogs have layouts of their own.
 */
#include "client/screens/settings/SettingsTemplates.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/layout/Bindings.h"
#include "client/layout/LayoutParts.h"
#include "client/layout/SettingsLayouts.h"
#include "client/screens/settings/AboutUsDialog.h"
#include "client/screens/settings/FaqDialog.h"
#include "client/screens/settings/GameRulesDialog.h"
#include "client/screens/settings/RankingDialog.h"
#include "client/screens/settings/SettingDialog.h"
#include "client/screens/settings/SupportDialog.h"
#include "client/screens/settings/TermsOfServiceDialog.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"

namespace punto {

namespace {

// Looked up at each build, so the phrase is in the language current when the page is made.
std::string pleaseWait()
{
    return engine::Localization::instance().text(PhraseKeys::PleaseWait);
}

// What informationPage hands back. `dialog` refers to the component on the root, so it must not be
// used once the root is gone.
template<typename Page>
struct BuiltPage {
    layout::InformationLayoutRefs refs;
    Page& dialog;
};

// An information page on the root: its layout, and its dialog holding the page's text (in the
// dialog's member of that name) and the close button.
template<typename Page>
BuiltPage<Page> informationPage(engine::Node& root, const std::string& title, const std::string& text,
    layout::VersionLine versionLine, engine::Ref<engine::Text> Page::*shown)
{
    layout::InformationLayoutRefs refs = layout::buildInformationPage(root, title, text, versionLine);
    auto& dialog = root.addComponent<Page>();
    // `shown` picks the member to fill: with &FaqDialog::faqText this line sets dialog.faqText.
    dialog.*shown = refs.text;
    dialog.closeButton = refs.closeButton;
    return { refs, dialog };
}

} // namespace

std::unique_ptr<engine::Node> rankingDialog()
{
    auto root = std::make_unique<engine::Node>("RankingDialog");
    layout::RankingLayoutRefs refs = layout::buildRanking(*root);
    auto& dialog = root->addComponent<RankingDialog>();
    dialog.container = refs.container;
    dialog.closeButton = refs.closeButton;
    // The function itself is the template: a row is made each time the dialog instantiates it.
    dialog.itemPref = layout::rankingRow;
    return root;
}

std::unique_ptr<engine::Node> settingDialog()
{
    auto root = std::make_unique<engine::Node>("SettingDialog");
    layout::SettingLayoutRefs refs = layout::buildSetting(*root);
    auto& dialog = root->addComponent<SettingDialog>();
    dialog.languageDd = refs.languageDd;
    dialog.soundToggle = refs.soundToggle;
    dialog.vibrateToggle = refs.vibrateToggle;
    dialog.versionText = refs.versionText;
    dialog.closeButton = refs.closeButton;
    // These bindings exist before onStart sets the controls, which is why it sets them with
    // Notify::No.
    layout::bindChange(refs.soundToggle, dialog, &SettingDialog::soundChange);
    layout::bindChange(refs.vibrateToggle, dialog, &SettingDialog::vibrateChange);
    layout::bindChange(refs.languageDd, dialog, &SettingDialog::OnLanguageChange);
    layout::bindClick(refs.aboutButton, dialog, &SettingDialog::aboutUs);
    layout::bindClick(refs.rulesButton, dialog, &SettingDialog::rules);
    layout::bindClick(refs.supportButton, dialog, &SettingDialog::support);
    layout::bindClick(refs.faqButton, dialog, &SettingDialog::faq);
    return root;
}

std::unique_ptr<engine::Node> aboutUsDialog()
{
    auto root = std::make_unique<engine::Node>("AboutUsDialog");
    // `dialog` names the component itself, not a copy, so setting versionText below reaches the
    // page. This is the one text page that asks for a version line.
    auto [refs, dialog] = informationPage(*root, layout::phraseOr("AboutUsTitle", "About us"), pleaseWait(),
        layout::VersionLine::Yes, &AboutUsDialog::aboutText);
    dialog.versionText = refs.versionText;
    return root;
}

std::unique_ptr<engine::Node> gameRulesDialog()
{
    auto root = std::make_unique<engine::Node>("GameRulesDialog");
    // The result is dropped because informationPage has already set ruleText and the close button.
    informationPage(*root, layout::phraseOr("GameRulesTitle", "Game rules"), pleaseWait(), layout::VersionLine::No,
        &GameRulesDialog::ruleText);
    return root;
}

std::unique_ptr<engine::Node> faqDialog()
{
    auto root = std::make_unique<engine::Node>("FaqDialog");
    informationPage(*root, layout::phraseOr("FaqTitle", "Frequently asked questions"), pleaseWait(), layout::VersionLine::No,
        &FaqDialog::faqText);
    return root;
}

std::unique_ptr<engine::Node> termsOfServiceDialog()
{
    auto root = std::make_unique<engine::Node>("TermsOfServiceDialog");
    // TermsOfServiceDialog::onStart writes no wait phrase, so the text given here is what shows
    // until the service's page comes.
    informationPage(*root, layout::phraseOr("TermsTitle", "Terms of service"),
        layout::phraseOr("TermsPlaceholder", "The terms of service are on their way..."), layout::VersionLine::No,
        &TermsOfServiceDialog::textData);
    return root;
}

std::unique_ptr<engine::Node> supportDialog()
{
    auto root = std::make_unique<engine::Node>("SupportDialog");
    layout::SupportLayoutRefs refs = layout::buildSupport(*root);
    auto& dialog = root->addComponent<SupportDialog>();
    dialog.versionText = refs.versionText;
    dialog.closeButton = refs.closeButton;
    return root;
}

// Stores the functions, not their results: no dialog is built here, and each later call makes a
// fresh tree.
void setSettingsTemplates(DialogManager& dialogs)
{
    dialogs.rankingDialog = rankingDialog;
    dialogs.settingDialog = settingDialog;
    dialogs.aboutUsDialog = aboutUsDialog;
    dialogs.gameRulesDialog = gameRulesDialog;
    dialogs.faqDialog = faqDialog;
    dialogs.termsOfServiceDialog = termsOfServiceDialog;
    dialogs.supportDialog = supportDialog;
}

} // namespace punto
