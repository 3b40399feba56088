/*
 * Shows one message at a time: the static show passes it to the current instance, whose routine
 * sets the text, waits and hides the node. A 3 s toast replaced after 2 s by another 3 s toast
 * therefore disappears at 5 s.
 */
#include "client/foundation/framework/ToastView.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

namespace punto {

ToastView::ToastView()
{
    // Set this early so that show can find a toast whose onStart has not run yet.
    Instance = this;
}

void ToastView::show(std::string message, double seconds)
{
    if (!Instance) {
        spdlog::warn("ToastView: no toast in the scene; \"{}\" not shown", message);
        return;
    }
    Instance->showHere(std::move(message), seconds);
}

void ToastView::showHere(std::string message, double seconds)
{
    node().setActive(true);
    // The earlier toast's wait must not hide this one before its own time is up.
    if (waitRoutine.isRunning())
        stopRoutine(waitRoutine);
    waitRoutine = startRoutine(wait(std::move(message), seconds));
}

engine::Routine ToastView::wait(std::string message, double seconds)
{
    if (messageText)
        messageText->setText(std::move(message));
    node().setActive(true);
    co_await engine::wait(seconds);
    node().setActive(false);
}

void ToastView::onStart()
{
    Instance = this;
}

void ToastView::onDestroy()
{
    if (Instance == this)
        Instance.reset();
}

} // namespace punto
