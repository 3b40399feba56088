/*
 * Runs the mailbox: it fetches the mails, shows one row for each, opens a pressed mail in a panel
 * and deletes mails after a confirmation. The mail list and the live rows run in the same order,
 * and each click turns its row back into an index, so whatever removes a mail must remove its row
 * too. Reading and deleting change the local list and rows at once and send the request without
 * waiting for the answer. Subscriptions are made at start, just before the mails are asked for,
 * and released on destruction.
 */
#include "client/screens/mailbox/MessageDialog.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/Util.h"
#include "client/foundation/framework/Activity.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/layout/ListRows.h"
#include "client/net/RpcController.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

namespace punto {

namespace {

bool inKorean() { return engine::Localization::instance().language() == engine::Localization::Korean; }

// The Korean text in Korean, the English one otherwise. A mail that lacks its Korean text
// shows the English one rather than nothing.
std::string shownText(const NullableText& english, const NullableText& korean, bool korea)
{
    if (korea && korean && !korean->empty())
        return *korean;
    return english.value_or("");
}

// Does nothing for a part the layout did not supply, so the panel's other texts are still written.
void setText(const engine::Ref<engine::Text>& text, std::string value)
{
    if (text)
        text->setText(std::move(value));
}

// Fills one named text of a row; a missing one is logged and the rest of the row is still filled.
void setChildText(engine::Node& row, std::string_view name, std::string value)
{
    engine::Node* child = Util::findChildObject(&row, name);
    auto* shown = child ? child->getComponent<engine::Text>() : nullptr;
    if (!shown) {
        spdlog::error("MessageDialog: the row has no text \"{}\"", name);
        return;
    }
    shown->setText(std::move(value));
}

// Marks a row as read by colouring the image on its root; a row without an image is left as it is.
void tint(engine::Node& row)
{
    if (auto* face = row.getComponent<engine::Image>())
        face->setColor(MessageDialog::ReadTint);
}

// The row's delete button: the first button two levels below the row.
engine::Button* deleteButtonOf(engine::Node& row)
{
    for (auto& child : row.children())
        for (auto& grandchild : child->children())
            if (auto* button = grandchild->getComponent<engine::Button>())
                return button;
    return nullptr;
}

} // namespace

// Sends the request only. The mails come back through OnEmailGetEventer, so the subscription must
// exist before this is called.
void MessageDialog::getMessages()
{
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        spdlog::error("MessageDialog: no web RPC channel to ask for the mails");
        return;
    }
    rpc->getMessages();
}

std::vector<engine::Node*> MessageDialog::rows() const
{
    return layout::liveRows(container.get());
}

// The position among the live rows is also the index into emailLists. It is empty when the row is
// not among them, and callers still check it against the list's size.
std::optional<std::size_t> MessageDialog::rowIndex(const engine::Node& row) const
{
    return layout::liveRowIndex(container.get(), row);
}

// Takes over the received mails and rebuilds the rows in their order, which is what makes a row's
// index valid for emailLists. The empty notice is switched both ways, since an earlier answer may
// have left it in the other state.
void MessageDialog::OnEmailGetEvent(const std::vector<EmailModel>& emails)
{
    emailLists = emails;
    if (!container) {
        spdlog::error("MessageDialog: the mailbox has no place for its rows");
        return;
    }
    // The list is asked for once per opening, but answers are matched by name only: a second
    // answer replaces the rows rather than adding to them.
    Util::Clear(container.get());
    if (emailLists.empty()) {
        if (emptyMsg)
            emptyMsg->setActive(true);
        return;
    }
    if (emptyMsg)
        emptyMsg->setActive(false);
    for (const EmailModel& mail : emailLists) {
        engine::Node* row = engine::instantiate(msgItem, *container);
        if (!row) {
            spdlog::error("MessageDialog: the row template made nothing");
            return;
        }
        row->setActive(true);
        row->setLocalScale(engine::Vec3::one());
        fillRow(*row, mail);
        // Mails the service already reports as read start out tinted, the same look msgClick gives
        // a row when it is pressed.
        if (mail.isRead)
            tint(*row);
        bindRow(*row);
    }
}

void MessageDialog::fillRow(engine::Node& row, const EmailModel& mail)
{
    const bool korea = inKorean();
    setChildText(row, "Type", shownText(mail.Type, mail.KorType, korea));
    setChildText(row, "Title", shownText(mail.EmailSubject, mail.KorSubject, korea));
    setChildText(row, "Date", mail.Date.value_or(""));
}

// Gives the row two separate clicks: its root opens the mail and the nested button deletes it. The
// handlers hold refs and test them, because the row or the dialog may be gone by the time of a
// press. A missing button is logged and the other one still works.
void MessageDialog::bindRow(engine::Node& row)
{
    engine::Ref<MessageDialog> dialog(this);
    if (auto* press = row.getComponent<engine::Button>()) {
        press->onClick.subscribe([dialog, place = engine::Ref<engine::Node>(&row)] {
            if (dialog && place)
                dialog->msgClick(*place);
        });
    } else {
        spdlog::error("MessageDialog: the row cannot be pressed");
    }
    if (auto* remove = deleteButtonOf(row)) {
        remove->onClick.subscribe([dialog, button = engine::Ref<engine::Button>(remove)] {
            if (dialog && button)
                dialog->msgDeleteClick(*button);
        });
    } else {
        spdlog::error("MessageDialog: the row has no delete button");
    }
}

// Shows the pressed mail in the panel, marks it read here and then tells the service. Without an
// RPC channel the mail still opens and stays tinted, but the service does not learn that it was
// read.
void MessageDialog::msgClick(engine::Node& row)
{
    if (isClosing())
        return;
    std::optional<std::size_t> index = rowIndex(row);
    if (!index || *index >= emailLists.size()) {
        spdlog::error("MessageDialog: the pressed row has no mail behind it ({} listed)", emailLists.size());
        return;
    }
    // A reference, not a copy: isRead is set on the entry in the list itself.
    EmailModel& mail = emailLists[*index];
    const bool korea = inKorean();
    if (fullMessage)
        fullMessage->setActive(true);
    setText(type, shownText(mail.Type, mail.KorType, korea));
    setText(title, shownText(mail.EmailSubject, mail.KorSubject, korea));
    setText(body, shownText(mail.EmailBody, mail.KorMessage, korea));
    // Another mail opens at its top, wherever the last one was scrolled to.
    if (auto* scroll = body ? body->node().getComponentInParent<engine::ScrollList>() : nullptr)
        scroll->setVerticalNormalizedPosition(1);
    setText(date, mail.Date.value_or(""));
    mail.isRead = true;
    tint(row);
    // Remembered so that deleteRow can tell whether the mail being deleted is the one in the
    // panel.
    openRow_ = &row;
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        spdlog::error("MessageDialog: no web RPC channel to mark mail {} read", mail.EmailId.value_or(""));
        return;
    }
    rpc->readMessages(mail.EmailId.value_or(""));
}

// Asks for confirmation and leaves the deleting to deleteRow. The button is disabled first, so a
// second press cannot open a second question. It is enabled again if no question can be opened or
// through the second of the two handlers.
void MessageDialog::msgDeleteClick(engine::Button& deleteButton)
{
    if (isClosing())
        return;
    deleteButton.setInteractable(false);
    // Two steps up from the button, the reverse of the path deleteButtonOf takes down from the
    // row. A different nesting in the row template would break both.
    engine::Node* holder = deleteButton.node().parent();
    engine::Node* row = holder ? holder->parent() : nullptr;
    std::optional<std::size_t> index = row ? rowIndex(*row) : std::nullopt;
    if (!index || *index >= emailLists.size()) {
        spdlog::error("MessageDialog: the delete button's row has no mail behind it ({} listed)", emailLists.size());
        deleteButton.setInteractable(true);
        return;
    }
    auto* dialogs = DialogManager::Instance.get();
    ConfirmDialogView* question = dialogs ? dialogs->getConfirmDialogView(activity.get()) : nullptr;
    if (!question) {
        spdlog::error("MessageDialog: no confirmation could be opened to delete mail {}",
            emailLists[*index].EmailId.value_or(""));
        deleteButton.setInteractable(true);
        return;
    }
    question->setMessage(engine::Localization::instance().text(PhraseKeys::DeleteConfirm));
    question->closeEnable(false);
    // The row is found again when the answer comes: its place is the one it has then.
    question->setEvents(
        [dialog = engine::Ref<MessageDialog>(this), place = engine::Ref<engine::Node>(row)] {
            if (dialog)
                dialog->deleteRow(place);
        },
        [button = engine::Ref<engine::Button>(&deleteButton)] {
            if (button)
                button->setInteractable(true);
        });
}

// Runs once the deletion is confirmed. The row may have been destroyed while the question was
// open, and then there is nothing left to do.
void MessageDialog::deleteRow(const engine::Ref<engine::Node>& row)
{
    if (!row)
        return;
    // Looked up afresh because the list may have shrunk meanwhile. With mails A, B and C, C is at
    // index 2 when the question opens, but at index 1 if A has been deleted since.
    std::optional<std::size_t> index = rowIndex(*row);
    if (!index || *index >= emailLists.size()) {
        spdlog::error("MessageDialog: the row to delete has no mail behind it ({} listed)", emailLists.size());
        return;
    }
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        // The mail stays with the service: the row stays too, and can be deleted again.
        spdlog::error("MessageDialog: no web RPC channel to delete mail {}", emailLists[*index].EmailId.value_or(""));
        if (auto* button = deleteButtonOf(*row))
            button->setInteractable(true);
        return;
    }
    // The id has to be read before the erase, after which the same index belongs to the next mail
    // or lies past the end.
    rpc->deleteMessages(emailLists[*index].EmailId.value_or(""));
    emailLists.erase(emailLists.begin() + static_cast<std::ptrdiff_t>(*index));
    // The open mail's panel does not go on showing a mail that is gone.
    if (openRow_.get() == row.get() && fullMessage)
        fullMessage->setActive(false);
    // The row goes together with its list entry; otherwise the rows below it would point one mail
    // too far.
    row->destroy();
    // Deleting the last mail brings up the same notice as an empty answer from the service.
    if (emailLists.empty() && emptyMsg)
        emptyMsg->setActive(true);
}

// Subscribes before asking, so that even a quick answer finds its handler.
void MessageDialog::onStart()
{
    emailsGot_ = engine::Subscription(RpcController::OnEmailGetEventer,
        [this](const std::vector<EmailModel>& emails) { OnEmailGetEvent(emails); });
    emailRead_ = engine::Subscription(RpcController::OnEmailReadEventer, [this](const EmailModel& mail) { OnEmailReadEvent(mail); });
    emailDeleted_ = engine::Subscription(RpcController::OnEmailDeleteEventer,
        [this](const EmailModel& mail) { OnEmailDeleteEvent(mail); });
    getMessages();
}

// The handlers capture this dialog by raw pointer and must not outlive it.
void MessageDialog::onDestroy()
{
    emailsGot_.reset();
    emailRead_.reset();
    emailDeleted_.reset();
}

} // namespace punto
