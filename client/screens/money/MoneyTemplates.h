#pragma once

#include "engine/scene/Node.h"

#include <memory>

namespace punto {

class DialogManager;

// The templates of the banking information, the two requests and the history: each builds its
// layout and attaches its behaviour last, with the scene fields filled in and the buttons bound
// to their handlers.
std::unique_ptr<engine::Node> moneyDialog();
std::unique_ptr<engine::Node> depositDialog();
std::unique_ptr<engine::Node> withdrawalDialog();
std::unique_ptr<engine::Node> historyDialog();

// Sets the four templates above on the dialog layer.
void setMoneyTemplates(DialogManager& dialogs);

} // namespace punto
