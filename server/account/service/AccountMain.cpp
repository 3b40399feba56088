// punto-account: the account web service, and the operator's commands on its database.
#include "server/account/accounts/RecoveryDesk.h"
#include "server/account/core/Clock.h"
#include "server/account/money/MoneyDesk.h"
#include "server/account/notices/MaintenancePush.h"
#include "server/account/service/AccountDatabase.h"
#include "server/account/service/AccountSecrets.h"
#include "server/account/service/AccountService.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

namespace {

using namespace punto::account;

// Written by the signal handler and polled by serve. It is atomic because a handler may interrupt
// the program at any instruction.
std::atomic<bool> stopRequested {false};

// Very little is allowed inside a signal handler, so it only sets the flag; the logging and the
// stopping happen in serve.
void requestStop(int)
{
    stopRequested = true;
}

// "+09:00", "-05:30" or "0" -> minutes east of UTC.
std::chrono::minutes parseUtcOffset(const std::string& text)
{
    // A bare "0" has no sign and would fail the pattern below, so it is answered first.
    if (text == "0" || text == "Z")
        return std::chrono::minutes(0);
    int hours = 0;
    int minutes = 0;
    char sign = 0;
    // Two conversions are enough: "+9" leaves minutes at 0 and means the same as "+09:00".
    if (std::sscanf(text.c_str(), "%c%d:%d", &sign, &hours, &minutes) < 2 || (sign != '+' && sign != '-') || hours > 14
        || minutes < 0 || minutes > 59)
        throw CLI::ValidationError("--utc-offset", "expected +HH:MM or -HH:MM, got \"" + text + "\"");
    // The sign is applied to the whole sum, so the minutes go west together with the hours:
    // "-05:30" gives 5 * 60 + 30 = 330, then -330.
    int total = hours * 60 + minutes;
    return std::chrono::minutes(sign == '-' ? -total : total);
}

// The switch has no default, so a compiler can warn when a new outcome is added without a text.
// The return after it is reached only by a value outside the enumeration.
std::string_view outcomeText(MoneyDesk::Outcome outcome)
{
    switch (outcome) {
    case MoneyDesk::Outcome::Done: return "done";
    case MoneyDesk::Outcome::NoSuchRequest: return "no such request";
    case MoneyDesk::Outcome::NotPending: return "the request was answered before";
    case MoneyDesk::Outcome::NoAccount: return "no such account";
    case MoneyDesk::Outcome::NotEnoughChips: return "the balance would go below zero";
    case MoneyDesk::Outcome::NothingToCredit: return "nothing to credit";
    }
    return "?";
}

// Runs the service until SIGINT or SIGTERM. Exceptions from building or starting it pass through
// to main, which logs them and exits with 1.
int serve(AccountSettings settings)
{
    AccountService service(std::move(settings));
    service.start();
    // Installed only after the start has succeeded; until then a signal has its default effect and
    // ends the process.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    // The wait is a poll, so stopping can lag a signal by about 100 ms.
    while (!stopRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    spdlog::info("account service: stopping");
    service.stop();
    return 0;
}

} // namespace

// Declares the command line, parses it, then runs the one command that was chosen. Options write
// straight into the local variables they are bound to, so those must outlive the parse. A parsed
// subcommand tests as true, which is how the branches further down find their command. The exit
// code is 0 when the command did its work and 1 when it failed or was turned down.
int main(int argc, char** argv)
{
    CLI::App app {"punto-account: the account web service of Punto, and its operator's commands"};
    app.require_subcommand(1);

    AccountSettings settings;
    // The defaults must be in place before the options are declared, because capture_default_str
    // copies the current value into the help text.
    settings.dataDirectory = defaultAccountDataDirectory();
    settings.utcOffset = localUtcOffset();
    std::string secretsFile;
    std::string logLevel = "info";
    std::string utcOffset;
    app.add_option("--data-dir", settings.dataDirectory, "where the database lives")->capture_default_str();
    app.add_option("--secrets-file", secretsFile,
                   "file of shared_secret, table_secret, device_key and operator_token lines (the environment's "
                   "PUNTO_ACCOUNT_* variables win)");
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off")->capture_default_str();

    CLI::App* serveCommand = app.add_subcommand("serve", "serve the web RPCs, the notices and the table server's calls");
    serveCommand->add_option("--bind", settings.bindAddress, "address to listen on")->capture_default_str();
    serveCommand->add_option("--port", settings.port, "port to listen on (0: any free port)")->capture_default_str();
    // The range is checked during parsing, so a count of 0 is turned down before any service is
    // built.
    serveCommand->add_option("--threads", settings.threads, "HTTP worker threads")->capture_default_str()->check(CLI::Range(1, 256));
    serveCommand->add_option("--public-url", settings.publicBaseUrl, "how clients reach this service (picture addresses)");
    serveCommand->add_option("--android-version", settings.androidVersion, "newest Android app version")->capture_default_str();
    serveCommand->add_option("--ios-version", settings.iosVersion, "newest iPhone app version")->capture_default_str();
    // Kept as text until after parsing. When it stays empty, the machine's own offset set above
    // remains.
    serveCommand->add_option("--utc-offset", utcOffset, "the service's time zone as +HH:MM (default: this machine's)");
    bool fastPasswords = false;
    serveCommand->add_flag("--fast-password-hashing", fastPasswords,
                           "argon2id at its minimum cost (tests and benchmarks only; never in production)");
    serveCommand->add_option("--max-body-bytes", settings.maxBodyBytes, "largest web RPC body")->capture_default_str();

    CLI::App* maintenance = app.add_subcommand("maintenance", "announce or clear a maintenance notice");
    maintenance->require_subcommand(1);
    MaintenanceAnnouncement notice;
    std::string adminUrl;
    CLI::App* announce = maintenance->add_subcommand("announce", "announce maintenance: the splash stops at it, and "
                                                                 "connected clients are told through the realtime service");
    announce->add_option("--message", notice.message, "the notice text, in English")->required();
    announce->add_option("--korean", notice.koreanMessage, "the notice text, in Korean (default: the English one)");
    announce->add_option("--title", notice.title, "the notice title");
    announce->add_option("--start", notice.startDate, "when maintenance starts, as shown");
    announce->add_option("--stop", notice.stopDate, "when maintenance ends, as shown");
    announce->add_option("--realtime-admin-url", adminUrl,
                         "the realtime service's operator endpoint, http://127.0.0.1:<admin port> (needs operator_token)");
    CLI::App* clear = maintenance->add_subcommand("clear", "end the maintenance notice");

    CLI::App* requests = app.add_subcommand("requests", "deposit and withdrawal requests");
    requests->require_subcommand(1);
    // The number and the note are shared by approve, reject and the recovery answer. That works
    // because exactly one subcommand is accepted at each level, so one run fills them for one
    // command only.
    std::int64_t requestId = 0;
    std::string note;
    CLI::App* listRequests = requests->add_subcommand("list", "list the pending requests, oldest first");
    CLI::App* approve = requests->add_subcommand("approve", "approve a request: a deposit is credited, a withdrawal paid");
    CLI::App* reject = requests->add_subcommand("reject", "refuse a request: a withdrawal's chips come back");
    // Both answers take the same arguments; only the subcommand that was parsed tells them apart
    // later.
    for (CLI::App* answer : {approve, reject}) {
        answer->add_option("id", requestId, "the request's number")->required();
        answer->add_option("--note", note, "a note for the player's mail");
    }

    CLI::App* recovery = app.add_subcommand("recovery", "password recovery requests");
    recovery->require_subcommand(1);
    CLI::App* listRecovery = recovery->add_subcommand("list", "list the pending recovery requests");
    CLI::App* answerRecovery = recovery->add_subcommand("answer", "mark a recovery request answered");
    answerRecovery->add_option("id", requestId, "the request's number")->required();
    answerRecovery->add_option("--note", note, "what was done");

    CLI::App* credit = app.add_subcommand("credit", "give chips to an account (negative: take), with a reason");
    std::string userId;
    std::int64_t amount = 0;
    std::string reason;
    credit->add_option("user", userId, "the account's user id")->required();
    credit->add_option("amount", amount, "chips")->required();
    credit->add_option("--reason", reason, "why, for the ledger")->required();

    // The macro returns from main by itself for --help and for usage errors, so nothing after it
    // runs on a command line that did not parse.
    CLI11_PARSE(app, argc, argv);

    spdlog::set_level(spdlog::level::from_str(logLevel));
    try {
        // Loaded for every command, since announce needs the operator token as well. The length
        // checks sit in the AccountService constructor, so only serve goes through them.
        loadAccountSecrets(secretsFile, settings);
        // A malformed offset throws here, outside the parser, and so ends in the catch below like
        // other failures.
        if (!utcOffset.empty())
            settings.utcOffset = parseUtcOffset(utcOffset);
        if (fastPasswords)
            settings.passwordCost = PasswordCost::Minimum;
        // Must return here: the settings have been moved away, and AccountService opens the
        // database itself.
        if (*serveCommand)
            return serve(std::move(settings));

        SystemClock clock;
        // The operator's commands work on the database directly and need no running service.
        // Opening it also makes and migrates it, so a command can be the first thing run on a new
        // data directory.
        std::unique_ptr<SqliteDatabase> database = openAccountDatabase(settings.dataDirectory);
        if (*announce) {
            // The default depends on another option, so it can only be filled in after parsing.
            if (notice.koreanMessage.empty())
                notice.koreanMessage = notice.message;
            // The notice is stored before anyone is told. If the push then fails, the command
            // exits with 1, but nothing here takes the notice back.
            ServiceNotices(*database, settings).announce(notice);
            std::cout << "maintenance announced: the splash stops at it\n";
            if (!adminUrl.empty()) {
                std::string error;
                std::optional<std::size_t> told = pushMaintenance(adminUrl, settings.operatorToken, notice, error);
                // Tests for a missing result, not for a count of zero: a push that reaches 0
                // clients still succeeds.
                if (!told) {
                    std::cerr << "the connected clients were not told: " << error << "\n";
                    return 1;
                }
                std::cout << *told << " connected clients told\n";
            }
            return 0;
        }
        if (*clear) {
            ServiceNotices(*database, settings).clearMaintenance();
            std::cout << "maintenance cleared\n";
            return 0;
        }
        MoneyDesk desk(*database, clock);
        if (*listRequests) {
            // One request per line with tabs between the fields. With nothing pending it prints
            // nothing and still exits with 0.
            for (const MoneyRequest& request : desk.pending())
                std::cout << request.id << "\t" << moneyKindName(request.kind) << "\t" << request.userId << "\t"
                          << request.amount << "\t" << request.bank.holder << "\t" << request.bank.bankName << "\t"
                          << request.bank.accountNo << "\t" << request.createdAt << "\n";
            return 0;
        }
        if (*approve || *reject) {
            // Exactly one of the two was parsed, so "not approve" means reject.
            MoneyDesk::Outcome outcome = *approve ? desk.approve(requestId, note) : desk.reject(requestId, note);
            std::cout << outcomeText(outcome) << "\n";
            // The outcome text goes to standard output either way; a script can tell success from
            // the exit code.
            return outcome == MoneyDesk::Outcome::Done ? 0 : 1;
        }
        if (*credit) {
            // A negative amount takes chips. The balance is printed whatever the outcome, so read
            // it together with the outcome text.
            MoneyDesk::Credit result = desk.credit(userId, amount, reason);
            std::cout << outcomeText(result.outcome) << "; balance " << result.balance << "\n";
            return result.outcome == MoneyDesk::Outcome::Done ? 0 : 1;
        }
        RecoveryDesk recoveryDesk(*database, clock);
        if (*listRecovery) {
            for (const RecoveryRequest& request : recoveryDesk.pending())
                std::cout << request.id << "\t" << request.mobileNo << "\t" << request.filedAt << "\n";
            return 0;
        }
        if (*answerRecovery) {
            // Uses the same requestId variable as the money requests, but here it numbers a
            // recovery request.
            RecoveryDesk::Outcome outcome = recoveryDesk.answer(requestId, note);
            std::cout << (outcome == RecoveryDesk::Outcome::Done ? "answered"
                              : outcome == RecoveryDesk::Outcome::NotPending ? "the request was answered before"
                                                                             : "no such request")
                      << "\n";
            return outcome == RecoveryDesk::Outcome::Done ? 0 : 1;
        }
    } catch (const std::exception& error) {
        spdlog::error("punto-account: {}", error.what());
        return 1;
    }
    return 0;
}
