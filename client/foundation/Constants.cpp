/*
 * Keeps the account web service's base address and builds the page addresses from it. The base is
 * one string, settled at first use from the environment or the build default and replaceable
 * through setBase. Addresses from these sources pass through normalizeBase, whose result has no
 * trailing slash, so a page path starting with a slash can be appended directly.
 */
#include "client/foundation/Constants.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

#ifndef PUNTO_WS_BASE_DEFAULT
#error "PUNTO_WS_BASE_DEFAULT is set by client/foundation/CMakeLists.txt from the PUNTO_WS_BASE cache variable"
#endif

namespace punto {

namespace {

// Passed to getenv through data(), which needs a terminating zero; a view of a whole string
// literal has one.
constexpr std::string_view EnvironmentVariable = "PUNTO_WS_BASE";

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string& currentBase()
{
    // Decided at first use rather than during static initialisation, so that no other
    // static's constructor can see it unset.
    static std::string base = [] {
        const char* value = std::getenv(EnvironmentVariable.data());
        return Constants::Ws::chooseBase(value ? std::optional<std::string_view>(value) : std::nullopt);
    }();
    // Handed out by reference so that setBase can assign to it and BASE() follows the change.
    return base;
}

std::string page(std::string_view pathAndQuery)
{
    std::string address = currentBase();
    address += pathAndQuery;
    return address;
}

} // namespace

std::string_view Constants::Ws::buildDefault() { return PUNTO_WS_BASE_DEFAULT; }

std::optional<std::string> Constants::Ws::normalizeBase(std::string_view address)
{
    std::size_t schemeLength = 0;
    if (startsWith(address, "http://"))
        schemeLength = 7;
    else if (startsWith(address, "https://"))
        schemeLength = 8;
    else
        return std::nullopt;

    for (char c : address) {
        // As a plain char, bytes from 0x80 up could be negative and would fall under the 0x20
        // test.
        auto byte = static_cast<unsigned char>(c);
        // '@' would put a user name or password in the address, and the address is logged.
        if (byte <= 0x20 || byte == 0x7f || c == '?' || c == '#' || c == '@')
            return std::nullopt;
    }
    std::string normal(address);
    while (normal.size() > schemeLength && normal.back() == '/')
        normal.pop_back();
    // A host must follow the scheme, and a path may not start where the host should be.
    if (normal.size() == schemeLength || normal[schemeLength] == '/')
        return std::nullopt;
    return normal;
}

std::string Constants::Ws::chooseBase(std::optional<std::string_view> environmentValue)
{
    // A variable that is set but empty counts as a value: it fails the check and brings the
    // warning, while an unset one is passed over quietly.
    if (environmentValue) {
        if (auto normal = normalizeBase(*environmentValue))
            return *normal;
        spdlog::warn("{} is not an http:// or https:// address, using {}", EnvironmentVariable, buildDefault());
    }
    if (auto normal = normalizeBase(buildDefault()))
        return *normal;
    // Reached only if the build default itself does not pass; it is then used unchanged.
    return std::string(buildDefault());
}

bool Constants::Ws::setBase(std::string_view address)
{
    auto normal = normalizeBase(address);
    if (!normal) {
        // The refused text is kept out of the log, as it may contain a user name or password.
        spdlog::warn("ignoring web service address that is not an http:// or https:// address");
        return false;
    }
    currentBase() = std::move(*normal);
    return true;
}

const std::string& Constants::Ws::BASE() { return currentBase(); }

// These return copies, so an address kept from before a setBase still names the earlier service.
std::string Constants::Ws::MAINTANCE_URL() { return page("/api/servermaintenance"); }
std::string Constants::Ws::ABOUTUS_URL() { return page("/api/getcmspage?pagename=AboutUs"); }
std::string Constants::Ws::ABOUTUS_KR_URL() { return page("/api/getcmspage?pagename=AboutUs&&ln=kr"); }
std::string Constants::Ws::GAME_RULE_URL() { return page("/api/getcmspage?pagename=gamerules"); }
std::string Constants::Ws::GAME_RULE_KR_URL() { return page("/api/getcmspage?pagename=gamerules&&ln=kr"); }
std::string Constants::Ws::FAQ_URL() { return page("/api/getcmspage?pagename=faqs"); }
std::string Constants::Ws::FAQ_KR_URL() { return page("/api/getcmspage?pagename=faqs&&ln=kr"); }
std::string Constants::Ws::PRIVACY_URL() { return page("/api/getcmspage?pagename=privacypolicy"); }
std::string Constants::Ws::PRIVACY_KR_URL() { return page("/api/getcmspage?pagename=privacypolicy&&ln=kr"); }

} // namespace punto
