/*
 * Sets the dialog's text; without a text component the message is dropped.
 */
#include "client/foundation/framework/MessagePopDialog.h"

#include "engine/ui/Text.h"

namespace punto {

MessagePopDialog& MessagePopDialog::setMessage(std::string msg)
{
    if (message)
        message->setText(std::move(msg));
    return *this;
}

} // namespace punto
