/*
 * Reads the realtime address from the stored settings and takes it apart into an endpoint. load
 * only copies text, so a malformed stored address is found when endpoint() runs. That method
 * narrows one string view from left to right: scheme, then path, then host and port, and the first
 * rule broken ends it through refuse.
 */
#include "client/net/RealtimeConnectionSettings.h"

#include "engine/platform/Settings.h"

#include <charconv>

namespace punto {

namespace {

// Writes the reason and returns none in one step, so a failed check can be a single return.
// `error` may be null, and a successful parse leaves it untouched.
std::optional<realtime::Endpoint> refuse(std::string* error, std::string reason)
{
    if (error)
        *error = std::move(reason);
    return std::nullopt;
}

bool isHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isHexOrColon(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

} // namespace

RealtimeConnectionSettings RealtimeConnectionSettings::load(const engine::Settings& settings)
{
    RealtimeConnectionSettings loaded;
    std::string address = settings.getString(AddressKey);
    if (!address.empty())
        loaded.address = std::move(address);
    // Taken over even when empty, since empty already means the system's certificates.
    loaded.caFile = settings.getString(CaFileKey);
    return loaded;
}

std::optional<realtime::Endpoint> RealtimeConnectionSettings::endpoint(std::string* error) const
{
    std::string_view text = address;
    for (char c : text) {
        // Without the cast, a byte from 0x80 up could be negative where char is signed and would
        // be refused here as a control character.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f)
            return refuse(error, "the address has white space or a control character");
    }

    realtime::Endpoint endpoint;
    endpoint.caFile = caFile;
    endpoint.verification = verification;
    std::uint16_t defaultPort = 80;
    if (text.starts_with("ws://")) {
        endpoint.security = realtime::TransportSecurity::Plain;
        text.remove_prefix(5);
    } else if (text.starts_with("wss://")) {
        endpoint.security = realtime::TransportSecurity::Tls;
        defaultPort = 443;
        text.remove_prefix(6);
    } else {
        return refuse(error, "the address must begin with ws:// or wss://");
    }
    if (text.find_first_of("?#@") != std::string_view::npos)
        return refuse(error, "the address may not carry user information, a query or a fragment");

    std::size_t slash = text.find('/');
    std::string_view authority = text.substr(0, slash);
    endpoint.path = slash == std::string_view::npos ? "/" : std::string(text.substr(slash));

    std::string_view host;
    std::string_view port;
    bool hasPort = false;
    if (authority.starts_with('[')) {
        // An IPv6 literal: "[::1]:5058".
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return refuse(error, "the address has an unclosed '['");
        // In "[::1]:5058" the bracket closes at index 4, so the host is the three characters "::1"
        // without brackets and the rest is ":5058".
        host = authority.substr(1, close - 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (!rest.starts_with(':'))
                return refuse(error, "unexpected text after the host");
            port = rest.substr(1);
            hasPort = true;
        }
        if (host.empty())
            return refuse(error, "the address has no host");
        for (char c : host)
            if (!isHexOrColon(c))
                return refuse(error, "the host is not an IPv6 address");
    } else {
        std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            port = authority.substr(colon + 1);
            hasPort = true;
        }
        if (host.empty())
            return refuse(error, "the address has no host");
        for (char c : host)
            if (!isHostCharacter(c))
                return refuse(error, "the host has a character a host name cannot have");
    }
    endpoint.host = std::string(host);

    endpoint.port = defaultPort;
    if (hasPort) {
        unsigned value = 0;
        auto [end, failure] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars stops at the first non-digit, so "80x" is caught by the end check. "host:"
        // fails as an empty port, whereas "host" keeps the default.
        if (port.empty() || failure != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
            return refuse(error, "the port must be a number from 1 to 65535");
        endpoint.port = static_cast<std::uint16_t>(value);
    }
    return endpoint;
}

} // namespace punto
