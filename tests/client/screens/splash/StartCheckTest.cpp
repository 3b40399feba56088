/*
 * Checks, without a scene or a server, how the notice, the platform and the app's version decide a
 * start. The first test covers the reading and comparing of version texts, the second feeds a
 * table of notices to decideStart and compares the step, the log line and, for an update, the
 * store. Maintenance comes before the versions, and connecting is what remains when neither
 * applies.
 */
#include "client/screens/splash/StartCheck.h"

#include <gtest/gtest.h>

#include <cctype>

namespace punto {
namespace {

using engine::PlatformKind;

// Reading stops at what no longer fits a decimal: "0.1.0" gives 0.1 and "1.9 " gives 1.9, while
// "beta" and "-3" give 0.
TEST(VersionNumber, ReadsTheTextAfterALeadingZeroAsOneDecimal)
{
    struct Case {
        const char* text;
        long double number;
    };
    for (const Case& c : { Case { "", 0 }, Case { "1.5", 1.5L }, Case { "1.10", 1.1L }, Case { "2", 2 },
             Case { ".5", 0.5L }, Case { "0.1.0", 0.1L }, Case { "beta", 0 }, Case { "-3", 0 }, Case { "1.9 ", 1.9L } }) {
        SCOPED_TRACE(c.text);
        // The comparison is exact, so the value must be parsed at long double precision: where
        // that type is wider, 1.1 read as a double would differ from 1.1L.
        EXPECT_EQ(versionNumber(c.text), c.number);
    }
    EXPECT_TRUE(isNewerVersion(NullableText("1.5"), "1.4"));
    EXPECT_FALSE(isNewerVersion(NullableText("1.10"), "1.9")) << "1.10 reads as 1.1";
    // A missing version is not newer than even the lowest one.
    EXPECT_FALSE(isNewerVersion(NullableText(std::nullopt), "0"));
}

// Missing and empty differ for the start date: nullopt means no maintenance, an empty text means
// maintenance.
MaintenanceModelApi notice(std::optional<std::string> startDate, std::optional<std::string> android,
    std::optional<std::string> ios)
{
    MaintenanceModelApi api;
    api.startDate = startDate;
    api.androidVersion = android;
    api.iosVersion = ios;
    return api;
}

// The store comes last with a default, so rows that do not end in an update can leave it out.
struct DecisionCase {
    const char* what;
    PlatformKind platform;
    MaintenanceModelApi notice;
    const char* appVersion;
    StartStep step;
    std::optional<std::string> logLine;
    StorePlatform store = StorePlatform::Android;
};

class StartDecisions : public ::testing::TestWithParam<DecisionCase> { };

TEST_P(StartDecisions, FollowTheNoticeInOrder)
{
    const DecisionCase& c = GetParam();
    StartDecision decision = decideStart(c.notice, c.platform, c.appVersion);
    EXPECT_EQ(decision.step, c.step);
    EXPECT_EQ(decision.logLine, c.logLine);
    // For the other steps the case's store is just the default and says nothing about the
    // decision.
    if (c.step == StartStep::UpdateQuestion) {
        EXPECT_EQ(decision.store, c.store);
    }
}

// Each row that ends in StartStep::Connect expects this line.
const std::string Connect = "Start to connect...";

INSTANTIATE_TEST_SUITE_P(Notices, StartDecisions,
    ::testing::Values(
        DecisionCase { "empty start date is maintenance", PlatformKind::Android, notice("", "9", "9"), "1.0",
            StartStep::Maintenance, std::nullopt },
        DecisionCase { "no start date is none", PlatformKind::LinuxPlayer, notice(std::nullopt, "1", "1"), "1.0",
            StartStep::Connect, Connect },
        DecisionCase { "android newer", PlatformKind::Android, notice(std::nullopt, "2.0", ""), "1.9",
            StartStep::UpdateQuestion, "Android", StorePlatform::Android },
        DecisionCase { "android same", PlatformKind::Android, notice(std::nullopt, "1.9", ""), "1.9", StartStep::Connect,
            Connect },
        DecisionCase { "android ignores a newer ios", PlatformKind::Android, notice(std::nullopt, "1.0", "5.0"), "1.9",
            StartStep::Connect, Connect },
        DecisionCase { "empty android never asks", PlatformKind::Android, notice(std::nullopt, "", ""), "0",
            StartStep::Connect, Connect },
        DecisionCase { "iphone newer", PlatformKind::IPhonePlayer, notice(std::nullopt, "9", "1.5"), "1.4",
            StartStep::UpdateQuestion, "Iphone", StorePlatform::IPhone },
        DecisionCase { "iphone ignores android", PlatformKind::IPhonePlayer, notice(std::nullopt, "9", "1.4"), "1.4",
            StartStep::Connect, Connect },
        DecisionCase { "editor asks android first", PlatformKind::WindowsEditor, notice(std::nullopt, "2", "3"), "1",
            StartStep::UpdateQuestion, "Android", StorePlatform::Android },
        DecisionCase { "editor then asks ios", PlatformKind::WindowsEditor, notice(std::nullopt, "1", "3"), "1",
            StartStep::UpdateQuestion, "Iphone", StorePlatform::IPhone },
        DecisionCase { "desktop never asks", PlatformKind::LinuxPlayer, notice(std::nullopt, "9", "9"), "1.0",
            StartStep::Connect, Connect },
        DecisionCase { "1.10 is older than 1.9", PlatformKind::Android, notice(std::nullopt, "1.10", ""), "1.9",
            StartStep::Connect, Connect }),
    [](const auto& tested) {
        // Google Test takes only letters, digits and underscores here, and the names must stay
        // distinct after the replacement: "1.10 is older than 1.9" becomes
        // "1_10_is_older_than_1_9". The cast is needed because isalnum is undefined for negative
        // char values.
        std::string name = tested.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
} // namespace punto
