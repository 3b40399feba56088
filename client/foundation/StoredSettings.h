#pragma once

#include "client/foundation/Constants.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Settings;
}

namespace punto {

// A stored setting: its key in the platform's key-value store and the value read when the
// key is absent.
struct StoredSetting {
    std::string_view key;
    std::string_view defaultValue;
};

// The five texts the client keeps between runs, and the rule of its three switches: only "Y"
// is on, any other text ("N", "", "yes") is off, and an absent key reads as the default.
struct StoredSettings {
    static constexpr StoredSetting UserId { Constants::StoredKeys::USERI_ID, "" };
    static constexpr StoredSetting RoomName { Constants::StoredKeys::ROOM_NAME, "" };
    static constexpr StoredSetting Sound { "SOUND_KEY", "Y" };
    static constexpr StoredSetting Vibrate { "VIBRATE_KEY", "Y" };
    static constexpr StoredSetting AutoStatical { "autoStatical", "Y" };

    static constexpr std::string_view On = "Y";
    static constexpr std::string_view Off = "N";

    // The stored text, or the setting's default when the key is absent.
    static std::string valueOr(const std::optional<std::string>& stored, const StoredSetting& setting)
    {
        return stored ? *stored : std::string(setting.defaultValue);
    }

    static bool isSwitchOn(const std::optional<std::string>& stored, const StoredSetting& setting)
    {
        return valueOr(stored, setting) == On;
    }

    static std::string_view switchText(bool on) { return on ? On : Off; }

    // Reads and writes through the platform's store (engine::Settings::instance() unless one
    // is given). A write is saved at once; the store logs a save that fails.
    static std::string read(const StoredSetting& setting);
    static std::string read(const engine::Settings& settings, const StoredSetting& setting);
    static void write(const StoredSetting& setting, std::string_view value);
    static void write(engine::Settings& settings, const StoredSetting& setting, std::string_view value);
    static bool readSwitch(const StoredSetting& setting);
    static bool readSwitch(const engine::Settings& settings, const StoredSetting& setting);
    static void writeSwitch(const StoredSetting& setting, bool on);
    static void writeSwitch(engine::Settings& settings, const StoredSetting& setting, bool on);
};

} // namespace punto
