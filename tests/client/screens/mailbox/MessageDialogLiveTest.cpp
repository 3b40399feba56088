// The mailbox end to end: opened from the lobby's mailbox button, it lists the mails the real
// account service holds for the user, opens one, marks it read with the service and deletes
// mails after a question, in English and in Korean.
#include "tests/client/screens/lobby/LobbyStack.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/Util.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/layout/MailboxLayouts.h"
#include "client/screens/mailbox/MailboxTemplates.h"
#include "client/screens/mailbox/MessageDialog.h"
#include "engine/ui/Image.h"
#include "server/account/core/Mailbox.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace punto::mailbox_test {

using engine::Node;
using lobby_test::Frame;
using screens_test::childText;

namespace {

// The row shows the mail's type and title, and the date the service gave the mail.
void expectRowShows(Node& row, const std::string& type, const std::string& subject, const EmailModel& mail)
{
    EXPECT_EQ(childText(row, "Type"), type);
    EXPECT_EQ(childText(row, "Title"), subject);
    EXPECT_FALSE(childText(row, "Date").empty());
    EXPECT_EQ(childText(row, "Date"), mail.Date.value_or("<none>"));
}

engine::Color colourOf(Node& row) { return row.getComponent<engine::Image>()->color(); }

engine::Color unreadColour() { return layout::mailboxRow()->getComponent<engine::Image>()->color(); }

account::MailText welcomeMail()
{
    std::ifstream in(std::filesystem::path(PUNTO_SOURCE_DIR) / "server" / "account" / "content" / "welcome.json");
    auto mail = nlohmann::json::parse(in).at("mail");
    return { mail.at("type"), mail.at("subject"), mail.at("body"), mail.at("korType"), mail.at("korSubject"), mail.at("korBody") };
}

const account::MailText Tournament { "Event", "Weekend tournament", "The weekend tournament opens on Saturday at 20:00.",
    "이벤트", "주말 토너먼트", "주말 토너먼트가 토요일 20시에 열립니다." };
const account::MailText Payout { "Bank", "Your withdrawal was paid", "The withdrawal you asked for has been paid.", "은행",
    "출금이 완료되었습니다", "요청하신 출금이 지급되었습니다." };

} // namespace

class MessageDialogLiveTest : public lobby_test::LobbyStack {
protected:
    MessageDialogLiveTest() : LobbyStack("screens-mailbox") { }

    void SetUp() override
    {
        LobbyStack::SetUp();
        if (HasFatalFailure())
            return;
        setMailboxTemplates(*dialogs);
    }

    // A new signed-in user with the welcome mail and, delivered after it, the tournament and the
    // payout mails: the service lists the newest first, so the payout, the tournament, the welcome.
    std::string userWithThreeMails(const std::string& name)
    {
        std::string userId = signedInPlayer(name);
        for (const account::MailText* mail : { &Tournament, &Payout })
            accounts->context().database.transaction([&](account::SqlSession& session) {
                account::deliverMail(session, clock, userId, *mail);
                return 0;
            });
        return userId;
    }

    std::int64_t mailFlag(std::string_view flag, const std::string& emailId)
    {
        return count("SELECT " + std::string(flag) + " FROM mails WHERE mail_id = ?", emailId);
    }

    // Opens the lobby, presses its mailbox button and waits for the rows of the mails.
    MessageDialog* openMailbox(std::size_t expectedRows)
    {
        lobby = openLobby();
        if (!lobby)
            return nullptr;
        click("LobbyView/Header/Message");
        engine::Ref<MessageDialog> held(theOpen<MessageDialog>());
        if (!held)
            return nullptr;
        EXPECT_TRUE(runUntil([&] { return held && sent("getemails") >= 1 && held->rows().size() == expectedRows
                                          && held->emailLists.size() == expectedRows && held->emptyMsg->activeSelf() == (expectedRows == 0); }))
            << (held ? held->rows().size() : 0) << " rows, " << expectedRows << " expected";
        return held.get();
    }

    engine::Button& deleteButtonOf(Node& row) { return *row.findPath("Actions/Delete")->getComponent<engine::Button>(); }

    LobbyView* lobby = nullptr;
};

TEST_F(MessageDialogLiveTest, listsTheServiceMailsAndAReadOpensTheMailTintsItsRowAndTellsTheService)
{
    userWithThreeMails("mail_ann");
    MessageDialog* box = openMailbox(3);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(lobby->msgCount->activeSelf()) << "the lobby's badge is cleared when the mailbox opens";
    EXPECT_FALSE(box->fullMessage->activeSelf());

    const account::MailText expected[] = { Payout, Tournament, welcomeMail() };
    auto rows = box->rows();
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        expectRowShows(*rows[i], expected[i].type, expected[i].subject, box->emailLists[i]);
        EXPECT_FALSE(box->emailLists[i].isRead);
        EXPECT_EQ(colourOf(*rows[i]), unreadColour());
        if (i > 0) {
            EXPECT_LT(rows[i]->worldPosition().y, rows[i - 1]->worldPosition().y) << "each row stands below the one before";
        }
    }

    // Reading the middle mail: the panel shows it in full, its row is tinted, the service marks it.
    const std::string tournamentId = box->emailLists[1].EmailId.value_or("");
    click(*rows[1]);
    EXPECT_TRUE(box->fullMessage->activeSelf());
    EXPECT_EQ(box->type->text(), Tournament.type);
    EXPECT_EQ(box->title->text(), Tournament.subject);
    EXPECT_EQ(box->body->text(), Tournament.body);
    EXPECT_EQ(box->date->text(), box->emailLists[1].Date.value_or("<none>"));
    EXPECT_TRUE(box->emailLists[1].isRead);
    EXPECT_EQ(colourOf(*rows[1]), MessageDialog::ReadTint);
    EXPECT_EQ(colourOf(*rows[0]), unreadColour());
    EXPECT_EQ(sent("reademail"), 1);
    EXPECT_TRUE(runUntil([&] { return mailFlag("is_read", tournamentId) == 1; })) << "the service never marked the mail read";
    EXPECT_EQ(mailFlag("is_read", box->emailLists[0].EmailId.value_or("")), 0);

    // A mail already read is marked again on every click.
    click(*rows[1]);
    EXPECT_EQ(sent("reademail"), 2);

    // The panel's own close button puts it away and leaves the mailbox open.
    click(*box->fullMessage->findChild("Close"));
    EXPECT_FALSE(box->fullMessage->activeSelf());
    EXPECT_EQ(openDialogs<MessageDialog>().size(), 1u);

    // The next opening lists the read mail tinted: the service kept the flag.
    click(box->closeButton->node());
    frames(30);
    EXPECT_TRUE(openDialogs<MessageDialog>().empty());
    click("LobbyView/Header/Message");
    auto again = openDialogs<MessageDialog>();
    ASSERT_EQ(again.size(), 1u);
    ASSERT_TRUE(runUntil([&] { return again.front()->rows().size() == 3; }));
    EXPECT_TRUE(again.front()->emailLists[1].isRead);
    EXPECT_EQ(colourOf(*again.front()->rows()[1]), MessageDialog::ReadTint);
    EXPECT_EQ(colourOf(*again.front()->rows()[2]), unreadColour());
    EXPECT_TRUE(failedCalls.empty());
}

TEST_F(MessageDialogLiveTest, aDeletionAsksFirstNoKeepsTheMailAndYesRemovesItWithItsRow)
{
    userWithThreeMails("mail_bea");
    MessageDialog* box = openMailbox(3);
    ASSERT_NE(box, nullptr);
    const std::string payoutId = box->emailLists[0].EmailId.value_or("");
    const std::string tournamentId = box->emailLists[1].EmailId.value_or("");
    const std::string welcomeId = box->emailLists[2].EmailId.value_or("");

    // No: the mail and its row stay, the button takes presses again, nothing is sent.
    engine::Button& secondDelete = deleteButtonOf(*box->rows()[1]);
    click(secondDelete.node());
    EXPECT_FALSE(secondDelete.interactable()) << "the button waits for the answer";
    auto questions = openDialogs<ConfirmDialogView>();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front()->message->text(), engine::Localization::instance().text(PhraseKeys::DeleteConfirm));
    EXPECT_FALSE(questions.front()->closeButton->node().activeSelf()) << "the question has no close button";
    click(questions.front()->negativeButton->node());
    frames(30);
    EXPECT_TRUE(openDialogs<ConfirmDialogView>().empty());
    EXPECT_TRUE(secondDelete.interactable());
    EXPECT_EQ(box->rows().size(), 3u);
    EXPECT_EQ(box->emailLists.size(), 3u);
    EXPECT_EQ(sent("deleteemail"), 0);
    EXPECT_EQ(mailFlag("deleted", tournamentId), 0);

    // Yes: the second mail goes, with its row, here and at the service.
    click(secondDelete.node());
    questions = openDialogs<ConfirmDialogView>();
    ASSERT_EQ(questions.size(), 1u);
    click(questions.front()->positiveButton->node());
    frames(30);
    EXPECT_EQ(sent("deleteemail"), 1);
    ASSERT_EQ(box->rows().size(), 2u);
    ASSERT_EQ(box->emailLists.size(), 2u);
    EXPECT_EQ(box->emailLists[0].EmailId.value_or(""), payoutId);
    EXPECT_EQ(box->emailLists[1].EmailId.value_or(""), welcomeId);
    EXPECT_TRUE(runUntil([&] { return mailFlag("deleted", tournamentId) == 1; })) << "the service never deleted the mail";
    EXPECT_EQ(mailFlag("deleted", payoutId), 0);

    // The row now in second place is the former third mail, and opens it.
    Node& second = *box->rows()[1];
    EXPECT_EQ(childText(second, "Title"), welcomeMail().subject);
    click(second);
    EXPECT_EQ(box->title->text(), welcomeMail().subject);
    EXPECT_EQ(box->body->text(), welcomeMail().body);
    // The long welcome mail grows past its viewport, which scrolls it.
    frames(2);
    EXPECT_GT(box->body->node().size().y, box->body->node().parent()->size().y);
    EXPECT_TRUE(runUntil([&] { return mailFlag("is_read", welcomeId) == 1; }));
    EXPECT_EQ(mailFlag("is_read", payoutId), 0);
    EXPECT_TRUE(failedCalls.empty());
}

TEST_F(MessageDialogLiveTest, anEmptyMailboxShowsTheEmptyNoticeAndNoRows)
{
    std::string userId = signedInPlayer("mail_cid");
    accounts->context().database.transaction([&](account::SqlSession& session) {
        session.prepare("UPDATE mails SET deleted = 1 WHERE user_id = ?").bind(1, userId).run();
        return 0;
    });
    MessageDialog* box = openMailbox(0);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->emptyMsg->activeSelf());
    EXPECT_TRUE(box->rows().empty());
    EXPECT_FALSE(box->fullMessage->activeSelf());
}

TEST_F(MessageDialogLiveTest, inKoreanTheRowsAndThePanelShowTheKoreanTextsAndTheSameDate)
{
    std::string userId = userWithThreeMails("mail_dan");
    // A mail written without its Korean texts shows its English ones rather than nothing.
    const account::MailText englishOnly { "Notice", "Table maintenance", "Some tables close for an hour tonight.", "", "", "" };
    accounts->context().database.transaction([&](account::SqlSession& session) {
        account::deliverMail(session, clock, userId, englishOnly);
        return 0;
    });
    ASSERT_TRUE(engine::Localization::instance().setLanguage(engine::Localization::Korean));
    MessageDialog* box = openMailbox(4);
    ASSERT_NE(box, nullptr);
    struct Shown {
        std::string type, subject, body;
    };
    const account::MailText welcome = welcomeMail();
    const Shown expected[] = {
        { englishOnly.type, englishOnly.subject, englishOnly.body },
        { Payout.korType, Payout.korSubject, Payout.korBody },
        { Tournament.korType, Tournament.korSubject, Tournament.korBody },
        { welcome.korType, welcome.korSubject, welcome.korBody },
    };
    auto rows = box->rows();
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        expectRowShows(*rows[i], expected[i].type, expected[i].subject, box->emailLists[i]);
        click(*rows[i]);
        EXPECT_EQ(box->type->text(), expected[i].type);
        EXPECT_EQ(box->title->text(), expected[i].subject);
        EXPECT_EQ(box->body->text(), expected[i].body);
        EXPECT_EQ(box->date->text(), box->emailLists[i].Date.value_or("<none>"));
    }
}

// The mailbox's list and an open mail in both languages, written for a look.
TEST_F(MessageDialogLiveTest, screenshotsInBothLanguages)
{
    userWithThreeMails("mail_eve");
    for (std::string_view language : { engine::Localization::English, engine::Localization::Korean }) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(engine::Localization::instance().setLanguage(language));
        MessageDialog* box = openMailbox(3);
        ASSERT_NE(box, nullptr);
        frames(60);
        screenshot("mailbox-list-" + std::string(language) + ".png");
        // The welcome mail, the longest, open after a read of the one above it.
        click(*box->rows()[1]);
        click(*box->rows()[2]);
        frames(30);
        screenshot("mailbox-open-" + std::string(language) + ".png");
        lobby->finish();
        frames(30);
        // The next lobby waits for the service's profile, so its badge is settled before the
        // mailbox opens.
        App::profile = Profile {};
    }
}

} // namespace punto::mailbox_test
