#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <string_view>

namespace engine {
class Device;
}

namespace punto {

// The table's live copy of the sound and vibration switches, with the table's two switches.
//
// Sound checks everywhere read isSoundOn() / isVibrateOn(): the values of the table setting
// that exists now; once the table screen is gone, the last values it had (a table setting
// lives on the table screen, and the next table screen replaces it); and before any table
// setting ever existed, the stored switches. The settings dialog of the lobby writes the stored
// switches only, so it does not change the values left by the last table.
class TableSetting : public engine::Component {
public:
    static constexpr std::string_view SOUND_KEY = "SOUND_KEY";
    static constexpr std::string_view VIBRATE_KEY = "VIBRATE_KEY";

    TableSetting();
    ~TableSetting() override;

    // The table setting that exists now, or null.
    static TableSetting* Instance();
    static bool isSoundOn();
    static bool isVibrateOn();
    // The platform's vibration, once, when vibration is on (betting opens, betting closes, the
    // timer ends). Null means engine::Device::instance().
    static void vibrateIfOn(engine::Device* device = nullptr);

    bool isSound = true;
    bool isVibrate = true;

    // The table's switches show these states when the table starts. The table's template binds
    // its switch widgets here (showing a state must not call soundChange back), and binds the
    // widgets' changes to soundChange and vibrateChange.
    std::function<void(bool isOn)> soundToggle;
    std::function<void(bool isOn)> vibrateToggle;

    // The sound switch changed: remember it, store "Y" or "N", and start or stop the music.
    void soundChange(bool enable);
    // The vibration switch changed: remember it and store "Y" or "N".
    void vibrateChange(bool enable);

    // Forgets the values left by the last table, as at the start of a run (tests).
    static void forgetLastValues();

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void readStoredSwitches();
    void leaveValuesBehind();
};

} // namespace punto
