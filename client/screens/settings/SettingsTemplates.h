#pragma once

#include "engine/scene/Node.h"

#include <memory>

namespace punto {

class DialogManager;

// The templates of the ranking, the settings and the information pages: each builds its layout
// and attaches its behaviour last, with the fields filled in and the controls bound to their
// handlers.
std::unique_ptr<engine::Node> rankingDialog();
std::unique_ptr<engine::Node> settingDialog();
std::unique_ptr<engine::Node> aboutUsDialog();
std::unique_ptr<engine::Node> gameRulesDialog();
std::unique_ptr<engine::Node> faqDialog();
std::unique_ptr<engine::Node> termsOfServiceDialog();
std::unique_ptr<engine::Node> supportDialog();

// Sets the templates above on the dialog layer.
void setSettingsTemplates(DialogManager& dialogs);

} // namespace punto
