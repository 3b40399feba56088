#pragma once

#include "engine/scene/Node.h"

#include <memory>

namespace punto {

class DialogManager;

// The templates of the chip shop and of the storage: each builds its layout and attaches its
// behaviour last, with the scene fields filled in.
std::unique_ptr<engine::Node> shopDialog();
std::unique_ptr<engine::Node> storageDialog();

// Sets the two templates above on the dialog layer.
void setShopTemplates(DialogManager& dialogs);

} // namespace punto
