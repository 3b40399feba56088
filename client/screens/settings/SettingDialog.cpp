/*
 * Shows the player's settings and acts on changes to them. onStart loads the language, the two
 * switches and the version into the controls; after that each change handler passes its new value
 * straight on, with no separate save step. The page entries go through dialogLayer and hand on
 * this dialog's own `activity`.
 */
#include "client/screens/settings/SettingDialog.h"

#include "client/foundation/StoredSettings.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/screens/settings/AboutUsDialog.h"
#include "client/screens/settings/FaqDialog.h"
#include "client/screens/settings/GameRulesDialog.h"
#include "client/screens/settings/SupportDialog.h"
#include "engine/platform/Device.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <spdlog/spdlog.h>

namespace punto {

// The keys are written out in the header as well; changing one side alone stops the build here.
static_assert(SettingDialog::SOUND_KEY == StoredSettings::Sound.key);
static_assert(SettingDialog::VIBRATE_KEY == StoredSettings::Vibrate.key);

namespace {

// Gives null after logging when there is no DialogManager, so a caller needs no more than its
// `if`.
DialogManager* dialogLayer(std::string_view page)
{
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs)
        spdlog::error("SettingDialog: no dialog layer to open the {}", page);
    return dialogs;
}

} // namespace

void SettingDialog::soundChange(bool enable)
{
    isSound = enable;
    StoredSettings::writeSwitch(StoredSettings::Sound, enable);
}

void SettingDialog::vibrateChange(bool enable)
{
    isVibrate = enable;
    StoredSettings::writeSwitch(StoredSettings::Vibrate, enable);
}

void SettingDialog::OnLanguageChange(int index)
{
    auto& phrases = engine::Localization::instance();
    if (index == 1)
        phrases.setLanguage(engine::Localization::Korean);
    else if (index == 0)
        phrases.setLanguage(engine::Localization::English);
    else
        spdlog::warn("SettingDialog: the language entry {} names no language", index);
}

void SettingDialog::aboutUs()
{
    if (auto* dialogs = dialogLayer("about page"))
        dialogs->getAboutUsDialogView(activity.get());
}

void SettingDialog::rules()
{
    if (auto* dialogs = dialogLayer("game rules"))
        dialogs->getGameRuleDialogView<GameRulesDialog>(activity.get());
}

void SettingDialog::support()
{
    if (auto* dialogs = dialogLayer("support page"))
        dialogs->getSupportDialogView(activity.get());
}

void SettingDialog::faq()
{
    if (auto* dialogs = dialogLayer("questions page"))
        dialogs->getFaqDialogView<FaqDialog>(activity.get());
}

void SettingDialog::onStart()
{
    // Only Korean moves the drop-down, to entry 1; for another language it keeps the entry its
    // layout gave it.
    if (languageDd && engine::Localization::instance().language() == engine::Localization::Korean)
        languageDd->setValue(1, engine::Notify::No);
    if (languageDd)
        languageDd->refreshShownValue();
    // Both fields are read before the toggles are looked at, so they hold the stored values even
    // where a toggle is absent.
    isSound = StoredSettings::readSwitch(StoredSettings::Sound);
    isVibrate = StoredSettings::readSwitch(StoredSettings::Vibrate);
    if (soundToggle)
        soundToggle->setIsOn(isSound, engine::Notify::No);
    if (vibrateToggle)
        vibrateToggle->setIsOn(isVibrate, engine::Notify::No);
    if (versionText)
        versionText->setText("V" + engine::Device::instance().appVersion());
}

} // namespace punto
