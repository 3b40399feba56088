#pragma once

#include "engine/scene/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class InputField;
}

namespace punto {

class Activity;
class LoaderDialog;

// What the deposit and withdrawal requests share: reading their fields, showing a message and
// the busy dialog while a request is out.
struct MoneyRequestParts {
    // The field's text as typed; empty for a missing field.
    static std::string textOf(const engine::Ref<engine::InputField>& field);
    // Empties the field without telling its listeners.
    static void empty(const engine::Ref<engine::InputField>& field);
    // Opens a message for the screen; `who` names the dialog in the log when it cannot.
    static void showMessage(Activity* activity, std::string text, std::string_view who);
    // Closes the busy dialog if there is one and forgets it.
    static void closeLoader(engine::Ref<LoaderDialog>& loader);
};

} // namespace punto
