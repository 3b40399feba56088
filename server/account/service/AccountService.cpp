/*
 * Builds the account service from its parts and controls its HTTP server. Construction checks the
 * secrets, opens and seeds the database, registers the RPC handlers and connects the routes; start
 * then begins to listen. Requests reach the router, the notices, the table endpoint or the reward
 * pictures through the routes. The parts hold references to one another, so the service object has
 * to stay in place and outlive its server.
 */
#include "server/account/service/AccountService.h"

#include "server/account/accounts/AccountRpcs.h"
#include "server/account/core/Seeding.h"
#include "server/account/http/AccountHttpServer.h"
#include "server/account/mail/MailRpcs.h"
#include "server/account/money/MoneyRpcs.h"
#include "server/account/pictures/RewardPictures.h"
#include "server/account/rewards/RewardRpcs.h"
#include "server/account/service/AccountDatabase.h"
#include "server/account/storage/SqliteDatabase.h"
#include "server/account/tables/LedgerAccountLink.h"
#include "server/account/tables/TableRpcs.h"
#include "server/table/link/AccountLinkEndpoint.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace punto::account {

namespace {

// Counts bytes. Throwing here stops the service from coming up with a missing or short secret.
void checkSecret(const std::string& secret, const char* what)
{
    if (secret.size() < 16)
        throw std::runtime_error(std::string("the account service needs a ") + what + " of at least 16 characters");
}

// The settings, once the secrets are known to be usable: checked before anything is opened.
AccountSettings checkedSettings(AccountSettings settings)
{
    checkSecret(settings.sharedSecret, "secret shared with the realtime service");
    checkSecret(settings.tableSecret, "table server secret");
    checkSecret(settings.deviceKey, "device key");
    return settings;
}

} // namespace

// Made on the first call and kept until the program ends, so the reference can be stored.
const Clock& AccountService::systemClock()
{
    static const SystemClock clock;
    return clock;
}

// Members are initialised in the order the class declares them, whatever this list says. settings_
// must come before passwords_ and database_, which read it, and the database before context_ and
// notices_, which dereference its pointer.
AccountService::AccountService(AccountSettings settings, const Clock& clock, const Content& content)
    : settings_(checkedSettings(std::move(settings))), clock_(clock), content_(content), messages_(content),
      passwords_(settings_.passwordCost), database_(openAccountDatabase(settings_.dataDirectory)),
      context_{*database_, clock_, content_, messages_, settings_, passwords_}, router_(messages_), notices_(*database_, settings_)
{
    // The steps are gathered in one list and run before the server exists, so no request can
    // arrive ahead of the seeding.
    std::vector<SeedStep> steps;
    steps.push_back(ServiceNotices::pagesSeed(content_));
    steps.push_back(recoverySeed(content_));
    for (SeedStep& step : tableSeeds(content_))
        steps.push_back(std::move(step));
    steps.push_back(bankingSeed(content_));
    for (SeedStep& step : rewardSeeds(content_))
        steps.push_back(std::move(step));
    for (const std::string& name : seed(*database_, steps))
        spdlog::info("account service: seeded {}", name);

    // All handlers are registered before the server is made, so the handler map does not change
    // while requests are being dispatched.
    addAccountRpcs(router_, context_);
    addTableRpcs(router_, context_);
    addMailRpcs(router_, context_);
    addMoneyRpcs(router_, context_);
    addRewardRpcs(router_, context_);

    // The endpoint is given a reference to the link, so the link has to be made first.
    tableAccounts_ = std::make_unique<LedgerAccountLink>(context_);
    tableEndpoint_ = std::make_unique<table::AccountLinkEndpoint>(*tableAccounts_, settings_.tableSecret);

    AccountHttpServer::Routes routes;
    routes.rpcs = &router_;
    // This route and the next two capture this and use members at the time of each request.
    routes.maintenanceNotice = [this] { return HttpReply{200, notices_.maintenanceAnswer()}; };
    routes.page = [this](const std::string& page, const std::string& language) {
        std::optional<std::string> answer = notices_.pageAnswer(page, language);
        if (answer)
            return HttpReply{200, *answer};
        return HttpReply{404, R"({"status":false,"message":"no such page","data":""})"};
    };
    routes.tableCall = [this](std::string_view call, std::string_view authorization, std::string_view body) {
        table::AccountLinkEndpoint::Reply reply = tableEndpoint_->handle(call, authorization, body);
        return HttpReply{reply.status, std::move(reply.body)};
    };
    routes.picture = [](const std::string& file) {
        std::optional<std::string> png = rewardPicture(file);
        return png ? HttpReply{200, std::move(*png), "image/png"} : HttpReply{404, "no such picture", "text/plain"};
    };
    http_ = std::make_unique<AccountHttpServer>(settings_, std::move(routes));
}

// The routes use members of this object, so the server is stopped before those members are
// destroyed.
AccountService::~AccountService()
{
    stop();
}

std::uint16_t AccountService::start()
{
    std::uint16_t port = http_->start([this](std::uint16_t bound) {
        // Picture addresses need an absolute base: without one, this service's own address.
        if (settings_.publicBaseUrl.empty())
            settings_.publicBaseUrl = "http://" + settings_.bindAddress + ":" + std::to_string(bound);
    });
    spdlog::info("account service: listening on {}:{}", settings_.bindAddress, port);
    return port;
}

// Runs twice in a normal shutdown, once from the caller and once from the destructor, so the
// server's own stop has to accept a second call.
void AccountService::stop()
{
    if (http_)
        http_->stop();
}

// The link belongs to this service; the reference is good only while the service lives.
table::AccountLink& AccountService::tableAccounts()
{
    return *tableAccounts_;
}

} // namespace punto::account
