#pragma once

#include "client/foundation/framework/DialogBase.h"
#include "engine/scene/Ref.h"

#include <string_view>

namespace engine {
class Dropdown;
class Text;
class Toggle;
}

namespace punto {

// The lobby's settings: the sound and vibration switches, kept in the stored settings under the
// keys the sound manager reads; the language, kept by the localization package; the app's
// version; and the entries to the information pages.
class SettingDialog : public DialogBase {
public:
    static constexpr std::string_view SOUND_KEY = "SOUND_KEY";
    static constexpr std::string_view VIBRATE_KEY = "VIBRATE_KEY";

    // Entry 0 English, entry 1 Korean.
    engine::Ref<engine::Dropdown> languageDd;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> vibrateToggle;
    engine::Ref<engine::Text> versionText;

    bool isSound = true;
    bool isVibrate = true;

    // Bound to the switches: keep the state and store "Y" or "N" at once.
    void soundChange(bool enable);
    void vibrateChange(bool enable);
    // Bound to the drop-down: 1 makes Korean the current language, 0 English; any other entry
    // changes nothing. Texts looked up afterwards follow it; open pages do not reload.
    void OnLanguageChange(int index);

    // Open the information pages for the same screen.
    void aboutUs();
    void rules();
    void support();
    void faq();

    // Shows the current language, the stored switches and the version; the controls are set
    // without raising their changes, so opening the dialog stores nothing.
    void onStart() override;
};

} // namespace punto
