/*
 * Answers the three mailbox calls: list, read and delete. Each takes the user from signedInUser,
 * works on the mails table in one transaction and returns the mails as JSON. Reading and deleting
 * share changeMail, which finds the mail through ownMail before it updates the row. Deletion only
 * sets a flag, and both queries skip flagged rows.
 */
#include "server/account/mail/MailRpcs.h"

#include "client/foundation/RecordJson.h"
#include "client/net/records/EmailModel.h"
#include "server/account/core/MessageIds.h"
#include "server/account/core/StoredTime.h"
#include "server/account/rpc/RequestBody.h"

#include <optional>
#include <string>
#include <vector>

namespace punto::account {

namespace {

// mailOf reads these by position, 0 to 8, so the order here and the indexes there change together.
// The callers append their own WHERE.
constexpr std::string_view MailColumns =
    "SELECT mail_id, type, subject, body, kor_type, kor_subject, kor_body, sent_at, is_read FROM mails";

// Fills one client record from the current row. The id travels as text, which rowId turns back
// into a number when the client returns it.
EmailModel mailOf(const SqlStatement& row, const AccountSettings& settings)
{
    EmailModel mail;
    mail.EmailId = std::to_string(row.integer(0));
    mail.Type = row.text(1);
    mail.EmailSubject = row.text(2);
    mail.EmailBody = row.text(3);
    mail.KorType = row.text(4);
    mail.KorSubject = row.text(5);
    mail.KorMessage = row.text(6);
    mail.Date = shownStoredTime(row.text(7), settings.utcOffset);
    mail.isRead = row.integer(8) != 0;
    return mail;
}

// The player's mail of the body's "EmailId", not deleted; a Refusal "no_such_mail" otherwise,
// whether the id is someone else's, gone or not a number at all.
EmailModel ownMail(SqlSession& session, const AccountSettings& settings, const std::string& userId,
                   const std::string& emailId)
{
    std::optional<std::int64_t> id = rowId(emailId);
    if (!id)
        throw Refusal(message::NoSuchMail, "the mail id is not a number");
    // The user id is part of the condition, so the number alone never opens another player's mail.
    SqlStatement& select =
        session.prepare(std::string(MailColumns) + " WHERE mail_id = ? AND user_id = ? AND deleted = 0");
    select.bind(1, *id).bind(2, userId);
    if (!select.step())
        throw Refusal(message::NoSuchMail, "no mail " + emailId + " of this player");
    return mailOf(select, settings);
}

enum class MailChange { MarkRead, Delete };

// Finds the mail, changes its row and answers with the mail. A Refusal thrown by ownMail leaves
// before the update runs.
RpcAnswer changeMail(AccountContext& context, const RpcCall& call, MailChange change)
{
    RequestBody body(call.data, {"EmailId", "UserId"});
    std::string userId = signedInUser(call, body);
    std::string emailId = body.required("EmailId");
    EmailModel mail = context.database.transaction([&](SqlSession& session) {
        EmailModel found = ownMail(session, context.settings, userId, emailId);
        // The update can go by mail_id alone, because ownMail has just matched the owner in the
        // same transaction.
        const char* update = change == MailChange::MarkRead ? "UPDATE mails SET is_read = 1 WHERE mail_id = ?"
                                                            : "UPDATE mails SET deleted = 1 WHERE mail_id = ?";
        // rowId can be dereferenced without a test: ownMail has already refused an id that does
        // not parse.
        session.prepare(update).bind(1, *rowId(emailId)).run();
        // The record was read before the update, so the flag is set by hand to match the row.
        // Without it the answer would still show the mail as unread.
        if (change == MailChange::MarkRead)
            found.isRead = true;
        return found;
    });
    return RpcAnswer::success(change == MailChange::MarkRead ? message::MailRead : message::MailDeleted,
                              toJson(mail, JsonStyle::everyMember()));
}

RpcAnswer listMails(AccountContext& context, const RpcCall& call)
{
    // ClubId is sent by the client ("0") and means nothing here.
    RequestBody body(call.data, {"ClubId", "UserId"});
    std::string userId = signedInUser(call, body);
    std::vector<EmailModel> mails = context.database.transaction([&](SqlSession& session) {
        std::vector<EmailModel> found;
        // The highest mail_id comes first. The list has no limit, so the whole mailbox is sent at
        // once.
        SqlStatement& select = session.prepare(std::string(MailColumns)
                                               + " WHERE user_id = ? AND deleted = 0 ORDER BY mail_id DESC");
        select.bind(1, userId);
        while (select.step())
            found.push_back(mailOf(select, context.settings));
        return found;
    });
    return RpcAnswer::success(message::MailsListed, toJson(mails, JsonStyle::everyMember()));
}

} // namespace

// The handlers keep a reference to the context, so it must live as long as the router can dispatch
// calls.
void addMailRpcs(RpcRouter& router, AccountContext& context)
{
    // The names are in lower case because AccountHttpServer lowers a call's name before
    // dispatching it.
    router.add("getemails", [&context](const RpcCall& call) { return listMails(context, call); });
    router.add("reademail", [&context](const RpcCall& call) { return changeMail(context, call, MailChange::MarkRead); });
    router.add("deleteemail", [&context](const RpcCall& call) { return changeMail(context, call, MailChange::Delete); });
}

} // namespace punto::account
