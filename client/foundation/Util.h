#pragma once

#include "client/foundation/RecordFields.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {
class Image;
class Localization;
class Node;
}

namespace punto {

// Number, time, record and child-search helpers shared by every screen.
struct Util {
    using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

    // The chip-amount text the player sees, in the current language of the process-wide
    // localization. The amount is shortened by how many zeros end its decimal digits:
    //
    //   trailing zeros | other languages               | Korean
    //   0 to 2         | the digits                    | the digits
    //   3              | value / 1000 + "K"            | the digits
    //   4              | value / 1000 + "K"            | value / 10000 + "0000"
    //   5, 6           | value / 100000 + " " + "Lac"  | value / 10000 + "0000"
    //   7 or more      | value / 10000000 + "Crore"    | value / 10000 + "0000"
    //
    // where the unit words are the phrase texts of those keys and every division drops the
    // remainder. Only the lakh form has a space. A negative amount keeps its sign.
    static std::string coinFormat(std::int64_t value);
    // The same with a given localization (its current language and phrase texts).
    static std::string coinFormat(std::int64_t value, const engine::Localization& localization);

    // The number of '0' characters that end the amount's decimal text (0 gives 1).
    static int findTrailZeros(std::int64_t value);

    // The time now as milliseconds since 1970-01-01 00:00:00 UTC, counted in whole seconds:
    // the result always ends in 000, so two calls within one second return the same value.
    static std::int64_t milliSecond();
    static std::int64_t milliSecondAt(std::chrono::system_clock::time_point time);

    // 1970-01-01 00:00:00 UTC plus the milliseconds, rounded to the nearest millisecond. The
    // text form reads a floating-point number (sign, decimals and exponent allowed) and gives
    // none for anything else or for a time outside the years 1 to 9999. The integer form goes
    // through the text form, so it too is read as a double (exact up to 2^53 milliseconds,
    // far beyond the year 9999).
    static std::optional<DateTime> dateTimeFromMilliSeconds(std::string_view milliSeconds);
    static std::optional<DateTime> dateTimeFromMilliSeconds(std::int64_t milliSeconds);

    // Shows the picture at a web address in the image. The load runs on the HTTP client's own
    // time and finishes even when the caller is gone (a callback must not rely on its caller
    // still being there); the image is only touched if it still exists then.
    //  - a network error is logged ("Error Downloading=" and the reason); no callback;
    //  - a status other than 200: no callback;
    //  - a 200 whose Content-Type is neither image/png nor image/jpeg (parameters such as
    //    "; charset" and letter case aside), or whose body is not a picture: callback(false);
    //  - a picture whose header gives more than MaxWebPicturePixels (or no readable size) is
    //    never decoded: logged with its size and address, callback(false);
    //  - otherwise the image shows the whole picture (pivot at its centre, 10 pixels a
    //    unit) and callback(true).
    // Only http and https addresses are read (the address usually comes from the server).
    // Needs the app's HTTP client (engine::HttpClient::instance()); without one it logs.
    // The largest picture decoded from an address the server gives: 2048 x 2048 pixels
    // (16 MB of RGBA), well above any avatar or reward picture the game shows.
    static constexpr std::int64_t MaxWebPicturePixels = 2048LL * 2048LL;
    static void loadImage(std::string url, engine::Image* image, std::function<void(bool)> callback = {});

    // Shows a local picture file (an absolute path) in the image, read through the HTTP
    // client as a "file://" address. A file that cannot be read or decoded is logged
    // ("Failed to load texture url:" and the address) and the image is left as it was.
    static void loadImageFromFile(std::string path, engine::Image* output);

    // Shows the app picture "Avatar/" + nameImage in the image, if there is an image. The name
    // often comes from the server: a name that would leave the Avatar folder ("../x") finds
    // nothing, and the image then shows no picture.
    static void loadImageFromResource(std::string_view nameImage, engine::Image* output);

    // The first node with that name among the parent and all its descendants, in hierarchy
    // order (the parent itself first, then depth first, children in order). None when the
    // parent is missing or the name is empty.
    static engine::Node* findObject(engine::Node* parent, std::string_view name);
    // The first direct child with that name, or none.
    static engine::Node* findChildObject(engine::Node* parent, std::string_view name);
    // Destroys every child of the element (at the end of the frame when it is in a running
    // scene, like every destroy) and returns the element.
    static engine::Node* Clear(engine::Node* element);

    // Copies every member of the source into each member of the target that has the same
    // name and the same type, plain fields and properties alike. Members with no counterpart,
    // or whose types differ, are left as they are.
    template<DeclaredRecord Source, DeclaredRecord Target>
    static void CopyTo(const Source& source, Target& target)
    {
        forEachMember<Source>([&](const auto& from) {
            using FromValue = typename std::remove_cvref_t<decltype(from)>::ValueType;
            forEachMember<Target>([&](const auto& to) {
                using ToValue = typename std::remove_cvref_t<decltype(to)>::ValueType;
                if constexpr (std::is_same_v<FromValue, ToValue>) {
                    if (from.name == to.name)
                        target.*(to.pointer) = source.*(from.pointer);
                }
            });
        });
    }
};

} // namespace punto
