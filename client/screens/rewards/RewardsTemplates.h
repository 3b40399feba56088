#pragma once

#include "engine/scene/Node.h"

#include <memory>

namespace punto {

class DialogManager;

// The rewards dialog's template: its layout with the dialog attached last, its fields filled
// in and its claim button bound.
std::unique_ptr<engine::Node> rewardsDialog();

// Sets the rewards dialog's template on the dialog layer.
void setRewardsTemplates(DialogManager& dialogs);

} // namespace punto
