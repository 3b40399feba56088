/*
 * Keeps the player informed while the realtime connection comes and goes, and runs HTTP GETs whose
 * text goes to a callback. Static events from the realtime and RPC classes arrive through
 * subscriptions made in onStart and dropped in onDestroy. A failed connection event opens the
 * loader and starts a delayed routine, which either tries again or puts up the question; a
 * successful one clears the counter and closes these dialogs. The dialog references and retryCount
 * are the state shared between the event handlers, the routines and the dialog callbacks.
 */
#include "client/net/ServerManager.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/net/RealtimeManager.h"
#include "client/net/RpcController.h"
#include "engine/platform/Device.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Localization.h"

#include <spdlog/spdlog.h>

#include <utility>

namespace punto {

namespace {

// A dialog that has started closing is as good as gone: it shakes for a moment and vanishes,
// so it is neither reused nor closed again.
template<typename Dialog>
bool isOpen(const engine::Ref<Dialog>& dialog)
{
    return dialog && !dialog->isClosing();
}

template<typename Dialog>
void closeDialog(engine::Ref<Dialog>& dialog)
{
    // The reference is emptied before OnClose runs, so code triggered by the closing already finds
    // the member empty and can store a new dialog there without having it wiped afterwards.
    Dialog* open = dialog.get();
    dialog.reset();
    if (open)
        open->OnClose();
}

// Cancels the request of a GET routine that is stopped before the answer came, so that the
// transfer ends and its completion never runs.
struct RequestRelease {
    engine::HttpRequestPtr request;

    RequestRelease(engine::HttpRequestPtr held) : request(std::move(held)) { }
    // Not copyable, because a second holder going out of scope early would cancel a transfer the
    // routine is still waiting for.
    RequestRelease(const RequestRelease&) = delete;
    RequestRelease& operator=(const RequestRelease&) = delete;
    ~RequestRelease()
    {
        // After a normal finish the request is done and nothing is cancelled; this matters when
        // the coroutine frame is destroyed during its wait.
        if (request && !request->isDone())
            request->cancel();
    }
};

engine::HttpRequestPtr startGet(engine::HttpClient* client, const std::string& url)
{
    if (!client) {
        spdlog::error("ServerManager: no HTTP client to GET {} with", url);
        return nullptr;
    }
    // The completion is left empty because wsGetImple polls isDone() instead of being called back.
    return client->get(url, engine::HttpRequest::Completion {}, engine::HttpRequestOptions {});
}

// The body of any answer, whatever its status, or the error text when none came.
std::string answerOf(const engine::HttpRequest& request, const std::string& url)
{
    // Callers receive plain text either way and cannot tell a page from an error: a 404 with a
    // body yields that body, while a failed transfer yields the error description.
    const engine::HttpResponse& response = request.response();
    if (response.isNetworkError()) {
        spdlog::warn("ServerManager: GET {} failed: {}", url, response.error);
        return response.error;
    }
    spdlog::info("{}", response.body);
    return response.body;
}

} // namespace

ServerManager::~ServerManager()
{
    // Cleared only while it still points here, so destroying an older manager does not unregister
    // a newer one that has taken over Instance.
    if (Instance.get() == this)
        Instance.reset();
}

engine::Device& ServerManager::device() const
{
    return device_ ? *device_ : engine::Device::instance();
}

// Unlike the device and localization accessors this returns a pointer that may be null, which
// startGet checks.
engine::HttpClient* ServerManager::httpClient() const
{
    return httpClient_ ? httpClient_ : engine::HttpClient::instance();
}

engine::Localization& ServerManager::localization() const
{
    return localization_ ? *localization_ : engine::Localization::instance();
}

std::string ServerManager::phrase(std::string_view key) const
{
    return localization().text(key);
}

// ---- Life cycle ----------------------------------------------------------------------------

void ServerManager::onCreate()
{
    Activity::onCreate();
    Instance = this;
}

void ServerManager::onStart()
{
    // The events are static and the handlers capture this, so the subscriptions must not outlive
    // the object; onDestroy resets them before anything else.
    connectionWatch_ = engine::Subscription(RealtimeManager::OnConnectedToRealtimeEventer,
        [this](RealtimeCallbackType type) { OnConnectedToRealtimeEvent(type); });
    maintenanceWatch_ = engine::Subscription(RpcController::OnMaintainceEventer,
        [this](const MaintenanceModel& data, const RpcResponseModel& envelope) { OnMaintainceEvent(data, envelope); });
    internetWatch_ = engine::Subscription(RealtimeManager::OnInternetEventer,
        [this](InternetStatus status) { onInternetEvent(status); });
}

void ServerManager::onDestroy()
{
    connectionWatch_.reset();
    maintenanceWatch_.reset();
    internetWatch_.reset();
    if (Instance.get() == this)
        Instance.reset();
}

// ---- Connecting ----------------------------------------------------------------------------

LoaderDialog* ServerManager::openLoader()
{
    // An open loader is returned with whatever text it currently shows; PleaseWait is set on a new
    // one only. The result is null without a dialog layer, and callers store it in loaderDialog
    // themselves.
    if (isOpen(loaderDialog))
        return loaderDialog.get();
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs) {
        spdlog::error("ServerManager: no dialog layer to show the loader on");
        return nullptr;
    }
    LoaderDialog* loader = dialogs->getLoaderDialog(this);
    if (loader)
        loader->setMessage(phrase(PhraseKeys::PleaseWait));
    return loader;
}

void ServerManager::ConnectToServer()
{
    // A missing loader does not stop the attempt, since the connection does not depend on the
    // dialog.
    loaderDialog = openLoader();
    auto* manager = RealtimeManager::Instance.get();
    if (!manager) {
        spdlog::error("ServerManager: no realtime connection manager to connect with");
        return;
    }
    manager->connectToServer();
}

void ServerManager::OnConnectedToRealtimeEvent(RealtimeCallbackType type)
{
    spdlog::info("{}", enumName(type));
    // Closed on failures too: the loader opened below then carries the same Disconnect text, so
    // the two are not shown together.
    closeDialog(mpdisconnect);
    if (type == RealtimeCallbackType::CONNECTED) {
        retryCount = 0;
        closeDialog(loaderDialog);
        closeDialog(cdv);
        isFirstTimeConnected = true;
        return;
    }
    loaderDialog = openLoader();
    if (loaderDialog)
        loaderDialog->setMessage(phrase(PhraseKeys::Disconnect));
    // Each failure has its own attempt; retryCount, shared by all, decides when to ask.
    startRoutine(waitForConnect());
}

engine::Routine ServerManager::waitForConnect()
{
    // Counted before the wait and compared after it, so failures arriving during the delay weigh
    // in. With maxRetry 2, the first failure makes it 1 and leads to an automatic attempt; a
    // second makes it 2 and leads to the question. Two failures within the same delay both read 2
    // afterwards, so neither retries.
    ++retryCount;
    co_await engine::wait(RetryDelaySeconds);
    if (retryCount < maxRetry) {
        auto* manager = RealtimeManager::Instance.get();
        if (!manager) {
            spdlog::error("ServerManager: no realtime connection manager to retry with");
            co_return;
        }
        // Until a first success there is no earlier session to resume, so a full connect is used.
        if (!isFirstTimeConnected) {
            manager->connectToServer();
            co_return;
        }
        // A reconnect that cannot start (no earlier settings) falls back to a fresh connect;
        // one refused because an attempt is already under way reports through that attempt.
        if (!manager->service().reconnect() && manager->service().state() == realtime::ConnectionState::Disconnected)
            manager->connectToServer();
        co_return;
    }
    // Several routines can get here close together; the first opens the question and the others
    // leave it alone.
    if (!isOpen(cdv))
        askNotResponded();
}

void ServerManager::askNotResponded()
{
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs) {
        spdlog::error("ServerManager: no dialog layer to ask whether to retry");
        return;
    }
    ConfirmDialogView* question = dialogs->getConfirmDialogView(this);
    if (!question)
        return;
    cdv = question;
    question->setMessage(phrase(PhraseKeys::NotResponded));
    question->closeEnable(false);
    // The dialog's callbacks hold a reference that they test before use, rather than a bare this,
    // in case the manager is gone when a button is pressed.
    engine::Ref<ServerManager> self(this);
    question->setEvents(
        [self] {
            if (!self)
                return;
            // Starting again from zero gives the new attempt its automatic retry: its first
            // failure counts as 1, below maxRetry 2, instead of bringing the question straight
            // back.
            self->retryCount = 0;
            self->ConnectToServer();
            closeDialog(self->cdv);
        },
        [self] {
            if (!self)
                return;
            closeDialog(self->cdv);
            self->device().quit();
        });
}

// ---- Notices -------------------------------------------------------------------------------

void ServerManager::onInternetEvent(InternetStatus status)
{
    if (status == InternetStatus::ACTIVE) {
        closeDialog(mpdisconnect);
        return;
    }
    // Repeated reports of lost reachability keep the notice already on screen. One that is closing
    // does not count, so a fresh notice replaces it.
    if (isOpen(mpdisconnect))
        return;
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs) {
        spdlog::error("ServerManager: no dialog layer to show the lost connection on");
        return;
    }
    MessagePopDialog* notice = dialogs->getMessagePopDialog(this);
    if (!notice)
        return;
    notice->setMessage(phrase(PhraseKeys::Disconnect));
    // The player cannot dismiss this notice; it goes away when reachability returns or when a
    // connection event arrives.
    notice->closeButtonEnable(false);
    mpdisconnect = notice;
}

void ServerManager::OnMaintainceEvent(const MaintenanceModel& data, const RpcResponseModel&)
{
    // Tests mere presence rather than isOpen, so a further maintenance answer adds no second
    // notice even while the first is closing and about to quit the app.
    if (mpd)
        return;
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs) {
        spdlog::error("ServerManager: no dialog layer to show the maintenance notice on");
        return;
    }
    MessagePopDialog* notice = dialogs->getMessagePopDialog(this);
    if (!notice)
        return;
    // A maintenance answer without a message still shows the notice, with empty text.
    notice->setMessage(data.Msg.value_or(""));
    engine::Ref<ServerManager> self(this);
    notice->setEventOnClose([self] {
        if (!self)
            return;
        self->mpd.reset();
        self->device().quit();
    });
    mpd = notice;
}

// ---- HTTP GET ------------------------------------------------------------------------------

void ServerManager::wsGet(std::string url, GetCallback callback)
{
    // Both arguments are moved into the coroutine's own parameters, so they stay valid across the
    // wait after this call has returned.
    startRoutine(wsGetImple(std::move(url), std::move(callback)));
}

engine::Routine ServerManager::wsGetImple(std::string url, GetCallback callback)
{
    // The request is made and read by plain functions: the coroutine itself holds only named
    // locals across its wait, no temporaries.
    RequestRelease held(startGet(httpClient(), url));
    if (!held.request) {
        // A missing client is reported through the callback as text, so a caller waiting for an
        // answer still gets one. An empty callback is allowed here and at the end.
        if (callback)
            callback("no HTTP client");
        co_return;
    }
    engine::HttpRequestPtr request = held.request;
    // The condition captures its own copy of the request pointer, so polling does not depend on a
    // reference into the coroutine's locals.
    auto finished = engine::waitUntil([request] { return request->isDone(); });
    co_await finished;
    std::string text = answerOf(*request, url);
    if (callback)
        callback(text);
}

} // namespace punto
