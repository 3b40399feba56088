/*
 * Gives a screen its name, its list of open dialogs, its ways to close and its back key. The list
 * holds Refs to dialogs owned by the dialog layer, so an entry can turn empty at any time and is
 * tested before use. Both ways to finish close the dialogs first and then destroy the node, at
 * once or at the end of the frame.
 */
#include "client/foundation/framework/Activity.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "engine/platform/Device.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/ui/EventSystem.h"

#include <cxxabi.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace punto {

std::string Activity::Name() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, which must go back through free. If it fails,
    // the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // "punto::LobbyView" reads as "LobbyView".
    if (auto colon = name.rfind("::"); colon != std::string::npos)
        name.erase(0, colon + 2);
    return name;
}

void Activity::addDialog(DialogBase& db)
{
    dialogBases.emplace_back(&db);
    // Drops only entries whose dialog is gone, so the list does not keep growing while the screen
    // stays open.
    removeDialog();
}

void Activity::removeDialog()
{
    std::erase_if(dialogBases, [](const engine::Ref<DialogBase>& entry) { return !entry; });
}

void Activity::finish()
{
    closeDialogs();
    node().destroyNow();
}

void Activity::finishAtFrameEnd()
{
    closeDialogs();
    node().destroy();
}

void Activity::closeDialogs()
{
    // A copy: a dialog's close event may open another dialog for this screen meanwhile.
    auto dialogs = dialogBases;
    // A dialog opened during this loop is in dialogBases but not in the copy, so it is not closed
    // here.
    for (auto& dialog : dialogs) {
        // The dialog layer owns the dialogs; one destroyed meanwhile is simply gone.
        if (dialog)
            dialog->OnClose();
    }
}

void Activity::confirmExit()
{
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs) {
        spdlog::error("{}: no dialog layer to ask whether to quit", Name());
        return;
    }
    ConfirmDialogView* question = dialogs->getConfirmDialogView(this);
    if (!question)
        return;
    question->setMessage(engine::Localization::instance().text(PhraseKeys::ExitConfirm));
    question->closeEnable(false);
    engine::Ref<Activity> screen(this);
    question->setEvents(
        [screen] {
            // The screen may be gone by the time the player answers; the app quits either way.
            if (screen)
                screen->finish();
            engine::Device::instance().quit();
        },
        nullptr);
}

void Activity::onCreate()
{
    dialogBases.clear();
}

void Activity::onFrame(double)
{
    auto* events = engine::EventSystem::current();
    if (events && events->backKeyPressed())
        onBackKey();
}

} // namespace punto
