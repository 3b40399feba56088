#pragma once

#include "engine/scene/Node.h"

#include <memory>

namespace punto::layout {

// The UI root: a full-canvas node carrying UIManager, whose last four children are the layers
// drawn above every screen, in this order:
//   "Menus"    (Menus)          bars and menus that stay while screens change;
//   "Dialogs"  (DialogManager)  the dialog layer, its own image the backdrop, with the
//                               framework's dialog templates set;
//   "Toast"    (ToastView)      the toast, hidden until shown;
//   "Services" (no component)   the long-lived non-drawn singletons, first the event system.
// Screens opened by UIManager go just below them.
std::unique_ptr<engine::Node> uiRoot();

// Where the toast stands: low on the canvas, above a screen's bottom bar.
inline constexpr float ToastY = -340;

// The toast: a dark pill with a gold edge near the bottom of the canvas, hidden at first.
std::unique_ptr<engine::Node> toastView();

} // namespace punto::layout
