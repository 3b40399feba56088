/*
 * Chooses the splash's next step from the notice and compares versions as decimal numbers.
 * decideStart tests maintenance, then the Android version, then the iPhone one, and returns at the
 * first match, using isNewerVersion for the comparisons. Nothing is kept between calls.
 */
#include "client/screens/splash/StartCheck.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <cstdlib>

namespace punto {

long double versionNumber(std::string_view text)
{
    // The added 0 guarantees a digit to read: ".5" becomes "0.5", and "beta" becomes "0beta",
    // which is cut to "0".
    std::string digits = "0" + std::string(text);
    // The longest leading "digits[.digits]": what a decimal reader takes from the text.
    std::size_t end = 0;
    while (end < digits.size() && std::isdigit(static_cast<unsigned char>(digits[end])))
        ++end;
    if (end < digits.size() && digits[end] == '.') {
        std::size_t afterPoint = end + 1;
        while (afterPoint < digits.size() && std::isdigit(static_cast<unsigned char>(digits[afterPoint])))
            ++afterPoint;
        end = afterPoint;
    }
    if (end != digits.size())
        spdlog::warn("splash: the version \"{}\" is not one decimal number; it counts as {}", text,
            digits.substr(0, end));
    return std::strtold(digits.substr(0, end).c_str(), nullptr);
}

bool isNewerVersion(const NullableText& offered, std::string_view appVersion)
{
    // A missing offer counts as 0 and so is never newer, and equal versions do not ask. As
    // decimals, 1.10 is older than 1.9.
    return versionNumber(offered.value_or("")) > versionNumber(appVersion);
}

StartDecision decideStart(const MaintenanceModelApi& notice, engine::PlatformKind platform, std::string_view appVersion)
{
    using engine::PlatformKind;
    if (notice.startDate.has_value())
        return { StartStep::Maintenance, StorePlatform::Android, std::nullopt };
    // The editor goes through both store checks, Android first, so when both versions are newer it
    // gets the Android question.
    bool editor = platform == PlatformKind::WindowsEditor;
    if ((platform == PlatformKind::Android || editor) && isNewerVersion(notice.androidVersion, appVersion))
        return { StartStep::UpdateQuestion, StorePlatform::Android, "Android" };
    if (platform != PlatformKind::IPhonePlayer && !editor)
        return { StartStep::Connect, StorePlatform::Android, "Start to connect..." };
    if (isNewerVersion(notice.iosVersion, appVersion))
        return { StartStep::UpdateQuestion, StorePlatform::IPhone, "Iphone" };
    return { StartStep::Connect, StorePlatform::IPhone, "Start to connect..." };
}

} // namespace punto
