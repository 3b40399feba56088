#pragma once

#include "engine/core/Event.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings;

enum class PlatformKind { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer, WindowsEditor };
std::string_view platformKindName(PlatformKind kind);

enum class Reachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };
std::string_view reachabilityName(Reachability reachability);

// Whether the screen may dim and lock while the app runs.
enum class ScreenSleep { SystemSetting, NeverSleep };

// One network interface as the reachability check sees it.
struct NetworkInterface {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool hasAddress = false; // an IPv4 or IPv6 address
};
// Any usable non-loopback interface means the network can be reached; mobile-data interfaces
// (wwan, rmnet, ppp, ccmni) count as the carrier unless a local one is up too.
Reachability classifyReachability(const std::vector<NetworkInterface>& interfaces);

// What the device itself offers the game. This file is the desktop implementation; a phone
// build swaps it for one that calls the phone's own services (vibrator, store, reachability).
class Device {
public:
    // Keeps its identifier in `settings`; null means Settings::instance() at each use.
    explicit Device(Settings* settings = nullptr);

    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    static Device& instance();

    static constexpr std::string_view UniqueIdKey = "DEVICE_UNIQUE_ID";

    // A random identifier (UUID version 4) made on first use and kept in the stored settings,
    // so it stays the same across runs. A stored value that is not such an identifier is
    // replaced (and logged).
    std::string uniqueIdentifier();

    // "Desktop" here; "Handheld" on a phone build.
    std::string deviceType() const;
    // Operating system and machine, e.g. "Linux 6.1.0 x86_64".
    std::string deviceModel() const;

    PlatformKind platform() const;
    void overridePlatform(std::optional<PlatformKind> kind) { platformOverride_ = kind; }

    // The version the build was made with (the project's version).
    std::string appVersion() const;
    void overrideAppVersion(std::optional<std::string> version) { versionOverride_ = std::move(version); }

    // Reads the network interfaces each time it is asked, unless a test fixed the answer.
    Reachability reachability() const;
    void overrideReachability(std::optional<Reachability> reachability) { reachabilityOverride_ = reachability; }

    // A desktop has no vibrator: the request is counted and raised as `vibrated` so the UI can
    // show it (a small shake, a flash) and tests can see it.
    void vibrate();
    int vibrationCount() const { return vibrationCount_; }
    Event<> vibrated;

    // Applied at once when the video system is up; otherwise remembered, and applied by
    // applyScreenSleep(), which the renderer calls after it opens the window.
    void setScreenSleep(ScreenSleep mode);
    ScreenSleep screenSleep() const { return screenSleep_; }
    void applyScreenSleep() const;

    // Opens an http or https address in the user's browser (or the store page). The address is
    // passed as a single argument to the opener program, never through a shell; any other
    // scheme, or an address with spaces or control characters, is refused. Returns whether the
    // opener was started.
    bool openUrl(std::string_view url);
    // "xdg-open" by default, found on PATH.
    void setUrlOpener(std::string program) { urlOpener_ = std::move(program); }
    static bool isOpenableUrl(std::string_view url);

    // Asks the frame loop to end the app after the current frame.
    void quit();
    bool isQuitRequested() const { return quitRequested_; }
    void clearQuitRequest() { quitRequested_ = false; }
    Event<> quitRequested;

private:
    Settings& settings() const;

    Settings* settings_;
    std::optional<PlatformKind> platformOverride_;
    std::optional<std::string> versionOverride_;
    std::optional<Reachability> reachabilityOverride_;
    int vibrationCount_ = 0;
    ScreenSleep screenSleep_ = ScreenSleep::SystemSetting;
    std::string urlOpener_ = "xdg-open";
    bool quitRequested_ = false;
};

} // namespace engine
