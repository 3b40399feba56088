/*
 * Assembles the client in a fixed order: the UI root and the service components, one zero-length
 * frame, the server addresses, the screen and dialog templates, and last the splash. The steps
 * after that frame read the Instance pointers it fills in, so they cannot move above it. Templates
 * are stored as factories on the managers, which build a screen from them when it is opened.
 */
#include "client/app/GameScene.h"

#include "client/app/ArtWarmUp.h"
#include "client/app/ServerChoice.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/UIManager.h"
#include "client/layout/UiRootLayout.h"
#include "client/foundation/sound/SoundManager.h"
#include "client/net/EventController.h"
#include "client/net/GameController.h"
#include "client/net/RealtimeManager.h"
#include "client/net/RpcController.h"
#include "client/net/ServerManager.h"
#include "client/screens/lobby/LobbyTemplates.h"
#include "client/screens/mailbox/MailboxTemplates.h"
#include "client/screens/money/MoneyTemplates.h"
#include "client/screens/profile/ProfileTemplates.h"
#include "client/screens/rewards/RewardsTemplates.h"
#include "client/screens/settings/SettingsTemplates.h"
#include "client/screens/shop/ShopTemplates.h"
#include "client/screens/signin/SignInTemplates.h"
#include "client/screens/splash/SplashScreenTemplate.h"
#include "client/screens/splash/SplashView.h"
#include "client/table/TableScreenTemplate.h"
#include "engine/scene/Scene.h"

#include <spdlog/spdlog.h>

namespace punto {

engine::Node& buildGame(engine::Scene& scene, const ServerAddresses& servers, const StorePages& stores,
    std::function<void(engine::Node&)> prepareDrawing)
{
    engine::Node& ui = scene.root().addChild(layout::uiRoot());
    // The game's long-lived singletons: the connection, the web RPC and web service channels,
    // the sounds, and the game event channel with its router, which the table needs.
    engine::Node& services = scene.root().createChild("GameServices");
    services.addComponent<RealtimeManager>();
    services.addComponent<RpcController>();
    services.addComponent<ServerManager>();
    services.addComponent<SoundManager>();
    services.addComponent<EventController>();
    services.addComponent<GameController>();
    // The hook is moved into the component, so the parameter is not to be used below. An empty
    // hook is fine: the art is then painted but not readied for drawing.
    services.addComponent<ArtWarmUp>().prepareDrawing = std::move(prepareDrawing);
    // The singletons take their Instance on their first frame.
    scene.advance(0);
    // A missing connection manager is logged and the build goes on, so the screens still open.
    if (auto* manager = RealtimeManager::Instance.get())
        useServers(servers, *manager);
    else
        spdlog::error("game: the UI root has no realtime connection manager; nothing can connect");

    auto* screens = ui.getComponent<UIManager>();
    auto* dialogs = DialogManager::Instance.get();
    // Both managers are needed from here on, since the template setters take them by reference.
    // The UI root is returned even so, and the caller's reference is valid in either case.
    if (!screens || !dialogs) {
        spdlog::error("game: the UI root has no screen or dialog layer; no screen opens");
        return ui;
    }
    // The pages are captured by copy because the factory outlives this call, while `stores` may be
    // the temporary made for the default argument.
    screens->splashView = [stores] {
        auto splash = splashScreen();
        if (auto* view = splash->getComponent<SplashView>()) {
            view->androidStorePage = stores.android;
            view->iphoneStorePage = stores.iphone;
        }
        return splash;
    };
    setSignInTemplates(*screens, *dialogs);
    setLobbyTemplates(*screens, *dialogs);
    // The lobby's account dialogs.
    setProfileTemplates(*dialogs);
    setMailboxTemplates(*dialogs);
    setShopTemplates(*dialogs);
    setRewardsTemplates(*dialogs);
    setMoneyTemplates(*dialogs);
    setSettingsTemplates(*dialogs);
    screens->tableView = tableScreen;
    // Opened last, when its own template and those of the screens that can follow it are all in
    // place.
    screens->openSplashView();
    return ui;
}

} // namespace punto
