/*
 * Small helpers for the request dialogs that accept missing parts: an unset field reads as empty
 * text, and an unset loader is simply passed over.
 */
#include "client/screens/money/MoneyRequestParts.h"

#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "engine/ui/InputField.h"

#include <spdlog/spdlog.h>

namespace punto {

std::string MoneyRequestParts::textOf(const engine::Ref<engine::InputField>& field)
{
    return field ? field->text() : std::string();
}

void MoneyRequestParts::empty(const engine::Ref<engine::InputField>& field)
{
    if (field)
        field->setText({}, engine::Notify::No);
}

void MoneyRequestParts::showMessage(Activity* activity, std::string text, std::string_view who)
{
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs) {
        spdlog::error("{}: no dialog layer to show \"{}\"", who, text);
        return;
    }
    // The manager may return no popup, so the pointer is tested before the text is moved into it.
    if (auto* popup = dialogs->getMessagePopDialog(activity))
        popup->setMessage(std::move(text));
}

// Takes the caller's own reference and clears it, so one loader is not closed twice, for example
// by an answer and then by the next send.
void MoneyRequestParts::closeLoader(engine::Ref<LoaderDialog>& loader)
{
    if (loader)
        loader->OnClose();
    loader = nullptr;
}

} // namespace punto
