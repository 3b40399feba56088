/*
 * Stores a mail as one new row of the mails table, with the English and Korean texts side by side.
 */
#include "server/account/core/Mailbox.h"

namespace punto::account {

void deliverMail(SqlSession& session, const Clock& clock, const std::string& userId, const MailText& mail)
{
    // mail_id, is_read and deleted are not given here, so the table's own defaults fill them.
    session
        .prepare("INSERT INTO mails (user_id, type, subject, body, kor_type, kor_subject, kor_body, sent_at)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, userId)
        .bind(2, mail.type)
        .bind(3, mail.subject)
        .bind(4, mail.body)
        .bind(5, mail.korType)
        .bind(6, mail.korSubject)
        .bind(7, mail.korBody)
        .bind(8, isoTime(clock.now()))
        .run();
}

} // namespace punto::account
