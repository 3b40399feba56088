#pragma once

#include "server/account/core/Clock.h"
#include "server/account/storage/SqlSession.h"

#include <string>

namespace punto::account {

// A mail's texts in both languages.
struct MailText {
    std::string type;
    std::string subject;
    std::string body;
    std::string korType;
    std::string korSubject;
    std::string korBody;
};

// Puts a mail in a player's mailbox, inside the caller's transaction (a welcome, an answer
// to a request).
void deliverMail(SqlSession& session, const Clock& clock, const std::string& userId, const MailText& mail);

} // namespace punto::account
