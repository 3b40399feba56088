#pragma once

// The splash as the game starts it: a headless client scene (the UI root with the game's
// dialog templates, the realtime connection manager, the web RPC channel and the web service
// access) opening the splash from its template, against the real realtime server and the real
// account service on loopback ports. The login and lobby screens are other screens' work: they
// stand in here as plain screens on templates of UIManager, so that a test sees which opened.
#include "tests/server/account/live/LiveStack.h"
#include "tests/client/screens/lobby/ClientUiStack.h"

#include "client/foundation/App.h"
#include "client/foundation/Constants.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/foundation/framework/UIManager.h"
#include "client/layout/UiRootLayout.h"
#include "client/net/ServerManager.h"
#include "client/screens/splash/SplashScreenTemplate.h"
#include "client/screens/splash/SplashView.h"
#include "engine/platform/HttpClient.h"

#include <memory>
#include <string>
#include <vector>

namespace punto::splash_test {

// The next screens' stand-ins: the screen base itself, named so a test can tell them apart.
inline std::unique_ptr<engine::Node> standInScreen(const char* name)
{
    auto root = std::make_unique<engine::Node>(name);
    root->addComponent<Activity>();
    return root;
}

class SplashStack : public account_live::LiveStack {
protected:
    void SetUp() override
    {
        LiveStack::SetUp();
        savedBase = Constants::Ws::BASE();
        App::profile = Profile {};
        device.overridePlatform(engine::PlatformKind::LinuxPlayer);
        device.overrideAppVersion("1.0");
        // The store page "opens" with a program that does nothing.
        device.setUrlOpener("true");
    }

    void TearDown() override
    {
        http.reset();
        LiveStack::TearDown();
        Constants::Ws::setBase(savedBase);
        App::profile = Profile {};
        ASSERT_TRUE(engine::Localization::instance().setLanguage(engine::Localization::English));
    }

    // The account service (its settings adjusted first) and the realtime server behind it,
    // as the game reaches them.
    void startServices(const std::function<void(account::AccountSettings&)>& adjust = {})
    {
        accountSettings = account::testing::testSettings(folder / "account-data");
        std::filesystem::create_directories(accountSettings.dataDirectory);
        if (adjust)
            adjust(accountSettings);
        accounts = std::make_unique<account::AccountService>(accountSettings, clock);
        accountPort = accounts->start();
        realtime::CustomPlugin::registerPlugin();
        realtime::RealtimeServerSettings settings;
        settings.transport.bindAddress = "127.0.0.1";
        settings.transport.port = 0;
        settings.transport.threads = 2;
        settings.webRpcBaseUrl = "http://127.0.0.1:" + std::to_string(accountPort) + "/rpc";
        settings.secrets.sharedSecret = accountSettings.sharedSecret;
        server = std::make_unique<realtime::RealtimeServer>(settings);
        server->start();
        ASSERT_TRUE(Constants::Ws::setBase("http://127.0.0.1:" + std::to_string(accountPort)));
    }

    // A run of the game up to the first frame of the splash. `screens` says which of the next
    // screens have templates.
    enum class Screens { Both, None };
    void startGame(Screens screens = Screens::Both)
    {
        http.reset();
        scene.reset();
        scene = std::make_unique<engine::Scene>();
        http = std::make_unique<engine::HttpClient>(scene->mainThread());
        ui = &scene->root().addChild(layout::uiRoot());
        createServices(); // the connection manager and the web RPC channel, awake
        auto node = std::make_unique<engine::Node>("ServerManager");
        auto& access = node->addComponent<ServerManager>();
        access.setDevice(device);
        access.setHttpClient(*http);
        access.setLocalization(localization);
        scene->root().addChild(std::move(node));
        scene->advance(1.0 / 60.0);

        auto* screensLayer = UIManager::Instance.get();
        ASSERT_NE(screensLayer, nullptr);
        screensLayer->splashView = splashScreen;
        if (screens == Screens::Both) {
            screensLayer->loginView = [] { return standInScreen("LoginView"); };
            screensLayer->lobbyView = [] { return standInScreen("LobbyView"); };
        }
        splash = screensLayer->openSplashView<SplashView>();
        ASSERT_NE(splash, nullptr);
        splash->setDevice(device);
        splash->setLocalization(localization);
        splash->androidStorePage = "https://store.example/punto-android";
        splash->iphoneStorePage = "https://store.example/punto-iphone";
        splashRef = splash;
    }

    // The screen the splash opened, found by its stand-in's name; null while none is.
    engine::Node* screen(const char* name) const { return ui->findChild(name); }

    std::vector<MessagePopDialog*> shownMessages() const { return openDialogs<MessagePopDialog>(); }
    std::vector<ConfirmDialogView*> shownQuestions() const { return openDialogs<ConfirmDialogView>(); }

    template<typename D>
    std::vector<D*> openDialogs() const
    {
        std::vector<D*> found;
        engine::Node* layer = ui->findChild("Dialogs");
        for (auto* dialog : layer->getComponentsInChildren<D>())
            if (!dialog->isClosing() && (std::is_same_v<D, ConfirmDialogView> || !dynamic_cast<ConfirmDialogView*>(dialog)))
                found.push_back(dialog);
        return found;
    }

    // The automatic sign-ins the web RPC channel sent (it logs each request's name alone).
    int signInRequests()
    {
        int sent = 0;
        for (const auto& line : capture->startingWith("getuserprofile"))
            sent += line == "getuserprofile";
        return sent;
    }

    std::filesystem::path screenshot(const std::string& name) { return screens_test::saveScreenshot(scene->root(), "splash", name); }

    // Steps frames of 1/60 s until the condition holds (bounded); the frames it took, or -1.
    int framesUntil(const std::function<bool()>& done)
    {
        auto deadline = std::chrono::steady_clock::now() + punto::testing::WaitLimit;
        for (int frames = 0;; ++frames) {
            if (done())
                return frames;
            if (std::chrono::steady_clock::now() > deadline)
                return -1;
            scene->advance(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Both phrase tables the screens read: the test's and the process-wide one of the templates.
    void useLanguage(std::string_view language)
    {
        ASSERT_TRUE(localization.setLanguage(language));
        ASSERT_TRUE(engine::Localization::instance().setLanguage(language));
    }

    std::string savedBase;
    std::unique_ptr<engine::HttpClient> http;
    engine::Node* ui = nullptr;
    SplashView* splash = nullptr;
    engine::Ref<SplashView> splashRef;
};

} // namespace punto::splash_test
