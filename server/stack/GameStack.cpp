/*
 * Brings up the account service, the HTTP link to it and the realtime service in one process, and
 * takes them down again. Each step of the start feeds the next: the secrets go to both services,
 * the account service's port becomes the address for the link and the web RPCs, and the running
 * realtime service gets its rooms from the table records read over the link. A failure at any step
 * runs the same teardown as a normal stop, so that teardown has to cope with a stack that is only
 * partly built.
 */
#include "server/stack/GameStack.h"

#include "realtime/server/PluginRegistry.h"
#include "realtime/server/RealtimeServer.h"
#include "server/account/core/Content.h"
#include "server/account/service/AccountService.h"
#include "server/stack/GameAnswers.h"
#include "server/table/EmojiList.h"
#include "server/table/TablePlugin.h"
#include "server/table/TableRoomKeeper.h"
#include "server/table/TableServices.h"
#include "server/table/cards/SodiumRandom.h"
#include "server/table/link/HttpAccountLink.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <future>
#include <random>
#include <stdexcept>

namespace punto::stack {

std::filesystem::path defaultStackDataDirectory()
{
    // An empty variable counts as unset; otherwise the result would be the relative path "punto",
    // which depends on where the process was started.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / "punto";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "punto";
    return std::filesystem::current_path() / "punto-data";
}

std::filesystem::path defaultEmojiFile()
{
    const char* assets = std::getenv("PUNTO_ASSETS_DIR");
    std::filesystem::path root = assets && *assets ? std::filesystem::path(assets) : std::filesystem::path(PUNTO_STACK_ASSETS_DIR);
    return root / "emoji" / "emoji.json";
}

std::string defaultGameVersion()
{
    return PUNTO_STACK_GAME_VERSION;
}

namespace {

// The ids of the tables of every league, as the account service seeds them.
std::vector<std::string> listedTables(const account::Content& content)
{
    std::vector<std::string> ids;
    // A league without "tables" adds nothing, and a table whose id is missing or not a text is
    // skipped.
    for (const auto& league : content.json("leagues.json"))
        for (const auto& table : league.value("tables", nlohmann::json::array()))
            if (table.contains("id") && table["id"].is_string())
                ids.push_back(table["id"].get<std::string>());
    return ids;
}

std::string loopbackUrl(const std::string& bindAddress, std::uint16_t port)
{
    // A service bound to every address is still reached on loopback from inside the process.
    const std::string host = bindAddress == "0.0.0.0" || bindAddress.empty() ? "127.0.0.1" : bindAddress;
    return "http://" + host + ":" + std::to_string(port);
}

} // namespace

GameStack::GameStack(StackSettings settings) : settings_(std::move(settings))
{
    // An empty setting means the default. All three are filled in here, so start() can use them
    // without checking.
    if (settings_.dataDirectory.empty())
        settings_.dataDirectory = defaultStackDataDirectory();
    if (settings_.emojiFile.empty())
        settings_.emojiFile = defaultEmojiFile();
    if (settings_.gameVersion.empty())
        settings_.gameVersion = defaultGameVersion();
}

GameStack::~GameStack()
{
    // Also runs after an explicit stop() or a failed start(), when there is nothing left to
    // release.
    stop();
}

void GameStack::start()
{
    // Each part goes into its member as soon as it is made, so the catch block can release exactly
    // what exists.
    try {
        secrets_ = loadOrCreateStackSecrets(settings_.dataDirectory / "secrets");

        account::AccountSettings accountSettings;
        accountSettings.dataDirectory = settings_.dataDirectory / "account";
        accountSettings.bindAddress = settings_.bindAddress;
        accountSettings.port = settings_.accountPort;
        accountSettings.sharedSecret = secrets_.sharedSecret;
        accountSettings.tableSecret = secrets_.tableSecret;
        accountSettings.deviceKey = secrets_.deviceKey;
        accountSettings.operatorToken = secrets_.operatorToken;
        accountSettings.utcOffset = account::localUtcOffset();
        if (settings_.fastPasswordHashing)
            accountSettings.passwordCost = account::PasswordCost::Minimum;
        // Idle keep-alive connections each hold a thread: the link's workers, the realtime
        // service's web RPC workers, and room for the clients' own requests.
        table::HttpAccountLinkSettings linkSettings;
        // Declared well before the realtime service is made, because its thread count is needed
        // for the sum on the next line.
        realtime::RealtimeServerSettings realtimeSettings;
        accountSettings.threads = linkSettings.workers + realtimeSettings.webRpcThreads + 16;
        accounts_ = std::make_unique<account::AccountService>(accountSettings);
        // With a port setting of 0 only the returned port is real, so the address below is built
        // from it and not from the setting.
        accountPort_ = accounts_->start();
        const std::string accountUrl = loopbackUrl(settings_.bindAddress, accountPort_);

        linkSettings.baseUrl = accountUrl;
        linkSettings.secret = secrets_.tableSecret;
        link_ = std::make_unique<table::HttpAccountLink>(linkSettings);

        auto emoji = table::loadEmojiNames(settings_.emojiFile);
        if (!emoji)
            throw std::runtime_error("the emoji list cannot be read: " + emoji.error());
        // A trial opening, so that a missing generator fails the start and not a later shuffle.
        // The factory below opens one of its own on each call.
        if (!table::SodiumRandom::open())
            throw std::runtime_error("the system's random generator cannot be opened for the shuffles");
        // The number function joins two 32-bit draws, the first as the high half: draws of 1 and 2
        // give 4294967298.
        services_ = std::make_unique<table::TableServices>(table::TableServices {
            *link_, emoji.value(),
            [] { return std::make_unique<table::SodiumRandom>(*table::SodiumRandom::open()); },
            [] { return std::uint64_t { std::random_device {}() } << 32 | std::random_device {}(); }, nullptr });

        realtimeSettings.transport.bindAddress = settings_.bindAddress;
        realtimeSettings.transport.port = settings_.realtimePort;
        realtimeSettings.transport.threads = settings_.realtimeThreads;
        realtimeSettings.webRpcBaseUrl = accountUrl + "/rpc";
        realtimeSettings.secrets.sharedSecret = secrets_.sharedSecret;
        realtimeSettings.secrets.operatorToken = secrets_.operatorToken;
        realtimeSettings.adminPort = settings_.adminPort;
        realtimeSettings.answers = std::make_shared<GameAnswers>();
        realtime_ = std::make_unique<realtime::RealtimeServer>(realtimeSettings);
        keeper_ = std::make_unique<table::TableRoomKeeper>(*realtime_, settings_.gameVersion, table::TablePlugin::Name);
        // The keeper is built on the realtime server, which did not exist when services_ was made,
        // so the pointer is filled in now, before the plugin is registered with these services.
        services_->keeper = keeper_.get();
        table::TablePlugin::registerWith(*services_);
        pluginRegistered_ = true;
        // Clients can connect from here on, so the plugin and the keeper have to be in place
        // already.
        realtime_->start();
        realtimePort_ = realtime_->port();
        // Any negative setting is reported as -1; a setting of 0 is reported as the port really
        // taken.
        adminPort_ = settings_.adminPort < 0 ? -1 : realtime_->adminPort();

        keepEveryTable();
    } catch (...) {
        stop();
        throw;
    }
    spdlog::info("stack: realtime service on port {}, account service on port {}, {} tables open, data in {}",
                 realtimePort_, accountPort_, tables_.size(), settings_.dataDirectory.string());
}

void GameStack::keepEveryTable()
{
    // Tables are read one after another, so the waits add up: three silent tables at the default
    // 10 seconds delay the start by 30.
    for (const std::string& tableId : listedTables(account::Content::builtIn())) {
        // Shared with the completion, which may still come after a wait that gave up.
        auto answered = std::make_shared<std::promise<table::LinkResult<table::TableRecord>>>();
        auto answer = answered->get_future();
        // The shared pointer also keeps this callback copyable, which std::function demands and a
        // captured std::promise would prevent.
        link_->readTable(tableId, [answered](table::LinkResult<table::TableRecord> result) {
            answered->set_value(std::move(result));
        });
        if (answer.wait_for(settings_.tableReadTimeout) != std::future_status::ready) {
            spdlog::error("stack: the account service did not describe table {} in time; it has no room", tableId);
            continue;
        }
        table::LinkResult<table::TableRecord> read = answer.get();
        if (!read.ok()) {
            spdlog::error("stack: table {} cannot be read ({}); it has no room", tableId, read.error);
            continue;
        }
        if (keeper_->keep(*read.value))
            tables_.push_back(tableId);
    }
    // Some tables may fail and the stack still runs with the others; with none at all, the
    // exception makes start() tear everything down.
    if (tables_.empty())
        throw std::runtime_error("no table could be opened");
}

void GameStack::stop()
{
    // Null when the start failed early or the stack is already stopped, so a second call passes
    // through harmlessly.
    if (realtime_)
        realtime_->stop();
    realtime_.reset();
    keeper_.reset();
    // The registry belongs to the process and outlives this object. The entry goes before
    // services_ is freed, since the plugin was registered with that object.
    if (pluginRegistered_) {
        realtime::PluginRegistry::remove(table::TablePlugin::Name);
        pluginRegistered_ = false;
    }
    // Every completion has run once the link stops; the rooms they would post to are gone.
    link_.reset();
    services_.reset();
    // Last of the services, because the link and the web RPCs are its callers.
    if (accounts_)
        accounts_->stop();
    accounts_.reset();
    tables_.clear();
}

} // namespace punto::stack
