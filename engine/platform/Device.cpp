/*
 * Answers questions about the machine the game runs on and passes requests such as opening an
 * address or quitting on to the system. Platform, version and reachability each give way to an
 * override when one is set, before the system or the build is consulted. The device identifier is
 * kept in the settings store, so it is made once and then read back. Reachability is judged from
 * the list of network interfaces alone; no connection is tried.
 */
#include "engine/platform/Device.h"

#include "engine/platform/Settings.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <random>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#ifndef PUNTO_APP_VERSION
#error "PUNTO_APP_VERSION must be the project's version"
#endif

// POSIX leaves this declaration to the program; openUrl() hands it on so the opener inherits the
// game's environment.
extern char** environ;

namespace engine {

std::string_view platformKindName(PlatformKind kind)
{
    switch (kind) {
    case PlatformKind::Android:
        return "Android";
    case PlatformKind::IPhonePlayer:
        return "IPhonePlayer";
    case PlatformKind::LinuxPlayer:
        return "LinuxPlayer";
    case PlatformKind::WindowsPlayer:
        return "WindowsPlayer";
    case PlatformKind::OSXPlayer:
        return "OSXPlayer";
    case PlatformKind::WindowsEditor:
        return "WindowsEditor";
    }
    return "Unknown";
}

std::string_view reachabilityName(Reachability reachability)
{
    switch (reachability) {
    case Reachability::NotReachable:
        return "NotReachable";
    case Reachability::ReachableViaCarrier:
        return "ReachableViaCarrier";
    case Reachability::ReachableViaLocalArea:
        return "ReachableViaLocalArea";
    }
    return "Unknown";
}

// One usable interface that is not a carrier's settles the answer, whatever the order: wwan0
// followed by wlan0 gives local area. Carrier is reported only when the whole list holds nothing
// better.
Reachability classifyReachability(const std::vector<NetworkInterface>& interfaces)
{
    static constexpr std::string_view CarrierPrefixes[] = { "wwan", "rmnet", "ppp", "ccmni" };
    bool carrier = false;
    for (const auto& i : interfaces) {
        // An interface counts only if it is up, running, not loopback and has an address; an
        // unplugged network card is passed over.
        if (!i.up || !i.running || i.loopback || !i.hasAddress)
            continue;
        bool isCarrier = false;
        for (auto prefix : CarrierPrefixes)
            isCarrier = isCarrier || i.name.starts_with(prefix);
        if (!isCarrier)
            return Reachability::ReachableViaLocalArea;
        carrier = true;
    }
    return carrier ? Reachability::ReachableViaCarrier : Reachability::NotReachable;
}

Device::Device(Settings* settings)
    : settings_(settings)
{
}

Device& Device::instance()
{
    static Device device;
    return device;
}

Settings& Device::settings() const
{
    // Looked up on each call, so a device made without settings uses the shared ones.
    return settings_ ? *settings_ : Settings::instance();
}

namespace {

// Checks the shape only: 36 characters, dashes at four fixed places and hex digits elsewhere, in
// either case. Version and variant are not looked at, so a stored identifier of another version is
// kept.
bool isUuid(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::string makeUuidV4()
{
    // std::random_device reads the kernel's random source here.
    std::random_device source;
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 4) {
        std::uint32_t r = source();
        std::memcpy(bytes + i, &r, 4);
    }
    // Six bits are fixed and the other 122 stay random. A byte of 0xab becomes 0x4b here, and 0xff
    // becomes 0xbf on the next line.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits, the layout
        // isUuid() accepts. If the two disagreed, each start would make a new identifier.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0x0f];
    }
    return out;
}

} // namespace

std::string Device::uniqueIdentifier()
{
    Settings& store = settings();
    std::string stored = store.getString(UniqueIdKey);
    if (isUuid(stored))
        return stored;
    // An empty value is the normal first run and is not worth a warning.
    if (!stored.empty())
        spdlog::warn("device: the stored device identifier is malformed; making a new one");
    std::string id = makeUuidV4();
    store.setString(UniqueIdKey, id);
    return id;
}

std::string Device::deviceType() const
{
    PlatformKind kind = platform();
    // Goes through platform(), so an override changes the device type too.
    return kind == PlatformKind::Android || kind == PlatformKind::IPhonePlayer ? "Handheld" : "Desktop";
}

std::string Device::deviceModel() const
{
    utsname info {};
    if (::uname(&info) != 0)
        return "unknown";
    return std::string(info.sysname) + " " + info.release + " " + info.machine;
}

PlatformKind Device::platform() const
{
    if (platformOverride_)
        return *platformOverride_;
#if defined(__ANDROID__)
    return PlatformKind::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return PlatformKind::IPhonePlayer;
#else
    return PlatformKind::OSXPlayer;
#endif
#elif defined(_WIN32)
    return PlatformKind::WindowsPlayer;
#else
    return PlatformKind::LinuxPlayer;
#endif
}

std::string Device::appVersion() const
{
    return versionOverride_ ? *versionOverride_ : std::string(PUNTO_APP_VERSION);
}

Reachability Device::reachability() const
{
    if (reachabilityOverride_)
        return *reachabilityOverride_;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        spdlog::warn("device: cannot list the network interfaces: {}", std::strerror(errno));
        return Reachability::NotReachable;
    }
    std::vector<NetworkInterface> interfaces;
    // getifaddrs gives one entry per address, so an interface can appear several times. That does
    // no harm, as a single usable entry is enough.
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        NetworkInterface i;
        i.name = a->ifa_name ? a->ifa_name : "";
        i.up = (a->ifa_flags & IFF_UP) != 0;
        i.running = (a->ifa_flags & IFF_RUNNING) != 0;
        i.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        // ifa_addr may be null for an interface without an address, so it is tested before the
        // family is read.
        i.hasAddress = a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
        interfaces.push_back(std::move(i));
    }
    ::freeifaddrs(list);
    return classifyReachability(interfaces);
}

void Device::vibrate()
{
    ++vibrationCount_;
    spdlog::debug("device: vibrate");
    vibrated();
}

void Device::setScreenSleep(ScreenSleep mode)
{
    screenSleep_ = mode;
    applyScreenSleep();
}

void Device::applyScreenSleep() const
{
    // Without SDL's video part there is no screen saver to control. The mode stays in
    // screenSleep_, so applying it again once video is up takes effect.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (screenSleep_ == ScreenSleep::NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool Device::isOpenableUrl(std::string_view url)
{
    // Only the address is lowered, so the prefix must be given in lower case.
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        return true;
    };
    std::size_t schemeLength = startsWithNoCase("https://") ? 8 : startsWithNoCase("http://") ? 7 : 0;
    if (schemeLength == 0 || url.size() == schemeLength || url.size() > 8192)
        return false;
    // Rejects control characters, spaces and DEL. The char is unsigned, so UTF-8 bytes from 0x80
    // up are not mistaken for negative values and pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    return true;
}

bool Device::openUrl(std::string_view url)
{
    if (!isOpenableUrl(url)) {
        spdlog::warn("device: refused to open \"{}\": only http and https addresses without spaces are opened", url);
        return false;
    }
    // The argument list needs writable, null-terminated text, which a string_view does not
    // promise, hence the copies.
    std::string address(url);
    std::string program = urlOpener_;
    char* argv[] = { program.data(), address.data(), nullptr };
    pid_t pid = 0;
    // The program is looked up on PATH and started without a shell, so an `&` in the address stays
    // part of one argument. Errors come back as the return value, not in errno.
    int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        spdlog::error("device: cannot start {} to open {}: {}", program, address, std::strerror(rc));
        return false;
    }
    spdlog::info("device: opening {}", address);
    // Reap the opener when it ends so it does not linger as a zombie; the game does not wait.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, which is then repeated. Any other failure leaves status
        // at 0 and logs nothing.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            spdlog::warn("device: the address opener ended with status {}", WEXITSTATUS(status));
    }).detach();
    return true;
}

void Device::quit()
{
    if (quitRequested_)
        return;
    // Set before quitRequested() runs, so a further quit() made from inside it returns at once.
    quitRequested_ = true;
    spdlog::info("device: quit requested");
    quitRequested();
}

} // namespace engine
