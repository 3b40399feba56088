#pragma once

#include "engine/scene/Node.h"

#include <memory>

namespace punto {

class DialogManager;

// The mailbox's template: its layout with the dialog attached last, its fields filled in and
// its buttons bound.
std::unique_ptr<engine::Node> messageDialog();

// Sets the mailbox's template on the dialog layer.
void setMailboxTemplates(DialogManager& dialogs);

} // namespace punto
