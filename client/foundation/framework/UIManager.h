#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <cstddef>
#include <typeinfo>

namespace punto {

// The screens, each defined in its own folder; the openers below are templates on the screen
// type so that this layer needs only the name.
class SplashView;
class LoginView;
class RegistrationView;
class LobbyView;
class TableView;

// The screen layer. It sits on the UI root, whose last four children are the layers that stay
// above every screen (menus, dialogs, toast, services); each new screen is put just below them.
class UIManager : public engine::Component {
public:
    // How many children at the end of the UI root stay drawn above each new screen.
    static constexpr std::size_t AlwaysOnTopCount = 4;

    // Set on the first frame; empty before that and once the layer is gone.
    static inline engine::Ref<UIManager> Instance;

    engine::Template splashView;
    engine::Template loginView;
    engine::Template registrationView;
    engine::Template lobbyView;
    engine::Template tableView;

    // Each opener makes the screen from its template and returns it (none when the template
    // is empty or does not make that screen, which is logged).
    template<typename View = SplashView>
    View* openSplashView() { return openView<View>(splashView); }
    template<typename View = LoginView>
    View* openLoginView() { return openView<View>(loginView); }
    template<typename View = RegistrationView>
    View* openRegistrationView() { return openView<View>(registrationView); }
    template<typename View = LobbyView>
    View* openLobbyView() { return openView<View>(lobbyView); }
    template<typename View = TableView>
    View* openTableView() { return openView<View>(tableView); }

    // Makes a copy of the template as a child of the UI root, active and at scale 1, placed at
    // (the root's child count, the new one included) minus 5, so that the four children that
    // were last before it stay drawn above it. Returns the new object.
    engine::Node* openTemplate(const engine::Template& screenTemplate);

    template<typename View>
    View* openView(const engine::Template& screenTemplate)
    {
        engine::Node* made = openTemplate(screenTemplate);
        if (!made)
            return nullptr;
        auto* view = made->getComponent<View>();
        if (!view)
            reportMissingView(*made, typeid(View).name());
        return view;
    }

    // The node screens are placed under: this component's own node.
    engine::Node& uiRoot() const { return node(); }

    void onStart() override;
    void onDestroy() override;

private:
    static void reportMissingView(const engine::Node& made, const char* typeName);
};

} // namespace punto
