#pragma once

#include "server/account/core/Secrets.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace punto::account {

struct AccountSettings {
    // Where the database lives ("accounts.sqlite3" in it).
    std::filesystem::path dataDirectory;
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = 8080; // 0 picks a free port
    // Each keep-alive connection (the realtime service's web RPC workers, the table servers'
    // link workers) holds one of these while it idles: keep well above their sum.
    int threads = 64;

    // Shared with the realtime service: its signature vouches for the caller's account.
    std::string sharedSecret;
    // The table server's internal calls carry this as a bearer token.
    std::string tableSecret;
    // Keys the hashes of device ids.
    std::string deviceKey;

    // How clients reach this service; picture addresses are made absolute with it. Empty:
    // the address the service listens on.
    std::string publicBaseUrl;
    // The newest app versions, told by the maintenance and version notice.
    std::string androidVersion = "1.0";
    std::string iosVersion = "1.0";
    // The service's time zone, as an offset from UTC: a calendar day (daily rewards) is
    // counted in it.
    std::chrono::minutes utcOffset{0};
    PasswordCost passwordCost = PasswordCost::Interactive;
    std::size_t maxBodyBytes = 1 << 20;

    // The realtime service's operator endpoint, to push maintenance notices to every client
    // ("http://127.0.0.1:<admin port>"; empty: no push), and its token.
    std::string realtimeAdminUrl;
    std::string operatorToken;
};

} // namespace punto::account
