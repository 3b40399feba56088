#pragma once

#include "engine/scene/Node.h"

#include <memory>
#include <string>

namespace punto::layout {

// The templates of the framework's dialogs (engine::Template functions): each call builds a
// fresh dialog with its behaviour component wired to its parts.

// A gold-framed panel with three spinning rings over "Please wait".
std::unique_ptr<engine::Node> loaderDialog();
// A message under the suits ornament with one gold "OK" button that closes it.
std::unique_ptr<engine::Node> messagePopDialog();
// A question with a gold "Yes" and a burgundy "No" button and a close button in the corner.
std::unique_ptr<engine::Node> confirmDialogView();
// A large panel with a title, a body text ("Body") and a close button: the information pages
// (game rules, FAQ) until their own layouts exist.
std::unique_ptr<engine::Node> basicDialog(std::string title);

} // namespace punto::layout
