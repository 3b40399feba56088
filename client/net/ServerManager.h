#pragma once

#include "client/foundation/framework/Activity.h"
#include "client/net/InternetStatus.h"
#include "client/net/RealtimeCallbackType.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Device;
class HttpClient;
class Localization;
}

namespace punto {

class ConfirmDialogView;
class LoaderDialog;
class MessagePopDialog;
struct MaintenanceModel;
struct RpcResponseModel;

// The long-lived access to the account web service's plain HTTP pages and the watch over the
// connection. It is an Activity so that the dialogs it opens (the busy loader, the retry
// question, the notices) belong to it rather than to whatever screen is showing, and survive
// screen changes.
//
// Its three jobs:
// - HTTP GET routines for the other screens (the maintenance and version notice, the
//   information pages), run on this object so that they outlive their caller;
// - the connection watch: a failed or lost connection shows "Disconnect" and retries on its
//   own up to maxRetry attempts, then asks "NotResponded" with a retry or a quit; lost
//   reachability shows one notice until it comes back;
// - the server's maintenance notice, which quits the app when closed.
class ServerManager : public Activity {
public:
    using GetCallback = std::function<void(const std::string& text)>;

    // The manager of the run; set on creation, empty once it is destroyed.
    static inline engine::Ref<ServerManager> Instance;

    // The busy dialog shown while connecting.
    engine::Ref<LoaderDialog> loaderDialog;
    // Connection attempts made since the last success.
    std::int32_t retryCount = 0;
    // Attempts before the user is asked.
    std::int32_t maxRetry = 2;
    // The "NotResponded" question.
    engine::Ref<ConfirmDialogView> cdv;
    // A connection to the master server was made at least once in this run: later attempts
    // reconnect rather than connect afresh.
    bool isFirstTimeConnected = false;
    // The maintenance notice.
    engine::Ref<MessagePopDialog> mpd;
    // The notice of lost internet reachability.
    engine::Ref<MessagePopDialog> mpdisconnect;

    // How long the retry routine waits before its attempt, in scaled seconds.
    static constexpr double RetryDelaySeconds = 2.0;

    ServerManager() = default;
    ~ServerManager() override;

    // Opens the "PleaseWait" loader unless one is open, then asks the realtime connection
    // manager to connect.
    void ConnectToServer();

    // Starts wsGetImple on this object. The callback gets the body of the answer, whatever
    // its HTTP status, or the error text when no answer came.
    void wsGet(std::string url, GetCallback callback);
    // The GET routine itself, for callers that run it on an object of their own. The request
    // is released when the routine ends, also when it is stopped early (it is then cancelled
    // and the callback is not called).
    engine::Routine wsGetImple(std::string url, GetCallback callback);

    void OnConnectedToRealtimeEvent(RealtimeCallbackType type);
    void onInternetEvent(InternetStatus status);
    void OnMaintainceEvent(const MaintenanceModel& data, const RpcResponseModel& rpcResponseModel);

    // The device that quits the app, the HTTP client of the GET routine and the phrase table
    // of the messages; the process-wide ones unless a test gives others before use.
    void setDevice(engine::Device& device) { device_ = &device; }
    void setHttpClient(engine::HttpClient& client) { httpClient_ = &client; }
    void setLocalization(engine::Localization& localization) { localization_ = &localization; }

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    // One attempt of the connection watch, after RetryDelaySeconds.
    engine::Routine waitForConnect();
    void askNotResponded();
    // The loader if it is open, else a new one with the "PleaseWait" text (none without a
    // dialog layer).
    LoaderDialog* openLoader();
    std::string phrase(std::string_view key) const;

    engine::Device& device() const;
    engine::HttpClient* httpClient() const;
    engine::Localization& localization() const;

    engine::Device* device_ = nullptr;
    engine::HttpClient* httpClient_ = nullptr;
    engine::Localization* localization_ = nullptr;
    engine::Subscription connectionWatch_;
    engine::Subscription maintenanceWatch_;
    engine::Subscription internetWatch_;
};

} // namespace punto
