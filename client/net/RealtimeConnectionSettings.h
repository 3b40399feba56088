#pragma once

#include "realtime/client/WebSocketConnection.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Settings;
}

namespace punto {

// Where the realtime room service listens and how to reach it: an address such as
// "ws://127.0.0.1:5058" or "wss://play.example.com/realtime", and for TLS the CA bundle that
// signs the server's certificate (empty: the system's). RealtimeManager connects with these;
// the app fills them in (for example with the port of the embedded server) or reads them from
// the stored settings.
struct RealtimeConnectionSettings {
    static constexpr std::string_view DefaultAddress = "ws://127.0.0.1:5058";

    // Stored-setting keys that override the defaults on a machine of the player's choice.
    static constexpr std::string_view AddressKey = "REALTIME_ADDRESS";
    static constexpr std::string_view CaFileKey = "REALTIME_CA_FILE";

    std::string address = std::string(DefaultAddress);
    std::string caFile;
    // Skipping the certificate check is for a test server with a self-signed certificate; it
    // is only ever set by code, never read from the stored settings.
    realtime::PeerVerification verification = realtime::PeerVerification::Verify;

    // The defaults with whatever the stored settings override. An empty stored address keeps
    // the default.
    static RealtimeConnectionSettings load(const engine::Settings& settings);

    // The endpoint the address names, or none (with the reason in `error`) for anything but an
    // absolute "ws://" or "wss://" address with a host, an optional port from 1 to 65535, an
    // optional path, and no user information, query, fragment, white space or control
    // character.
    std::optional<realtime::Endpoint> endpoint(std::string* error = nullptr) const;
};

} // namespace punto
