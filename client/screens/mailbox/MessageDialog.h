#pragma once

#include "client/foundation/framework/DialogBase.h"
#include "client/net/records/EmailModel.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {
class Button;
class Node;
class Text;
}

namespace punto {

// The user's mailbox: one row per mail the account service holds, a panel that shows one mail
// in full, and a delete button on every row. Texts are shown in Korean when that is the
// current language. The list is loaded once per opening; after a read or a deletion the local
// list and the rows are changed together, so row i always shows entry i.
class MessageDialog : public DialogBase {
public:
    // The colour of a read mail's row; an unread row keeps the template's colour.
    static constexpr engine::Color ReadTint = engine::Color::rgba8(0, 91, 148, 255);

    // Shown when there is no mail.
    engine::Ref<engine::Node> emptyMsg;
    // The parent of the rows.
    engine::Ref<engine::Node> container;
    // Makes one row: a Button on its root, the direct child texts "Type", "Title" and "Date",
    // and a delete button two levels below the row.
    engine::Template msgItem;
    // The open mail's panel and its texts.
    engine::Ref<engine::Node> fullMessage;
    engine::Ref<engine::Text> type;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> body;
    engine::Ref<engine::Text> date;

    // The mails last received, in the service's order.
    std::vector<EmailModel> emailLists;

    void getMessages();
    void OnEmailGetEvent(const std::vector<EmailModel>& emails);
    // A row's click: opens its mail, marks it read and tells the service (on every click).
    void msgClick(engine::Node& row);
    // A delete button's click: asks first; a yes deletes the mail and its row, a no gives the
    // button back.
    void msgDeleteClick(engine::Button& deleteButton);
    void OnEmailReadEvent(const EmailModel&) { }
    void OnEmailDeleteEvent(const EmailModel&) { }

    // The rows now shown, in order (rows on their way out left aside).
    std::vector<engine::Node*> rows() const;

    void onStart() override;
    void onDestroy() override;

private:
    // The place of the row among the rows shown, or none when it is not one of them.
    std::optional<std::size_t> rowIndex(const engine::Node& row) const;
    void fillRow(engine::Node& row, const EmailModel& mail);
    void deleteRow(const engine::Ref<engine::Node>& row);
    void bindRow(engine::Node& row);

    // The row whose mail the panel shows, or none.
    engine::Ref<engine::Node> openRow_;
    engine::Subscription emailsGot_;
    engine::Subscription emailRead_;
    engine::Subscription emailDeleted_;
};

} // namespace punto
