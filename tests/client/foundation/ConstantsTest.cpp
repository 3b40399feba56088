#include "client/foundation/Constants.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace punto {
namespace {

using Ws = Constants::Ws;

// The address is decided at its first use; this program's first use is here, during static
// initialisation, after the environment variable is set as a launcher would set it.
const std::string baseAtStart = [] {
    ::setenv("PUNTO_WS_BASE", "http://127.0.0.1:9999/", 1);
    return Ws::BASE();
}();

TEST(Constants, EnvironmentVariableChoosesTheBaseAtStart)
{
    EXPECT_EQ(baseAtStart, "http://127.0.0.1:9999");
}

TEST(Constants, StoredAndBodyKeys)
{
    EXPECT_EQ(Constants::StoredKeys::USERI_ID, "USERI_ID");
    EXPECT_EQ(Constants::StoredKeys::ROOM_NAME, "ROOM_NAME");
    EXPECT_EQ(Constants::Param::UserId, "UserId");
}

TEST(Constants, BuildDefaultIsAUsableAddress)
{
    EXPECT_TRUE(Ws::normalizeBase(Ws::buildDefault()).has_value()) << Ws::buildDefault();
}

TEST(Constants, EnvironmentOverridesTheBuildDefaultOnlyWithAValidAddress)
{
    EXPECT_EQ(Ws::chooseBase("https://punto.example:8443/"), "https://punto.example:8443");
    std::string fallback = *Ws::normalizeBase(Ws::buildDefault());
    EXPECT_EQ(Ws::chooseBase(std::nullopt), fallback);
    EXPECT_EQ(Ws::chooseBase(""), fallback);
    EXPECT_EQ(Ws::chooseBase("ftp://host"), fallback);
}

TEST(Constants, OnlyPlainHttpAddressesAreTaken)
{
    struct Case {
        const char* address;
        std::optional<std::string> normal;
    };
    const Case cases[] = {
        { "http://127.0.0.1:8080", "http://127.0.0.1:8080" },
        { "http://127.0.0.1:8080///", "http://127.0.0.1:8080" },
        { "https://host/base/", "https://host/base" },
        { "http://", std::nullopt },
        { "http:///path", std::nullopt },
        { "127.0.0.1:8080", std::nullopt },
        { "HTTP://host", std::nullopt },
        { "http://host/?x=1", std::nullopt },
        { "http://host/#top", std::nullopt },
        { "http://user:secret@host", std::nullopt },
        { "http://host name", std::nullopt },
        { "http://host\n", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ws::normalizeBase(c.address), c.normal) << c.address;
}

TEST(Constants, PageAddressesFollowTheBase)
{
    std::string previous = Ws::BASE();
    ASSERT_TRUE(Ws::setBase("http://127.0.0.1:9/"));
    EXPECT_EQ(Ws::BASE(), "http://127.0.0.1:9");
    EXPECT_EQ(Ws::MAINTANCE_URL(), "http://127.0.0.1:9/api/servermaintenance");
    EXPECT_EQ(Ws::ABOUTUS_URL(), "http://127.0.0.1:9/api/getcmspage?pagename=AboutUs");
    EXPECT_EQ(Ws::ABOUTUS_KR_URL(), "http://127.0.0.1:9/api/getcmspage?pagename=AboutUs&&ln=kr");
    EXPECT_EQ(Ws::GAME_RULE_URL(), "http://127.0.0.1:9/api/getcmspage?pagename=gamerules");
    EXPECT_EQ(Ws::GAME_RULE_KR_URL(), "http://127.0.0.1:9/api/getcmspage?pagename=gamerules&&ln=kr");
    EXPECT_EQ(Ws::FAQ_URL(), "http://127.0.0.1:9/api/getcmspage?pagename=faqs");
    EXPECT_EQ(Ws::FAQ_KR_URL(), "http://127.0.0.1:9/api/getcmspage?pagename=faqs&&ln=kr");
    EXPECT_EQ(Ws::PRIVACY_URL(), "http://127.0.0.1:9/api/getcmspage?pagename=privacypolicy");
    EXPECT_EQ(Ws::PRIVACY_KR_URL(), "http://127.0.0.1:9/api/getcmspage?pagename=privacypolicy&&ln=kr");

    EXPECT_FALSE(Ws::setBase("not an address"));
    EXPECT_EQ(Ws::BASE(), "http://127.0.0.1:9");
    ASSERT_TRUE(Ws::setBase(previous));
}

} // namespace
} // namespace punto
