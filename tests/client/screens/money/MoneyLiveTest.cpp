// The banking information, the deposit and withdrawal requests and the history, driven through
// the input queue in a headless client against the real account service.
#include "tests/client/screens/money/MoneyStack.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "server/account/core/MessageIds.h"
#include "server/table/link/HttpAccountLink.h"
#include "engine/ui/Image.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <future>
#include <optional>

namespace punto::money_test {
namespace {

namespace message = account::message;

// What the player types into a request's fields.
struct Form {
    // The defaults pass the deposit's checks and the service's whole-chip rule as they stand, so a
    // case changes only the field it is about.
    std::string amount = "1500";
    std::string holder = "Kim Minsu";
    std::string bank = "Example Bank";
    std::string account = "1234567890";
    // Empty is accepted by a deposit and refused by a withdrawal, so a form meant to pass as a
    // withdrawal needs a number set here.
    std::string mobile;
    // Used by withdrawals only. It is the password the player was registered with, so the service
    // grants the request unless a case changes it.
    std::string password = PlayerPassword;
};

// A case of the checks: the form, and either the phrase of the check that stops it or, when it
// is sent, the message the service answers.
struct Case {
    // Becomes the trace of the case, which tells failures apart when many cases run through one
    // dialog.
    const char* what;
    Form form;
    // Decides the branch runCase takes: when it is empty the form must be sent and serviceAnswer
    // is what counts.
    std::string_view refusedBy;     // a phrase key: nothing is sent
    std::string_view serviceAnswer; // a message id of the service: sent
    // A granted request empties the fields, a refused one keeps them.
    account_live::Outcome outcome = account_live::Outcome::Granted;
};

// Takes the form by value, so a shared valid form can be passed again and again without being
// changed.
Form withMobile(Form form, std::string mobile)
{
    form.mobile = std::move(mobile);
    return form;
}

// Adds to the money stack the steps the tests share: opening a dialog, filling and reading its
// fields, running one case, filing a deposit, playing a hand and reading the rows of a list. The
// helpers that wait use ASSERT, which leaves only the helper itself, so callers wrap them in
// ASSERT_NO_FATAL_FAILURE to stop the test as well.
class MoneyLiveTest : public MoneyStack {
protected:
    DepositDialog* openDeposit()
    {
        auto* dialog = dialogs->getDepositDialog(screen);
        // The dialog gets these frames to finish opening before a test presses anything in it.
        frames(30);
        return dialog;
    }
    WithdrawalDialog* openWithdrawal()
    {
        auto* dialog = dialogs->getWithdrawalDialog(screen);
        frames(30);
        return dialog;
    }

    // Sets the texts directly, without the input queue; tests that care about typing use type
    // instead. The password line is compiled only for the withdrawal, since the deposit dialog has
    // no such member.
    template<typename Dialog>
    void fill(Dialog& dialog, const Form& form)
    {
        dialog.Amount->setText(form.amount);
        dialog.AccountHolderName->setText(form.holder);
        dialog.BankName->setText(form.bank);
        dialog.Account->setText(form.account);
        dialog.Mobile->setText(form.mobile);
        if constexpr (std::is_same_v<Dialog, WithdrawalDialog>)
            dialog.WithdrawlPassword->setText(form.password);
    }

    // Reads the fields in the order fill sets them: five texts for a deposit, six for a withdrawal
    // with the password last. Tests compare against lists of exactly these sizes.
    template<typename Dialog>
    std::vector<std::string> fields(Dialog& dialog)
    {
        std::vector<std::string> texts { dialog.Amount->text(), dialog.AccountHolderName->text(), dialog.BankName->text(),
            dialog.Account->text(), dialog.Mobile->text() };
        if constexpr (std::is_same_v<Dialog, WithdrawalDialog>)
            texts.push_back(dialog.WithdrawlPassword->text());
        return texts;
    }

    // Fills the dialog, presses its send button and checks what follows against the case.
    template<typename Dialog>
    void runCase(Dialog& dialog, const Case& c, std::string_view rpcName)
    {
        SCOPED_TRACE(c.what);
        fill(dialog, c.form);
        // Read back from the dialog rather than taken from the form, so the later comparison is
        // between two states of the same fields.
        const auto typed = fields(dialog);
        // Earlier cases have already sent calls of this name, so only the difference to this count
        // says what the case did.
        const int before = sent(rpcName);
        click(dialog.sendButton);
        if (!c.refusedBy.empty()) {
            // There is no wait here: a check in the dialog has to answer within the press itself.
            EXPECT_EQ(messageText(), phrase(c.refusedBy));
            // A request sent by mistake gets these frames to show up before the count is compared.
            frames(10);
            EXPECT_EQ(sent(rpcName), before) << "a form that fails a check was sent";
            EXPECT_EQ(fields(dialog), typed) << "a failed check changed the fields";
        } else {
            // This message needs the round trip to the service, so it is waited for, unlike the
            // one of a failed check.
            EXPECT_TRUE(runUntil([&] { return messageText() == serviceText(c.serviceAnswer); }))
                << "expected the service's \"" << serviceText(c.serviceAnswer) << "\", shown: \"" << messageText() << "\"";
            EXPECT_EQ(sent(rpcName), before + 1);
            if (c.outcome == account_live::Outcome::Granted)
                EXPECT_EQ(fields(dialog), std::vector<std::string>(typed.size(), "")) << "a granted request kept its fields";
            else
                EXPECT_EQ(fields(dialog), typed) << "a refused request changed the fields";
        }
        EXPECT_TRUE(openDialogs<LoaderDialog>().empty()) << "the busy dialog stayed open";
        // Without this the next case could pass on the old message: several cases in a row expect
        // the same filed text.
        closeMessages();
    }

    // One hand of the table through the table server's own link to the account service: the
    // bet held, then the hand settled.
    void playHand(table::HttpAccountLink& link, const std::string& shoeId, int hand, const std::string& area,
        std::int64_t staked, std::int64_t returned, const std::string& result)
    {
        // Hand 1 of shoe S1000-hist gives the bet id S1000-hist-1-1. The settlement below names
        // the bet by the same id.
        const std::string betId = shoeId + "-" + std::to_string(hand) + "-1";
        // The callback shares ownership of the promise, because it may still run after a timed-out
        // wait has made this method return.
        auto held = std::make_shared<std::promise<table::LinkResult<std::int64_t>>>();
        auto heldAnswer = held->get_future();
        link.reserveBet({ betId, userId, "rookie-1", staked, area },
            [held](table::LinkResult<std::int64_t> answer) { held->set_value(std::move(answer)); });
        // The limit turns a missing answer into a failure; calling get straight away would block
        // the test for good.
        ASSERT_EQ(heldAnswer.wait_for(punto::testing::WaitLimit), std::future_status::ready);
        auto reserved = heldAnswer.get();
        // Settling makes sense only for a bet that is held, so a refused hold ends the hand here.
        ASSERT_TRUE(reserved.ok()) << reserved.error;

        // One seat, number 0, with the one bet held above. The returned amount includes the stake,
        // so 1500 staked and 2925 returned is a win of 1425.
        table::HandSettlement settlement { shoeId, hand, "rookie-1", { { 0, userId, { betId }, staked, returned } }, result };
        auto settled = std::make_shared<std::promise<table::LinkResult<std::vector<table::SeatBalance>>>>();
        auto settledAnswer = settled->get_future();
        link.settleHand(settlement,
            [settled](table::LinkResult<std::vector<table::SeatBalance>> answer) { settled->set_value(std::move(answer)); });
        ASSERT_EQ(settledAnswer.wait_for(punto::testing::WaitLimit), std::future_status::ready);
        auto paid = settledAnswer.get();
        ASSERT_TRUE(paid.ok()) << paid.error;
    }

    // The link talks to this test's own account service on loopback and must carry the same table
    // secret the service was set up with.
    std::unique_ptr<table::HttpAccountLink> tableLink()
    {
        table::HttpAccountLinkSettings settings;
        settings.baseUrl = "http://127.0.0.1:" + std::to_string(accountPort);
        settings.secret = accountSettings.tableSecret;
        settings.timeout = punto::testing::WaitLimit;
        // playHand waits for each answer before its next call, so one worker is enough.
        settings.workers = 1;
        return std::make_unique<table::HttpAccountLink>(settings);
    }

    // The rows' texts, "SNO|ItemName|Price|TimeLeft|Last", of the live rows under the container.
    std::vector<std::string> rows(engine::Node& container)
    {
        std::vector<std::string> shown;
        for (auto& row : container.children()) {
            // A row being destroyed can still be among the children after a list is rebuilt;
            // counting it would show old rows beside the new ones.
            if (row->isDestroying())
                continue;
            std::string line;
            for (const char* name : { "SNO", "ItemName", "Price", "TimeLeft", "Last" }) {
                engine::Node* child = row->findPath(name);
                auto* text = child ? child->getComponent<engine::Text>() : nullptr;
                // A missing child or text component shows as a question mark, so the comparison
                // fails with a readable row instead of a null access.
                line += (line.empty() ? "" : "|") + (text ? text->text() : std::string("?"));
            }
            shown.push_back(line);
        }
        return shown;
    }

    HistoryDialog* openHistory()
    {
        // Counted before the dialog opens, because opening it asks for the history. With 4 answers
        // logged so far, the wait below is for the fifth.
        const int answers = static_cast<int>(capture->startingWith("Res:").size());
        auto* dialog = dialogs->getHistoryDialog(screen);
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(answersArrived(answers + 1)) << "no answer to the history";
        // The answer is seen in the log first; these frames let the dialog put it into rows.
        frames(5);
        return dialog;
    }

    // A deposit filed by the dialog, as a player would.
    void fileDeposit(const std::string& amount)
    {
        auto* deposit = openDeposit();
        ASSERT_NE(deposit, nullptr);
        Form form;
        form.amount = amount;
        fill(*deposit, form);
        click(deposit->sendButton);
        // Waiting for the filed message guarantees that the request is stored before a caller
        // opens the history.
        ASSERT_TRUE(runUntil([&] { return messageText() == serviceText(message::DepositFiled); })) << messageText();
        closeMessages();
        deposit->OnClose();
        frames(30);
    }
};

// Runs all cases through one open dialog. The order of the checks is amount, holder, bank, account
// number, and the account number's length may be 7 to 20. A number of blanks only counts as empty,
// yet the length is taken as typed, so two blanks, six digits and two blanks make ten and pass.
TEST_F(MoneyLiveTest, DepositChecksStopTheFirstFailedRuleAndSendTheRest)
{
    auto* deposit = openDeposit();
    ASSERT_NE(deposit, nullptr);
    // Starts from a fresh default form each time, so no case inherits the change of another.
    auto with = [](auto change) {
        Form form;
        change(form);
        return form;
    };
    auto account = [&](const char* number) { return with([&](Form& f) { f.account = number; }); };
    const std::vector<Case> cases {
        { "a blank amount", with([](Form& f) { f.amount = "   "; }), PhraseKeys::AmountEmpty, {} },
        { "the amount is checked before the holder", with([](Form& f) { f.amount = ""; f.holder = ""; }),
            PhraseKeys::AmountEmpty, {} },
        { "a blank holder", with([](Form& f) { f.holder = " \t "; }), PhraseKeys::AcHolderEmpty, {} },
        { "an empty bank", with([](Form& f) { f.bank = ""; }), PhraseKeys::BankNameEmpty, {} },
        { "a blank account number", account("    "), PhraseKeys::AccountNoEmpty, {} },
        { "an account number of 6", account("123456"), PhraseKeys::AccountNoLength, {} },
        { "an account number of 7", account("1234567"), {}, message::DepositFiled },
        { "an account number of 20", account("12345678901234567890"), {}, message::DepositFiled },
        { "an account number of 21", account("123456789012345678901"), PhraseKeys::AccountNoLength, {} },
        { "six digits with two spaces each side count ten as typed", account("  123456  "), {}, message::DepositFiled },
        { "an empty mobile number is sent", withMobile(Form {}, ""), {}, message::DepositFiled },
        { "a short mobile number is no rule of the deposit", withMobile(Form {}, "12"), {}, message::DepositFiled },
        { "the amount's form is the service's to judge", with([](Form& f) { f.amount = "12.5"; }), {}, message::AmountRule,
            account_live::Outcome::Refused },
    };
    for (const Case& c : cases)
        runCase(*deposit, c, "createdepositinformation");
    // The five are the account numbers of 7, of 20 and with blanks, and the empty and short mobile
    // numbers. The amount of 12.5 was sent too, but refused and not stored.
    EXPECT_EQ(count("SELECT COUNT(*) FROM money_requests WHERE user_id = ? AND kind = 'deposit'", userId), 5);
}

// Repeats some of the deposit's checks to show that they come before the mobile number's. That
// number must have 10 or 11 characters after trimming, unlike the account number, which is
// measured as typed: 11 digits with two blanks each side are 15 typed characters and still pass.
TEST_F(MoneyLiveTest, WithdrawalChecksAddTheMobileRules)
{
    auto* withdrawal = openWithdrawal();
    ASSERT_NE(withdrawal, nullptr);
    Form valid;
    valid.amount = "10";
    valid.mobile = "01012345678";
    auto with = [&](auto change) {
        // Works on a copy of the valid form, whose mobile number already satisfies the rule the
        // deposit lacks.
        Form form = valid;
        change(form);
        return form;
    };
    const std::vector<Case> cases {
        { "a blank amount", with([](Form& f) { f.amount = " "; }), PhraseKeys::AmountEmpty, {} },
        { "an account number of 21", with([](Form& f) { f.account = "123456789012345678901"; }), PhraseKeys::AccountNoLength, {} },
        { "the account number is checked before the mobile",
            with([](Form& f) { f.account = "123"; f.mobile = ""; }), PhraseKeys::AccountNoLength, {} },
        { "an empty mobile number", withMobile(valid, ""), PhraseKeys::EnterMobileNo, {} },
        { "a blank mobile number", withMobile(valid, "   "), PhraseKeys::EnterMobileNo, {} },
        { "a mobile number of 9", withMobile(valid, "012345678"), PhraseKeys::MobileVarify, {} },
        { "a mobile number of 10", withMobile(valid, "0123456789"), {}, message::WithdrawalFiled },
        { "a mobile number of 11 once trimmed", withMobile(valid, "  01234567890  "), {}, message::WithdrawalFiled },
        { "a mobile number of 12", withMobile(valid, "012345678901"), PhraseKeys::MobileVarify, {} },
        { "the password has no rule here: the service judges it", with([](Form& f) { f.password = ""; }), {},
            message::WrongPassword, account_live::Outcome::Refused },
    };
    for (const Case& c : cases)
        runCase(*withdrawal, c, "createwithdrawlinformation");
    // Only the mobile numbers of 10 and 11 were granted. The form with the empty password reached
    // the service but left no request.
    EXPECT_EQ(count("SELECT COUNT(*) FROM money_requests WHERE user_id = ? AND kind = 'withdrawal'", userId), 2);
}

// Sends the same form twice through one dialog, first with an amount the service refuses, then
// with only the amount changed. The second request can succeed only if the refusal left the other
// four fields as they were.
TEST_F(MoneyLiveTest, AGrantedDepositEmptiesTheFieldsAndARefusedOneKeepsThem)
{
    auto* deposit = openDeposit();
    ASSERT_NE(deposit, nullptr);

    // The service takes whole chips only: the amount has no rule in the dialog, so this is sent
    // and refused, and the form stays for the player to mend.
    type(deposit->Amount, "12.5");
    type(deposit->AccountHolderName, "Kim Minsu");
    type(deposit->BankName, "Example Bank");
    type(deposit->Account, "  123456  ");
    type(deposit->Mobile, "01012345678");
    const std::vector<std::string> typed { "12.5", "Kim Minsu", "Example Bank", "  123456  ", "01012345678" };
    // Confirms that typing kept the blanks around the account number, on which the check of the
    // sent text depends.
    ASSERT_EQ(fields(*deposit), typed);
    click(deposit->sendButton);
    EXPECT_TRUE(runUntil([&] { return messageText() == serviceText(message::AmountRule); })) << messageText();
    EXPECT_EQ(fields(*deposit), typed);
    // Closed before the second send, so that the next wait reads the new answer.
    closeMessages();

    deposit->Amount->setText("2500");
    click(deposit->sendButton);
    EXPECT_TRUE(runUntil([&] { return messageText() == serviceText(message::DepositFiled); })) << messageText();
    EXPECT_EQ(fields(*deposit), std::vector<std::string>(5, ""));
    EXPECT_FALSE(deposit->isClosing()) << "the dialog stays open after the answer";
    // The request went as typed, with the stored user; the service keeps the trimmed number.
    EXPECT_TRUE(capture->has("\"Account\":\"  123456  \"")) << "the account number was not sent as typed";
    // The count of 1 ties the stored row to the second send: amount 2500, and the account number
    // without the blanks it was sent with.
    EXPECT_EQ(count("SELECT COUNT(*) FROM money_requests WHERE user_id = ? AND amount = 2500 AND account_no = '123456'"
                    " AND mobile = '01012345678' AND state = 'pending'",
                  userId),
        1);
}

TEST_F(MoneyLiveTest, TheWithdrawalPasswordIsMaskedSentAndNeverLogged)
{
    auto* withdrawal = openWithdrawal();
    ASSERT_NE(withdrawal, nullptr);
    fill(*withdrawal, withMobile(Form {}, "01012345678"));
    // fill has just set the password directly; it is emptied so that what the field holds
    // afterwards comes from the typed input.
    withdrawal->WithdrawlPassword->setText("");
    type(withdrawal->WithdrawlPassword, PlayerPassword);
    EXPECT_EQ(withdrawal->WithdrawlPassword->text(), PlayerPassword);
    // The field keeps the real text for sending and shows one asterisk for each character, nine
    // here.
    EXPECT_EQ(withdrawal->WithdrawlPassword->shownText(), std::string(PlayerPassword.size(), '*'));
    // The component that draws the text is checked too, since a masked shownText alone would not
    // prove what is on screen.
    EXPECT_EQ(withdrawal->WithdrawlPassword->textComponent()->text().find(PlayerPassword), std::string::npos);

    click(withdrawal->sendButton);
    // Granted only because the service checked the password it was sent.
    EXPECT_TRUE(runUntil([&] { return messageText() == serviceText(message::WithdrawalFiled); })) << messageText();
    EXPECT_EQ(fields(*withdrawal), std::vector<std::string>(6, ""));
    EXPECT_EQ(sent("createwithdrawlinformation"), 1);
    // Other requests do appear in this log with their fields, as the deposit's account number
    // does, so the password has to be kept out of it deliberately.
    EXPECT_FALSE(capture->has(PlayerPassword)) << "the withdrawal password reached the log";
    EXPECT_FALSE(capture->has("WithdrawlPassword")) << "the withdrawal password's member reached the log";
}

TEST_F(MoneyLiveTest, TheMoneyDialogShowsTheServicesBankDetailsAndLeadsToTheRequests)
{
    // The expected details are read from the service's own content file, so the test follows a
    // change made there.
    std::ifstream file(std::filesystem::path(PUNTO_SOURCE_DIR) / "server" / "account" / "content" / "banking.json");
    const nlohmann::json banking = nlohmann::json::parse(file);

    auto* money = dialogs->getMoneyDialog(screen);
    ASSERT_NE(money, nullptr);
    engine::Ref<MoneyDialog> held(money);
    // The wait runs over many frames, so the reference is tested each time before it is read
    // through.
    ASSERT_TRUE(runUntil([&] { return held && !held->accountNo->text().empty(); })) << "no banking information shown";
    EXPECT_EQ(money->accountHolderName->text(), banking["holder"].get<std::string>());
    EXPECT_EQ(money->bankName->text(), banking["bankName"].get<std::string>());
    EXPECT_EQ(money->accountNo->text(), banking["accountNo"].get<std::string>());
    // Both languages are shown together, English first, then Korean on a new line, whatever
    // language is set.
    EXPECT_EQ(money->message->text(), banking["message"].get<std::string>() + "\n" + banking["korMessage"].get<std::string>());
    frames(30);
    EXPECT_TRUE(openDialogs<LoaderDialog>().empty()) << "the busy dialog stayed open";
    EXPECT_EQ(sent("getbankinginformation"), 1);

    // The requests start empty: they are not filled from the details.
    click(*money->node().findPath("Deposit"));
    auto deposits = openDialogs<DepositDialog>();
    ASSERT_EQ(deposits.size(), 1u);
    EXPECT_EQ(deposits[0]->activity.get(), screen);
    EXPECT_EQ(fields(*deposits[0]), std::vector<std::string>(5, ""));
    // The deposit is closed and given time to go before the button beneath it in the money dialog
    // is pressed.
    deposits[0]->OnClose();
    frames(30);
    click(*money->node().findPath("Withdraw"));
    auto withdrawals = openDialogs<WithdrawalDialog>();
    ASSERT_EQ(withdrawals.size(), 1u);
    EXPECT_EQ(withdrawals[0]->activity.get(), screen);
    EXPECT_EQ(fields(*withdrawals[0]), std::vector<std::string>(6, ""));
}

// Files two deposits and settles two hands, then reads both lists from one answer, switches
// between them, and opens the history again in Korean. Hands carry their shoe and hand number,
// while requests are numbered by their place in the list, so the newest request is 1.
TEST_F(MoneyLiveTest, TheHistoryListsPlayedHandsByNumberAndRequestsFromOne)
{
    ASSERT_NO_FATAL_FAILURE(fileDeposit("1500"));
    ASSERT_NO_FATAL_FAILURE(fileDeposit("250000"));
    auto link = tableLink();
    // Shown as a bet of 1,500.00 and a net result of 1425, which is 2925 less 1500. The next hand
    // returns nothing, so its result is -60000.
    ASSERT_NO_FATAL_FAILURE(playHand(*link, "S1000-hist", 1, "BANKER", 1500, 2925, "Banker 7 - Player 5"));
    ASSERT_NO_FATAL_FAILURE(playHand(*link, "S1000-hist", 2, "PLAYER", 60000, 0, "Banker 9 - Player 2 Banker Pair"));
    // Both hands are settled by now, since playHand waits for the answers, so the link has nothing
    // left to deliver.
    link->stop();
    link.reset();

    auto* history = openHistory();
    ASSERT_NE(history, nullptr);
    // The played hands show first, newest first, numbered by hand.
    EXPECT_EQ(rows(*history->containerHistory), (std::vector<std::string> {
        "S1000-hist-2|PLAYER|60,000.00|-60000|Banker 9 - Player 2 Banker Pair",
        "S1000-hist-1|BANKER|1,500.00|1425|Banker 7 - Player 5",
    }));
    EXPECT_TRUE(history->historyPanel->activeSelf());
    EXPECT_FALSE(history->transactionPanel->activeSelf());
    EXPECT_TRUE(rows(*history->containerTransaction).empty()) << "the other list is filled only when its tab is chosen";

    // The requests, newest first, numbered from 1, with the date the service shows.
    click(history->transactionTab);
    EXPECT_FALSE(history->historyPanel->activeSelf());
    EXPECT_TRUE(history->transactionPanel->activeSelf());
    EXPECT_EQ(history->transactionTab->sprite()->picture, history->selecteSprite->picture);
    EXPECT_EQ(history->historyTab->sprite()->picture, history->unselecteSprite->picture);
    auto requests = rows(*history->containerTransaction);
    ASSERT_EQ(requests.size(), 2u);
    // The date is set when the request is filed and cannot be written into the test, so it is
    // taken from the answer. A missing date becomes empty and fails the next check.
    const std::string date = history->historyData->TransList->at(0).RequestDate.value_or("");
    EXPECT_FALSE(date.empty());
    EXPECT_EQ(requests[0], "1|Deposit|250,000.00|Pending|" + date);
    // Only the first request's date was read, so this row is compared up to its last separator,
    // without its date.
    EXPECT_EQ(requests[1].substr(0, requests[1].rfind('|')), "2|Deposit|1,500.00|Pending");

    // Back again: the list is rebuilt from the same answer, nothing is asked.
    click(history->historyTab);
    frames(2);
    // Two rows, not four: going back replaces the earlier rows instead of adding to them.
    EXPECT_EQ(rows(*history->containerHistory).size(), 2u);
    EXPECT_EQ(history->historyTab->sprite()->picture, history->selecteSprite->picture);
    // Still one call after two changes of tab, which shows that both lists come from the answer
    // already held.
    EXPECT_EQ(sent("getcareerdata"), 1);
    history->OnClose();
    frames(30);

    // In Korean the requests' names and states come in Korean.
    ASSERT_TRUE(engine::Localization::instance().setLanguage(engine::Localization::Korean));
    // Opened anew after the language change, and answered by a second call.
    history = openHistory();
    ASSERT_NE(history, nullptr);
    click(history->transactionTab);
    requests = rows(*history->containerTransaction);
    ASSERT_EQ(requests.size(), 2u);
    // The date is the one read in the English round: the language changes the name and the state,
    // not the rest of the row.
    EXPECT_EQ(requests[0], "1|입금|250,000.00|대기 중|" + date);
}

// Chooses the requests while the dialog is still waiting for its data. The answer has to fill the
// list chosen by then, not the played hands that are shown by default.
TEST_F(MoneyLiveTest, ATabChosenBeforeTheAnswerIsTheListTheAnswerFills)
{
    ASSERT_NO_FATAL_FAILURE(fileDeposit("700"));
    auto* history = dialogs->getHistoryDialog(screen);
    ASSERT_NE(history, nullptr);
    // Called directly, so no frames run between opening the dialog and choosing the list.
    history->transcation(); // before the answer has come
    const int answers = static_cast<int>(capture->startingWith("Res:").size());
    ASSERT_TRUE(answersArrived(answers + 1));
    frames(5);
    EXPECT_EQ(rows(*history->containerTransaction).size(), 1u);
}

// The four dialogs in both languages, as the player sees them on the lobby.
class MoneyScreenshots : public MoneyLiveTest, public ::testing::WithParamInterface<const char*> { };

// Runs once for each language, each time on a fresh stack with its own requests and hands. It
// mainly produces pictures; the checks are there to make sure that the dialogs have their data
// before a picture is taken.
TEST_P(MoneyScreenshots, FourDialogs)
{
    const std::string language = GetParam();
    ASSERT_TRUE(engine::Localization::instance().setLanguage(language));
    const bool korean = language == engine::Localization::Korean;
    const std::string suffix = korean ? "-ko.png" : "-en.png";

    ASSERT_NO_FATAL_FAILURE(fileDeposit("1500"));
    ASSERT_NO_FATAL_FAILURE(fileDeposit("250000"));
    auto link = tableLink();
    // A bet on two areas at once, named in one comma-separated text: 12000 staked and 23400
    // returned is a win of 11400.
    ASSERT_NO_FATAL_FAILURE(playHand(*link, "S1766620800000-3fa85f64a1b2", 7, "BANKER,PLAYERPAIR", 12000, 23400,
        "Banker 7 - Player 5 Player Pair"));
    ASSERT_NO_FATAL_FAILURE(playHand(*link, "S1766620800000-3fa85f64a1b2", 8, "TIE", 1000, 0, "Banker 9 - Player 2"));
    link->stop();
    link.reset();

    auto* money = dialogs->getMoneyDialog(screen);
    ASSERT_NE(money, nullptr);
    ASSERT_TRUE(runUntil([&] { return !money->accountNo->text().empty(); }));
    frames(40);
    auto shot = screenshot("money" + suffix);
    EXPECT_TRUE(std::filesystem::exists(shot));

    click(*money->node().findPath("Deposit"));
    // at throws when no dialog has opened, which ends the test with a failure instead of reading
    // past an empty list.
    auto* deposit = openDialogs<DepositDialog>().at(0);
    // Filled for the picture only; the request is not sent.
    fill(*deposit, withMobile(Form {}, "01012345678"));
    frames(5);
    screenshot("deposit" + suffix);
    // The money dialog stays open underneath, because the Withdraw button pressed next belongs to
    // it.
    deposit->OnClose();
    frames(30);

    click(*money->node().findPath("Withdraw"));
    auto* withdrawal = openDialogs<WithdrawalDialog>().at(0);
    fill(*withdrawal, withMobile(Form {}, "01012345678"));
    frames(5);
    screenshot("withdrawal" + suffix);
    withdrawal->OnClose();
    money->OnClose();
    // Lets both closed dialogs leave the screen so that they do not show in the history's
    // pictures.
    frames(30);

    auto* history = openHistory();
    ASSERT_NE(history, nullptr);
    frames(10);
    screenshot("history-hands" + suffix);
    click(history->transactionTab);
    frames(10);
    screenshot("history-requests" + suffix);
}

// The parameter is a plain C string and data passes no length, so the language constants have to
// be null-terminated.
INSTANTIATE_TEST_SUITE_P(Languages, MoneyScreenshots,
    ::testing::Values(engine::Localization::English.data(), engine::Localization::Korean.data()));

} // namespace
} // namespace punto::money_test
