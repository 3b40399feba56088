#include "client/app/ServerChoice.h"

#include "tests/realtime/support/TestClient.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace punto {
namespace {

TEST(ServerChoice, GivenAddressesAreCheckedAsTheClientUsesThem)
{
    struct Case {
        const char* realtime;
        const char* web;
        bool usable;
        const char* web_after;
    };
    const Case cases[] {
        { "ws://play.example.com:5058", "http://play.example.com:5059/", true, "http://play.example.com:5059" },
        { "wss://play.example.com/realtime", "https://play.example.com", true, "https://play.example.com" },
        { "http://play.example.com:5058", "http://play.example.com:5059", false, "" },
        { "ws://play.example.com:5058", "ftp://play.example.com", false, "" },
        { "ws://user@play.example.com", "http://play.example.com", false, "" },
        { "ws://play.example.com", "http://play.example.com/?next=evil", false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.realtime) + " " + c.web);
        std::string error;
        auto checked = checkedAddresses({ c.realtime, c.web }, error);
        EXPECT_EQ(checked.has_value(), c.usable) << error;
        if (checked)
            EXPECT_EQ(checked->web, c.web_after);
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(ServerChoice, TheEmbeddedStackListensOnFreeLoopbackPortsAndTakesClients)
{
    auto folder = std::filesystem::temp_directory_path() / ("punto-embedded-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    {
        EmbeddedServers servers(folder);
        ServerAddresses addresses = servers.addresses();
        std::string error;
        auto checked = checkedAddresses(addresses, error);
        ASSERT_TRUE(checked) << error;
        EXPECT_EQ(addresses.realtime.rfind("ws://127.0.0.1:", 0), 0u) << addresses.realtime;
        EXPECT_EQ(addresses.web.rfind("http://127.0.0.1:", 0), 0u) << addresses.web;
        EXPECT_NE(addresses.realtime, "ws://127.0.0.1:5058") << "a free port, not the standalone server's";

        realtime::testing::TestClient client;
        auto port = static_cast<std::uint16_t>(std::stoi(addresses.realtime.substr(addresses.realtime.rfind(':') + 1)));
        ASSERT_TRUE(client.client.connect(realtime::testing::clientSettings(port, PUNTO_APP_VERSION_FOR_TESTS)));
        EXPECT_TRUE(realtime::testing::pumpUntil({ &client }, [&] { return client.connectedToMaster > 0; }, punto::testing::WaitLimit));
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "secrets"));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace punto
