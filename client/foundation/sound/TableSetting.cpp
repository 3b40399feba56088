#include "client/foundation/sound/TableSetting.h"

#include "client/foundation/StoredSettings.h"
#include "client/foundation/sound/SoundManager.h"
#include "engine/platform/Device.h"

#include <optional>

namespace punto {

namespace {

TableSetting* live = nullptr;

struct Flags {
    bool isSound;
    bool isVibrate;
};
// What the last table setting held when it went away. A C++ object cannot outlive its screen
// the way a collected one would, so its values are copied here instead.
std::optional<Flags> lastValues;

} // namespace

TableSetting::TableSetting()
{
    live = this;
}

TableSetting::~TableSetting()
{
    leaveValuesBehind();
}

TableSetting* TableSetting::Instance()
{
    return live;
}

bool TableSetting::isSoundOn()
{
    if (live)
        return live->isSound;
    if (lastValues)
        return lastValues->isSound;
    return StoredSettings::readSwitch(StoredSettings::Sound);
}

bool TableSetting::isVibrateOn()
{
    if (live)
        return live->isVibrate;
    if (lastValues)
        return lastValues->isVibrate;
    return StoredSettings::readSwitch(StoredSettings::Vibrate);
}

void TableSetting::vibrateIfOn(engine::Device* device)
{
    if (isVibrateOn())
        (device ? *device : engine::Device::instance()).vibrate();
}

void TableSetting::forgetLastValues()
{
    lastValues.reset();
}

void TableSetting::readStoredSwitches()
{
    isSound = StoredSettings::readSwitch(StoredSettings::Sound);
    isVibrate = StoredSettings::readSwitch(StoredSettings::Vibrate);
}

void TableSetting::onCreate()
{
    live = this;
    // Read here as well as on the first frame: other parts of the table may ask for the flags
    // during their own first frame, which can come before this component's.
    readStoredSwitches();
}

void TableSetting::onStart()
{
    readStoredSwitches();
    if (soundToggle)
        soundToggle(isSound);
    if (vibrateToggle)
        vibrateToggle(isVibrate);
}

void TableSetting::onDestroy()
{
    leaveValuesBehind();
}

void TableSetting::leaveValuesBehind()
{
    if (live != this)
        return;
    lastValues = Flags { isSound, isVibrate };
    live = nullptr;
}

void TableSetting::soundChange(bool enable)
{
    isSound = enable;
    StoredSettings::writeSwitch(StoredSettings::Sound, enable);
    if (SoundManager* sound = SoundManager::Instance())
        sound->BackgroundMusicSound();
}

void TableSetting::vibrateChange(bool enable)
{
    isVibrate = enable;
    StoredSettings::writeSwitch(StoredSettings::Vibrate, enable);
}

} // namespace punto
