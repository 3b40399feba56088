#pragma once

#include "client/foundation/framework/DialogBase.h"

#include <string>

namespace engine {
class Text;
}

namespace punto {

// A message with a close button: answers, notices and validation messages.
class MessagePopDialog : public DialogBase {
public:
    engine::Ref<engine::Text> message;

    MessagePopDialog& setMessage(std::string msg);
};

} // namespace punto
