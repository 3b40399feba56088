/*
 * Moves stored texts and switches between the client and the platform's settings store. Each
 * overload without a store picks engine::Settings::instance() and hands on to the one that takes a
 * store. The switch pair goes through the same text read and write, so keys and defaults are
 * applied in one place.
 */
#include "client/foundation/StoredSettings.h"

#include "engine/platform/Settings.h"

namespace punto {

std::string StoredSettings::read(const StoredSetting& setting) { return read(engine::Settings::instance(), setting); }

std::string StoredSettings::read(const engine::Settings& settings, const StoredSetting& setting)
{
    return settings.getString(setting.key, setting.defaultValue);
}

void StoredSettings::write(const StoredSetting& setting, std::string_view value)
{
    write(engine::Settings::instance(), setting, value);
}

void StoredSettings::write(engine::Settings& settings, const StoredSetting& setting, std::string_view value)
{
    settings.setString(setting.key, value);
}

bool StoredSettings::readSwitch(const StoredSetting& setting) { return readSwitch(engine::Settings::instance(), setting); }

bool StoredSettings::readSwitch(const engine::Settings& settings, const StoredSetting& setting)
{
    // With nothing stored, Sound reads as its default "Y" and so is on.
    return read(settings, setting) == On;
}

void StoredSettings::writeSwitch(const StoredSetting& setting, bool on)
{
    writeSwitch(engine::Settings::instance(), setting, on);
}

void StoredSettings::writeSwitch(engine::Settings& settings, const StoredSetting& setting, bool on)
{
    write(settings, setting, switchText(on));
}

} // namespace punto
