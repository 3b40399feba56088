#pragma once

#include "client/foundation/Profile.h"
#include "client/foundation/framework/Activity.h"
#include "client/net/RealtimeCallbackType.h"
#include "engine/ui/Text.h"
#include "client/screens/splash/StartCheck.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Ref.h"

#include <optional>
#include <string>

namespace engine {
class Device;
class Localization;
}

namespace punto {

struct RpcResponseModel;

// The first screen. It clears the stored room, waits a moment, reads the maintenance and
// version notice of the account web service, and stops there at a maintenance notice or a
// required update. Otherwise it has the web service access connect to the realtime service;
// after the first connection report it either signs the stored user in and opens the lobby,
// or opens the login screen.
//
// The next screens come from UIManager's templates; when a template is missing the splash
// logs it and stays.
class SplashView : public Activity {
public:
    static constexpr double UiWaitSeconds = 1.0;
    static constexpr double NextViewWaitSeconds = 0.5;

    // The version line at the foot of the screen (from the template; may be empty).
    engine::Ref<engine::Text> versionText;
    // The store pages the update question opens, per store (settings of the build; empty
    // means none is known, and the question then only quits).
    std::string androidStorePage;
    std::string iphoneStorePage;

    // The device (platform, app version, store, quitting) and the phrase table; the
    // process-wide ones unless a test gives others before the first frame.
    void setDevice(engine::Device& device) { device_ = &device; }
    void setLocalization(engine::Localization& localization) { localization_ = &localization; }

    // The steps, public for the tests that drive one at a time.
    void checkMaintenanceAndVersion(const std::string& answerText);
    void OnConnectedToRealtimeEvent(RealtimeCallbackType type);
    void OnRegisterEvent(const std::optional<Profile>& data, const RpcResponseModel& rpcResponseModel);

    // Whether the automatic sign-in was asked for (once per splash).
    bool signInRequested() const { return signInRequested_; }

    void onStart() override;
    void onDestroy() override;

private:
    engine::Routine waitForUI();
    engine::Routine waitForNextView();
    void connect();
    void showMaintenance(const std::string& message);
    void askForUpdate(StorePlatform store);
    // Opens the next screen from its template and finishes the splash; with no such template
    // it logs and the splash stays (none is returned).
    Activity* openNext(const char* what, Activity* (*open)());
    std::string phrase(std::string_view key) const;

    engine::Device& device() const;
    engine::Localization& localization() const;

    engine::Device* device_ = nullptr;
    engine::Localization* localization_ = nullptr;
    engine::Subscription connectionWatch_;
    engine::Subscription signInWatch_;
    bool signInRequested_ = false;
    // Set once the next screen is open: the splash goes at the end of the frame, and nothing
    // of it runs in the meantime.
    bool leaving_ = false;
};

} // namespace punto
