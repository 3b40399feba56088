/*
 * Builds the mailbox's node tree and registers the function that builds it with the dialog layer.
 * The layout is made first and hands back refs to its parts, which are then copied into the dialog
 * component.
 */
#include "client/screens/mailbox/MailboxTemplates.h"

#include "client/foundation/framework/DialogManager.h"
#include "client/layout/MailboxLayouts.h"
#include "client/screens/mailbox/MessageDialog.h"
#include "engine/ui/Button.h"

namespace punto {

std::unique_ptr<engine::Node> messageDialog()
{
    auto root = std::make_unique<engine::Node>("MessageDialog");
    layout::MailboxLayoutRefs refs = layout::buildMailbox(*root);
    auto& dialog = root->addComponent<MessageDialog>();
    dialog.emptyMsg = refs.emptyMsg;
    dialog.container = refs.container;
    // A row builder rather than a finished node: the dialog instantiates it once for each mail.
    dialog.msgItem = layout::mailboxRow;
    dialog.fullMessage = refs.fullMessage;
    dialog.type = refs.type;
    dialog.title = refs.title;
    dialog.body = refs.body;
    dialog.date = refs.date;
    dialog.closeButton = refs.closeButton;
    // The open mail's own close button puts the panel away; the mailbox stays.
    if (refs.fullMessageClose) {
        // The handler needs only the panel, so it holds a ref to that and tests it before hiding
        // it.
        refs.fullMessageClose->onClick.subscribe([panel = refs.fullMessage] {
            if (panel)
                panel->setActive(false);
        });
    }
    return root;
}

// Stores the function itself, so no mailbox is built at this point.
void setMailboxTemplates(DialogManager& dialogs) { dialogs.messageDialog = messageDialog; }

} // namespace punto
