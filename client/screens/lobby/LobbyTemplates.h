#pragma once

#include "engine/scene/Node.h"

#include <memory>

namespace punto {

class DialogManager;
class UIManager;

// The templates of the lobby and of a league's table list: each builds its layout and attaches
// its behaviour last, with the scene fields filled in and the buttons bound to their handlers.
std::unique_ptr<engine::Node> lobbyScreen();
std::unique_ptr<engine::Node> rookiLeagueDialog();

// Sets the two templates above on the screen and dialog layers.
void setLobbyTemplates(UIManager& screens, DialogManager& dialogs);

} // namespace punto
