#include "realtime/server/SecretSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace realtime;

namespace {

class SecretSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv("PUNTO_REALTIME_SHARED_SECRET");
        ::unsetenv("PUNTO_REALTIME_OPERATOR_TOKEN");
        path = std::filesystem::temp_directory_path() / ("realtime-secrets-" + std::to_string(::getpid()));
    }
    void TearDown() override
    {
        ::unsetenv("PUNTO_REALTIME_SHARED_SECRET");
        std::filesystem::remove(path);
    }

    void write(const std::string& text)
    {
        std::ofstream(path) << text;
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }

    std::filesystem::path path;
};

TEST_F(SecretSettingsTest, ReadsTheFileAndLetsTheEnvironmentWin)
{
    write("# realtime secrets\nshared_secret = from-the-file-0123456789\n\noperator_token=token-from-the-file-0123\n");
    SecretSettings fromFile = SecretSettings::load(path.string());
    EXPECT_EQ(fromFile.sharedSecret, "from-the-file-0123456789");
    EXPECT_EQ(fromFile.operatorToken, "token-from-the-file-0123");

    ::setenv("PUNTO_REALTIME_SHARED_SECRET", "from-the-environment-0123", 1);
    EXPECT_EQ(SecretSettings::load(path.string()).sharedSecret, "from-the-environment-0123");
}

TEST_F(SecretSettingsTest, NothingSetMeansNoSecrets)
{
    SecretSettings none = SecretSettings::load("");
    EXPECT_TRUE(none.sharedSecret.empty());
    EXPECT_TRUE(none.operatorToken.empty());
}

TEST_F(SecretSettingsTest, BadFilesAreRefused)
{
    for (const char* text : {"shared_secret\n", "password = 0123456789abcdef0123\n", "shared_secret = short\n"}) {
        write(text);
        EXPECT_THROW(SecretSettings::load(path.string()), std::runtime_error) << text;
    }
    EXPECT_THROW(SecretSettings::load((path.string() + ".missing")), std::runtime_error);
}

} // namespace
