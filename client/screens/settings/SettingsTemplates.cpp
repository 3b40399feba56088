#include "client/screens/settings/SettingsTemplates.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/framework/DialogManager.h"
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

// The controls are children of the dialog and go before it, so their subscriptions end with
// them; the reference only guards a handler that would outlive the dialog.
void bind(const engine::Ref<engine::Button>& button, SettingDialog& dialog, void (SettingDialog::*operation)())
{
    if (!button)
        return;
    button->onClick.subscribe([owner = engine::Ref<SettingDialog>(&dialog), operation] {
        if (owner)
            (owner.get()->*operation)();
    });
}

void bind(const engine::Ref<engine::Toggle>& toggle, SettingDialog& dialog, void (SettingDialog::*operation)(bool))
{
    if (!toggle)
        return;
    toggle->onValueChanged.subscribe([owner = engine::Ref<SettingDialog>(&dialog), operation](bool on) {
        if (owner)
            (owner.get()->*operation)(on);
    });
}

std::string pleaseWait()
{
    return engine::Localization::instance().text(PhraseKeys::PleaseWait);
}

} // namespace

std::unique_ptr<engine::Node> rankingDialog()
{
    auto root = std::make_unique<engine::Node>("RankingDialog");
    layout::RankingLayoutRefs refs = layout::buildRanking(*root);
    auto& dialog = root->addComponent<RankingDialog>();
    dialog.container = refs.container;
    dialog.closeButton = refs.closeButton;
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
    bind(refs.soundToggle, dialog, &SettingDialog::soundChange);
    bind(refs.vibrateToggle, dialog, &SettingDialog::vibrateChange);
    if (refs.languageDd)
        refs.languageDd->onValueChanged.subscribe([owner = engine::Ref<SettingDialog>(&dialog)](int index) {
            if (owner)
                owner->OnLanguageChange(index);
        });
    bind(refs.aboutButton, dialog, &SettingDialog::aboutUs);
    bind(refs.rulesButton, dialog, &SettingDialog::rules);
    bind(refs.supportButton, dialog, &SettingDialog::support);
    bind(refs.faqButton, dialog, &SettingDialog::faq);
    return root;
}

std::unique_ptr<engine::Node> aboutUsDialog()
{
    auto root = std::make_unique<engine::Node>("AboutUsDialog");
    layout::InformationLayoutRefs refs = layout::buildInformationPage(
        *root, layout::phraseOr("AboutUsTitle", "About us"), pleaseWait(), layout::VersionLine::Yes);
    auto& dialog = root->addComponent<AboutUsDialog>();
    dialog.aboutText = refs.text;
    dialog.versionText = refs.versionText;
    dialog.closeButton = refs.closeButton;
    return root;
}

std::unique_ptr<engine::Node> gameRulesDialog()
{
    auto root = std::make_unique<engine::Node>("GameRulesDialog");
    layout::InformationLayoutRefs refs = layout::buildInformationPage(
        *root, layout::phraseOr("GameRulesTitle", "Game rules"), pleaseWait(), layout::VersionLine::No);
    auto& dialog = root->addComponent<GameRulesDialog>();
    dialog.ruleText = refs.text;
    dialog.closeButton = refs.closeButton;
    return root;
}

std::unique_ptr<engine::Node> faqDialog()
{
    auto root = std::make_unique<engine::Node>("FaqDialog");
    layout::InformationLayoutRefs refs = layout::buildInformationPage(
        *root, layout::phraseOr("FaqTitle", "Frequently asked questions"), pleaseWait(), layout::VersionLine::No);
    auto& dialog = root->addComponent<FaqDialog>();
    dialog.faqText = refs.text;
    dialog.closeButton = refs.closeButton;
    return root;
}

std::unique_ptr<engine::Node> termsOfServiceDialog()
{
    auto root = std::make_unique<engine::Node>("TermsOfServiceDialog");
    layout::InformationLayoutRefs refs = layout::buildInformationPage(*root,
        layout::phraseOr("TermsTitle", "Terms of service"),
        layout::phraseOr("TermsPlaceholder", "The terms of service are on their way..."), layout::VersionLine::No);
    auto& dialog = root->addComponent<TermsOfServiceDialog>();
    dialog.textData = refs.text;
    dialog.closeButton = refs.closeButton;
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
