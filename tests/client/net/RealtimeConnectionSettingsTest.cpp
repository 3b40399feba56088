/*
 * Checks how connection settings turn an address text into an endpoint and how stored values
 * replace the defaults. A list of addresses runs through one parameterized test, which compares
 * the endpoint field by field on success and wants an error text on refusal. Two further tests
 * follow the certificate choices into the endpoint and load settings from a temporary folder.
 */
#include "client/net/RealtimeConnectionSettings.h"

#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace punto {
namespace {

// The defaults let a refused case give just its address. For an accepted one they state what an
// address without a path and without TLS yields: path "/" and Plain.
struct AddressCase {
    const char* address;
    bool accepted;
    const char* host = "";
    std::uint16_t port = 0;
    const char* path = "/";
    realtime::TransportSecurity security = realtime::TransportSecurity::Plain;
};

class AddressTest : public ::testing::TestWithParam<AddressCase> { };

TEST_P(AddressTest, readsOnlyWebSocketAddresses)
{
    const auto& c = GetParam();
    RealtimeConnectionSettings settings;
    settings.address = c.address;
    std::string error;
    auto endpoint = settings.endpoint(&error);
    // Asserted so that the code below reads the endpoint only when it holds a value.
    ASSERT_EQ(endpoint.has_value(), c.accepted) << c.address << ": " << error;
    if (!c.accepted) {
        EXPECT_FALSE(error.empty());
        return;
    }
    EXPECT_EQ(endpoint->host, c.host);
    EXPECT_EQ(endpoint->port, c.port);
    EXPECT_EQ(endpoint->path, c.path);
    EXPECT_EQ(endpoint->security, c.security);
}

using realtime::TransportSecurity;
// A missing port becomes 80 for ws and 443 for wss. The ports just outside 1 to 65535, namely 0
// and 65536, are both refused. The brackets of an IPv6 host are dropped, so [::1] gives the host
// ::1.
INSTANTIATE_TEST_SUITE_P(Addresses, AddressTest,
    ::testing::Values(
        AddressCase { "ws://127.0.0.1:5058", true, "127.0.0.1", 5058 },
        AddressCase { "ws://localhost", true, "localhost", 80 },
        AddressCase {
            "wss://play.example.com/realtime", true, "play.example.com", 443, "/realtime", TransportSecurity::Tls },
        AddressCase { "wss://[::1]:9000/", true, "::1", 9000, "/", TransportSecurity::Tls },
        AddressCase { "http://127.0.0.1:5058", false },
        AddressCase { "127.0.0.1:5058", false },
        AddressCase { "ws://", false },
        AddressCase { "ws://:5058", false },
        AddressCase { "ws://host:0", false },
        AddressCase { "ws://host:65536", false },
        AddressCase { "ws://host:", false },
        AddressCase { "ws://host:12ab", false },
        AddressCase { "ws://user@host:5058", false },
        AddressCase { "ws://host:5058/?token=1", false },
        AddressCase { "ws://host name:5058", false },
        AddressCase { "ws://host:5058/\n", false },
        AddressCase { "ws://[::1", false },
        AddressCase { "ws://ho_st", false }));

TEST(RealtimeConnectionSettings, carriesTheCertificateChoicesIntoTheEndpoint)
{
    RealtimeConnectionSettings settings;
    settings.address = "wss://127.0.0.1:7000";
    settings.caFile = "/etc/punto/ca.pem";
    settings.verification = realtime::PeerVerification::Skip;
    auto endpoint = settings.endpoint();
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(endpoint->caFile, "/etc/punto/ca.pem");
    EXPECT_EQ(endpoint->verification, realtime::PeerVerification::Skip);
}

TEST(RealtimeConnectionSettings, storedSettingsOverrideTheDefaults)
{
    // The random suffix keeps runs on the same machine out of each other's folder.
    auto folder = std::filesystem::temp_directory_path()
        / ("punto-net-settings-" + std::to_string(std::random_device {}()));
    {
        // The inner block ends the life of the settings object before its folder is removed.
        engine::Settings stored(folder);
        auto defaults = RealtimeConnectionSettings::load(stored);
        EXPECT_EQ(defaults.address, RealtimeConnectionSettings::DefaultAddress);
        EXPECT_EQ(defaults.caFile, "");
        EXPECT_EQ(defaults.verification, realtime::PeerVerification::Verify);

        stored.setString(RealtimeConnectionSettings::AddressKey, "wss://tables.example.com:8443");
        stored.setString(RealtimeConnectionSettings::CaFileKey, "/srv/ca.pem");
        auto loaded = RealtimeConnectionSettings::load(stored);
        EXPECT_EQ(loaded.address, "wss://tables.example.com:8443");
        EXPECT_EQ(loaded.caFile, "/srv/ca.pem");
        // The certificate check can never be switched off from the stored settings.
        EXPECT_EQ(loaded.verification, realtime::PeerVerification::Verify);

        // An empty stored address counts as not set, so loading falls back to the default.
        stored.setString(RealtimeConnectionSettings::AddressKey, "");
        EXPECT_EQ(RealtimeConnectionSettings::load(stored).address, RealtimeConnectionSettings::DefaultAddress);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace punto
