/*
 * Checks what Device reports about the machine and the requests it passes on. The identifier tests
 * run on a Settings store in a temporary folder, since the identifier is kept there. Overrides
 * replace the detected platform, version and reachability until they are reset with nullopt.
 * Opening an address is tested with a small script in place of the real program, which runs on its
 * own and is awaited through the file it writes.
 */
#include "engine/platform/Device.h"

#include "engine/platform/Settings.h"

#include "tests/engine/platform/TempFolder.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace engine {
namespace {

// Lower-case xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx.
bool isUuidV4(const std::string& id)
{
    // Checked first, because the fixed positions read below exist only at this length.
    if (id.size() != 36)
        return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        char c = id[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-')
                return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Position 14 holds the UUID version and position 19 the variant, whose top two bits are 10,
    // which leaves 8, 9, a or b.
    return id[14] == '4' && std::string_view("89ab").find(id[19]) != std::string_view::npos;
}

// Digits, a dot, digits, a dot, digits.
bool isVersion(const std::string& v)
{
    int dots = 0;
    // Tells whether a digit came since the last dot. This rejects empty parts such as "1..2" and,
    // through the final check, a dot at the end.
    bool digitBefore = false;
    for (char c : v) {
        if (c == '.') {
            if (!digitBefore)
                return false;
            ++dots;
            digitBefore = false;
        } else if (c >= '0' && c <= '9') {
            digitBefore = true;
        } else {
            return false;
        }
    }
    return dots == 2 && digitBefore;
}

TEST(Device, IdentifierIsMadeOnceAndKept)
{
    test::TempFolder dir;
    std::string id;
    {
        // The store closes with this scope, so the identifier compared below comes from the folder
        // and not from memory.
        Settings settings(dir.path());
        Device device(&settings);
        id = device.uniqueIdentifier();
        EXPECT_TRUE(isUuidV4(id)) << id;
        EXPECT_EQ(device.uniqueIdentifier(), id);
    }
    Settings reopened(dir.path());
    EXPECT_EQ(Device(&reopened).uniqueIdentifier(), id);

    // The identifier belongs to the settings folder: on the same machine, another folder gives
    // another one.
    test::TempFolder other;
    Settings elsewhere(other.path());
    EXPECT_NE(Device(&elsewhere).uniqueIdentifier(), id);
}

TEST(Device, MalformedStoredIdentifierIsReplaced)
{
    test::TempFolder dir;
    Settings settings(dir.path());
    // Text that does not have the form of an identifier; the new one must also be written back
    // over it, as the last check shows.
    settings.setString(Device::UniqueIdKey, "'; DROP TABLE users; --");
    std::string id = Device(&settings).uniqueIdentifier();
    EXPECT_TRUE(isUuidV4(id)) << id;
    EXPECT_EQ(settings.getString(Device::UniqueIdKey), id);
}

TEST(Device, DescribesTheDesktopItRunsOn)
{
    test::TempFolder dir;
    Settings settings(dir.path());
    Device device(&settings);
    EXPECT_EQ(device.platform(), PlatformKind::LinuxPlayer);
    EXPECT_EQ(platformKindName(device.platform()), "LinuxPlayer");
    EXPECT_EQ(device.deviceType(), "Desktop");
    EXPECT_TRUE(device.deviceModel().starts_with("Linux ")) << device.deviceModel();
    EXPECT_TRUE(isVersion(device.appVersion())) << device.appVersion();

    device.overridePlatform(PlatformKind::Android);
    device.overrideAppVersion("9.9.9");
    // The device type follows the overridden platform, not the machine.
    EXPECT_EQ(device.deviceType(), "Handheld");
    EXPECT_EQ(device.appVersion(), "9.9.9");
    device.overridePlatform(std::nullopt);
    EXPECT_EQ(device.platform(), PlatformKind::LinuxPlayer);
}

TEST(Device, ReachabilityFromInterfaces)
{
    struct Case {
        const char* what;
        std::vector<NetworkInterface> interfaces;
        Reachability expected;
    };
    // The flags are up, carrier, loopback and has-address, as the variants below show by changing
    // them.
    NetworkInterface lo { "lo", true, true, true, true };
    NetworkInterface eth { "eth0", true, true, false, true };
    NetworkInterface ethDown { "eth0", false, false, false, true };
    NetworkInterface ethNoCable { "eth0", true, false, false, true };
    NetworkInterface ethNoAddress { "eth0", true, true, false, false };
    // Differs from the wireless one below only in its name, so the name decides between carrier
    // and local area.
    NetworkInterface wwan { "wwan0", true, true, false, true };
    NetworkInterface wlan { "wlan0", true, true, false, true };
    const Case cases[] = {
        { "nothing", {}, Reachability::NotReachable },
        { "loopback only", { lo }, Reachability::NotReachable },
        { "interface down", { lo, ethDown }, Reachability::NotReachable },
        { "no carrier", { lo, ethNoCable }, Reachability::NotReachable },
        { "no address", { lo, ethNoAddress }, Reachability::NotReachable },
        { "wired", { lo, eth }, Reachability::ReachableViaLocalArea },
        { "mobile data", { lo, wwan }, Reachability::ReachableViaCarrier },
        { "wifi beats mobile data", { wwan, wlan }, Reachability::ReachableViaLocalArea },
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyReachability(c.interfaces), c.expected) << c.what;
}

TEST(Device, ReachabilityCanBeFixedByTests)
{
    Device device;
    for (auto r : { Reachability::NotReachable, Reachability::ReachableViaCarrier, Reachability::ReachableViaLocalArea }) {
        device.overrideReachability(r);
        EXPECT_EQ(device.reachability(), r);
    }
    device.overrideReachability(std::nullopt);
    // The real answer depends on the machine; it is one of the three and does not fail.
    Reachability real = device.reachability();
    EXPECT_NE(reachabilityName(real), "Unknown");
}

TEST(Device, VibrationIsCountedAndRaised)
{
    Device device;
    int seen = 0;
    device.vibrated.subscribe([&] { ++seen; });
    device.vibrate();
    device.vibrate();
    EXPECT_EQ(device.vibrationCount(), 2);
    EXPECT_EQ(seen, 2);
}

TEST(Device, ScreenSleepIsRememberedWithoutVideo)
{
    Device device;
    EXPECT_EQ(device.screenSleep(), ScreenSleep::SystemSetting);
    device.setScreenSleep(ScreenSleep::NeverSleep);
    EXPECT_EQ(device.screenSleep(), ScreenSleep::NeverSleep);
    device.applyScreenSleep(); // no video system: nothing to apply, and no crash
}

TEST(Device, QuitIsRequestedOnce)
{
    Device device;
    int raised = 0;
    device.quitRequested.subscribe([&] { ++raised; });
    EXPECT_FALSE(device.isQuitRequested());
    device.quit();
    device.quit();
    // The request stays set until it is cleared, and a second quit() while it is set does not
    // raise the event again.
    EXPECT_TRUE(device.isQuitRequested());
    EXPECT_EQ(raised, 1);
    device.clearQuitRequest();
    EXPECT_FALSE(device.isQuitRequested());
}

TEST(Device, OnlyWebAddressesMayBeOpened)
{
    struct Case {
        std::string url;
        bool openable;
    };
    // The scheme must be http or https in either case, with something after it. Blanks and line
    // breaks are refused, while other shell characters may stay because the address is passed as a
    // plain argument.
    const Case cases[] = {
        { "https://store.example.com/app?id=punto&hl=ko", true },
        { "HTTP://example.com", true },
        { "http://example.com/a;b|c$(d)`e`", true }, // harmless: never seen by a shell
        { "https://", false },
        { "ftp://example.com", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "--help", false },
        { "http://example.com/a b", false },
        { "http://example.com/\n--version", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Device::isOpenableUrl(c.url), c.openable) << c.url;
}

TEST(Device, OpenUrlPassesTheAddressAsOneArgumentWithoutAShell)
{
    test::TempFolder dir;
    // A stand-in for xdg-open that writes its arguments, one a line, and then "done".
    auto opener = dir / "fake-open";
    auto out = dir / "args.txt";
    // The script writes to a ".part" file and renames it at the end, so once args.txt exists it is
    // complete and the loop below can read it straight away.
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string()
                          << ".part'\necho done >> '" << out.string() << ".part'\nmv '" << out.string() << ".part' '"
                          << out.string() << "'\n";
    ::chmod(opener.c_str(), 0755);

    Device device;
    device.setUrlOpener(opener.string());
    // What a shell would run; passed as an argument it is only text.
    std::string url = "https://example.com/?q=$(touch${IFS}" + (dir / "pwned").string() + ");x&y=1";
    ASSERT_TRUE(device.openUrl(url));

    // openUrl returns without waiting for the program, so the test polls for its output. The
    // steady clock keeps the limit right even if the system time is changed.
    auto deadline = std::chrono::steady_clock::now() + punto::testing::WaitLimit;
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream args;
    args << in.rdbuf();
    // One line for the address and then "done": an address split into several arguments would give
    // more lines.
    EXPECT_EQ(args.str(), url + "\ndone\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));

    EXPECT_FALSE(device.openUrl("file:///etc/passwd"));
    // A program that cannot be started is reported to the caller, although openUrl does not wait
    // for one that can.
    device.setUrlOpener((dir / "no-such-program").string());
    EXPECT_FALSE(device.openUrl("https://example.com"));
}

} // namespace
} // namespace engine
