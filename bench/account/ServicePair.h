#pragma once

// The two services a web RPC goes through: punto-account on its cores with a fresh
// database, and realtime-server on others, forwarding web RPCs to it under a shared
// secret made up for the run.

#include "bench/account/ChildProcess.h"
#include "bench/account/CoreSet.h"
#include "bench/account/LoopbackPort.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

class ServicePair {
public:
    struct Settings {
        std::string accountProgram;
        std::string realtimeProgram;
        CoreSet accountCores;
        CoreSet realtimeCores;
        int accountThreads = 0;   // 0: the service's default
        int realtimeThreads = 0;  // 0: the server's default
        int webRpcThreads = 0;    // 0: the server's default
    };

    explicit ServicePair(const Settings& settings)
    {
        std::string sharedSecret = randomSecret();
        accountPort_ = freeLoopbackPort();
        std::vector<std::string> accountArguments{"--log-level", "warn", "--data-dir", data_.path.string(),
                                                  "serve",       "--port",     std::to_string(accountPort_)};
        if (settings.accountThreads > 0)
            accountArguments.insert(accountArguments.end(), {"--threads", std::to_string(settings.accountThreads)});
        account_ = std::make_unique<ChildProcess>(ChildProcess::Launch{
            "punto-account",
            settings.accountProgram,
            accountArguments,
            settings.accountCores,
            {{"PUNTO_ACCOUNT_SHARED_SECRET", sharedSecret},
             {"PUNTO_ACCOUNT_TABLE_SECRET", randomSecret()},
             {"PUNTO_ACCOUNT_DEVICE_KEY", randomSecret()}},
        });
        // The first start writes the schema and the content: give it time.
        account_->waitUntilListening(accountPort_, std::chrono::seconds(30));

        realtimePort_ = freeLoopbackPort();
        std::vector<std::string> realtimeArguments{
            // At "warn" it reports its own stop as a cancelled accept, in the middle of the
            // table; a failed call shows in the figures anyway.
            "--port", std::to_string(realtimePort_), "--log-level", "error",
            "--web-rpc-base", "http://127.0.0.1:" + std::to_string(accountPort_) + "/rpc",
            // The registrations of a run share two cores for their password hashes: a slow
            // one is not what this measures.
            "--web-rpc-timeout-ms", "60000",
            // The bench calls as fast as it is answered, all from 127.0.0.1: far above what
            // one game client is allowed.
            "--max-messages-per-second", "1000000", "--message-burst", "1000000",
            "--max-connections-per-address", "20000", "--max-connections", "20000"};
        if (settings.realtimeThreads > 0)
            realtimeArguments.insert(realtimeArguments.end(), {"--threads", std::to_string(settings.realtimeThreads)});
        if (settings.webRpcThreads > 0)
            realtimeArguments.insert(realtimeArguments.end(),
                                     {"--web-rpc-threads", std::to_string(settings.webRpcThreads)});
        realtime_ = std::make_unique<ChildProcess>(ChildProcess::Launch{
            "realtime-server",
            settings.realtimeProgram,
            realtimeArguments,
            settings.realtimeCores,
            {{"PUNTO_REALTIME_SHARED_SECRET", sharedSecret}},
        });
        realtime_->waitUntilListening(realtimePort_, std::chrono::seconds(10));
    }

    // The realtime server stops first: it is the account service's client.
    ~ServicePair() { realtime_.reset(); }
    ServicePair(const ServicePair&) = delete;
    ServicePair& operator=(const ServicePair&) = delete;

    std::uint16_t realtimePort() const { return realtimePort_; }
    const ChildProcess& account() const { return *account_; }
    const ChildProcess& realtime() const { return *realtime_; }

private:
    // A new, empty database directory under /tmp, removed with everything in it at the end
    // (after the account service, declared after it, has stopped).
    struct ScratchDirectory {
        ScratchDirectory()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "punto-account-bench-XXXXXX").string();
            if (!::mkdtemp(pattern.data()))
                throw std::runtime_error("cannot make a data directory like " + pattern);
            path = pattern;
        }
        ~ScratchDirectory()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        ScratchDirectory(const ScratchDirectory&) = delete;
        ScratchDirectory& operator=(const ScratchDirectory&) = delete;
        std::filesystem::path path;
    };

    static std::string randomSecret()
    {
        std::random_device device;
        std::string secret;
        const char* digits = "0123456789abcdef";
        for (int i = 0; i < 32; ++i)
            secret += digits[device() % 16];
        return secret;
    }

    ScratchDirectory data_;
    std::uint16_t accountPort_ = 0;
    std::uint16_t realtimePort_ = 0;
    std::unique_ptr<ChildProcess> account_;
    std::unique_ptr<ChildProcess> realtime_;
};

} // namespace bench
