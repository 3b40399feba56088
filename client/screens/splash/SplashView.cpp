/*
 * Runs the client's start as a chain of asynchronous steps. onStart subscribes to the connection
 * and profile events and starts waitForUI, whose web answer goes to checkMaintenanceAndVersion;
 * that ends in a dialog that quits, or in connect. A connection report then starts
 * waitForNextView, which opens the login screen or requests the automatic sign-in, answered in
 * OnRegisterEvent. Two flags keep the chain single: signInRequested_ limits the sign-in to one
 * request, and leaving_ silences late callbacks once a next screen is open.
 */
#include "client/screens/splash/SplashView.h"

#include "client/foundation/App.h"
#include "client/foundation/Constants.h"
#include "client/foundation/PhraseKeys.h"
#include "client/foundation/RecordJson.h"
#include "client/foundation/StoredSettings.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/foundation/framework/UIManager.h"
#include "client/net/RealtimeManager.h"
#include "client/net/RpcController.h"
#include "client/net/ServerManager.h"
#include "client/net/records/RpcResponseModel.h"
#include "client/net/records/WsResponseModel.h"
#include "engine/platform/Device.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

namespace punto {

namespace {

// A short, one-line excerpt of an answer for the log.
std::string excerpt(const std::string& text)
{
    // The limit counts bytes: a text of 200 stays whole, while one of 201 is cut to 200 and gets
    // three dots, 203 in all.
    constexpr std::size_t Limit = 200;
    std::string line = text.substr(0, Limit);
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text.size() > Limit ? line + "..." : line;
}

// Gives null both without a UI manager and when no view was opened; openNext treats the two alike.
// It is a free function so that its address fits openNext's function-pointer parameter.
Activity* openLoginScreen()
{
    auto* screens = UIManager::Instance.get();
    return screens ? screens->openLoginView<Activity>() : nullptr;
}

Activity* openLobbyScreen()
{
    auto* screens = UIManager::Instance.get();
    return screens ? screens->openLobbyView<Activity>() : nullptr;
}

} // namespace

engine::Device& SplashView::device() const
{
    return device_ ? *device_ : engine::Device::instance();
}

engine::Localization& SplashView::localization() const
{
    return localization_ ? *localization_ : engine::Localization::instance();
}

std::string SplashView::phrase(std::string_view key) const
{
    return localization().text(key);
}

// ---- Life cycle ----------------------------------------------------------------------------

void SplashView::onStart()
{
    StoredSettings::write(StoredSettings::RoomName, "");
    // Both subscriptions are in place before waitForUI starts, so an answer set off by this splash
    // cannot arrive unheard. Their handlers capture this, which is why onDestroy resets them.
    connectionWatch_ = engine::Subscription(RealtimeManager::OnConnectedToRealtimeEventer,
        [this](RealtimeCallbackType type) { OnConnectedToRealtimeEvent(type); });
    signInWatch_ = engine::Subscription(RpcController::OnRegisterEventer,
        [this](const std::optional<Profile>& data, const RpcResponseModel& answer) { OnRegisterEvent(data, answer); });
    if (versionText)
        versionText->setText(phrase(PhraseKeys::Version) + " " + device().appVersion());
    startRoutine(waitForUI());
}

void SplashView::onDestroy()
{
    connectionWatch_.reset();
    signInWatch_.reset();
}

// ---- The notice ----------------------------------------------------------------------------

engine::Routine SplashView::waitForUI()
{
    co_await engine::wait(UiWaitSeconds);
    auto* services = ServerManager::Instance.get();
    if (!services) {
        spdlog::error("splash: no web service access to read the maintenance notice with; staying");
        co_return;
    }
    // The web answer can come after the splash is destroyed, so the callback tests a Ref instead
    // of relying on a bare this.
    engine::Ref<SplashView> self(this);
    services->wsGet(Constants::Ws::MAINTANCE_URL(), [self](const std::string& text) {
        if (self)
            self->checkMaintenanceAndVersion(text);
    });
}

void SplashView::checkMaintenanceAndVersion(const std::string& answerText)
{
    // A late answer must not raise a dialog or connect again once the next screen is open.
    if (leaving_)
        return;
    // The answer is read in two stages: the outer record, then its data part turned back into text
    // and read as the notice. A failure of the first stage is carried into notice, so the single
    // test below covers both.
    Result<WsResponseModel> answer = fromJsonText<WsResponseModel>(answerText);
    Result<MaintenanceModelApi> notice = answer.ok()
        ? fromJsonText<MaintenanceModelApi>(jsonText(answer.value().data))
        : Result<MaintenanceModelApi>::failure(answer.error());
    if (!notice.ok()) {
        // The service is unreachable or answered something else: the connection has its own
        // watch and its own maintenance notice, so the start goes on.
        spdlog::warn("splash: the maintenance and version notice could not be read ({}; the answer was \"{}\"); "
                     "connecting anyway",
            notice.error(), excerpt(answerText));
        spdlog::info("Start to connect...");
        connect();
        return;
    }
    // decideStart only chooses the step; carrying it out and writing its log line are left to the
    // code here.
    StartDecision decision = decideStart(notice.value(), device().platform(), device().appVersion());
    if (decision.logLine)
        spdlog::info("{}", *decision.logLine);
    switch (decision.step) {
    case StartStep::Maintenance:
        showMaintenance(notice.value().msg.value_or(""));
        return;
    case StartStep::UpdateQuestion:
        askForUpdate(decision.store);
        return;
    case StartStep::Connect:
        connect();
        return;
    }
}

void SplashView::connect()
{
    auto* services = ServerManager::Instance.get();
    if (!services) {
        spdlog::error("splash: no web service access to connect with; staying");
        return;
    }
    // The outcome is not known on return; it reaches the splash later through
    // OnConnectedToRealtimeEvent.
    services->ConnectToServer();
}

void SplashView::showMaintenance(const std::string& message)
{
    auto* dialogs = DialogManager::Instance.get();
    MessagePopDialog* notice = dialogs ? dialogs->getMessagePopDialog(this) : nullptr;
    // The start must not go on during maintenance, so without a dialog to hold it the splash quits
    // at once.
    if (!notice) {
        spdlog::error("splash: no dialog layer to show the maintenance notice on; quitting");
        device().quit();
        return;
    }
    notice->setMessage(message);
    // The handler captures the device and not this, so it does not need the splash to exist when
    // the notice is closed.
    engine::Device* quitter = &device();
    notice->setEventOnClose([quitter] { quitter->quit(); });
}

void SplashView::askForUpdate(StorePlatform store)
{
    auto* dialogs = DialogManager::Instance.get();
    ConfirmDialogView* question = dialogs ? dialogs->getConfirmDialogView(this) : nullptr;
    if (!question) {
        spdlog::error("splash: no dialog layer to ask for the update on; quitting");
        device().quit();
        return;
    }
    question->setMessage(phrase(PhraseKeys::VersionUpdate));
    question->closeEnable(false);
    question->negativeEnable(false);
    question->changeButtonName(phrase(PhraseKeys::Ok), ConfirmDialogView::KeepNegativeLabel);
    // The page is copied and the device captured, so the handler reads nothing from the splash
    // when the button is pressed.
    std::string page = store == StorePlatform::Android ? androidStorePage : iphoneStorePage;
    engine::Device* target = &device();
    question->setEvents(
        [target, page] {
            if (page.empty())
                spdlog::error("splash: no store page address is set for this platform; quitting without opening one");
            else if (!target->openUrl(page))
                spdlog::error("splash: the store page {} could not be opened; quitting", page);
            // Quits whether or not the page opened, so that the start does not go on with the old
            // version.
            target->quit();
        },
        nullptr);
}

// ---- After connecting ----------------------------------------------------------------------

void SplashView::OnConnectedToRealtimeEvent(RealtimeCallbackType)
{
    // The report's type is ignored: a failed connection leads on to the next screen just as a
    // successful one does.
    if (!leaving_)
        startRoutine(waitForNextView());
}

engine::Routine SplashView::waitForNextView()
{
    co_await engine::wait(NextViewWaitSeconds);
    // Tested again after the wait, since another event may have opened the next screen during that
    // half second.
    if (leaving_)
        co_return;
    std::string user = StoredSettings::read(StoredSettings::UserId);
    if (user.empty()) {
        openNext("login", &openLoginScreen);
        co_return;
    }
    // A failure and then a success both bring this step here; one sign-in answers both.
    if (signInRequested_)
        co_return;
    auto* channel = RpcController::Instance.get();
    if (!channel) {
        spdlog::error("splash: no web RPC channel to sign the stored user in with; staying");
        co_return;
    }
    // Set before the call, so that an answer delivered from within autoLogin already passes the
    // test in OnRegisterEvent.
    signInRequested_ = true;
    channel->autoLogin();
}

void SplashView::OnRegisterEvent(const std::optional<Profile>& data, const RpcResponseModel& rpcResponseModel)
{
    // The profile answers also serve the sign-in screens; only the splash's own request counts.
    if (leaving_ || !signInRequested_)
        return;
    // Both are needed: a good status without a profile counts as a failed sign-in and leads to the
    // login screen.
    if (rpcResponseModel.Status && data) {
        // Stored before the lobby is opened, so that the lobby can read it from its first step.
        App::profile = *data;
        openNext("lobby", &openLobbyScreen);
        return;
    }
    std::string message = rpcResponseModel.Message.value_or("");
    // The message goes with the login screen, so that it stays over it (a dialog of the splash
    // would close as the splash finishes); without a login screen the splash keeps it.
    Activity* login = openNext("login", &openLoginScreen);
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs)
        return;
    if (auto* notice = dialogs->getMessagePopDialog(login ? login : this))
        notice->setMessage(std::move(message));
}

Activity* SplashView::openNext(const char* what, Activity* (*open)())
{
    Activity* next = open();
    if (!next) {
        spdlog::error("splash: there is no {} screen to open (its template is missing); the splash stays", what);
        return nullptr;
    }
    // Set only once a screen exists; set earlier, a missing template would leave the splash on
    // show but deaf to later events.
    leaving_ = true;
    // At the frame's end: this may run inside one of the splash's own routines.
    finishAtFrameEnd();
    return next;
}

} // namespace punto
