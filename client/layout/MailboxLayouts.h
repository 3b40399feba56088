#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace engine {
class Button;
class Text;
}

namespace punto::layout {

// The mailbox: the list of mails on the left, the open mail on the right.

struct MailboxLayoutRefs {
    // Shown over the list's place when there is no mail.
    engine::Ref<engine::Node> emptyMsg;
    // The parent of the rows, inside a scrolling viewport; it lays its rows out from the top.
    engine::Ref<engine::Node> container;
    // The open mail's panel and its four texts; hidden until a mail is opened.
    engine::Ref<engine::Node> fullMessage;
    engine::Ref<engine::Text> type;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> body;
    engine::Ref<engine::Text> date;
    // Hides the open mail's panel.
    engine::Ref<engine::Button> fullMessageClose;
    engine::Ref<engine::Button> closeButton;
};

// The dialog's panel on the root itself.
MailboxLayoutRefs buildMailbox(engine::Node& root);

// One mail's row: a pressable strip (a Button on the row's root, whose Image carries the row's
// colour) with the direct child texts "Type", "Title" and "Date", and the delete button
// "Delete" under the direct child "Actions", two levels below the row.
std::unique_ptr<engine::Node> mailboxRow();

} // namespace punto::layout
