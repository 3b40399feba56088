/*
 * Turns amounts and times into the forms the screens use, finds and clears child nodes, and puts
 * pictures into images. The two loaders that go through the HTTP client share one pattern: they
 * hold the image by a Ref, start the request and return, and the response handler sets the sprite
 * later if the image still exists. The resource loader sets its sprite before it returns.
 */
#include "client/foundation/Util.h"

#include "client/foundation/Languages.h"
#include "client/foundation/PhraseKeys.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>
#include <vector>

namespace punto {

namespace {

// The year 1 and the end of the year 9999, as milliseconds from 1970: the span a date of the
// game can take.
constexpr double EarliestMilliseconds = -62'135'596'800'000.0;
// Both limits are whole numbers below 2^53, so a double holds them exactly and the comparison is
// not blurred at the edges.
constexpr double LatestMilliseconds = 253'402'300'799'999.0;

// Downloaded and local pictures are shown at 10 pixels a scene unit, centred.
constexpr float LoadedPixelsPerUnit = 10.0f;

bool isPictureContentType(std::string_view contentType)
{
    // Cuts the parameters off: "image/png; charset=x" leaves "image/png". Without a ';' find gives
    // npos and substr keeps the whole text.
    std::string_view type = contentType.substr(0, contentType.find(';'));
    while (!type.empty() && (type.front() == ' ' || type.front() == '\t'))
        type.remove_prefix(1);
    while (!type.empty() && (type.back() == ' ' || type.back() == '\t'))
        type.remove_suffix(1);
    // Only a is lowered, so b has to be given in lower case, as both calls below do.
    auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
            if (x != b[i])
                return false;
        }
        return true;
    };
    return equalsIgnoringCase(type, "image/png") || equalsIgnoringCase(type, "image/jpeg");
}

// "file://" + the path, with the bytes that have a meaning in an address escaped, so that a
// path with spaces or '#' still names its file.
std::string fileAddress(std::string_view path)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string address = "file://";
    for (char c : path) {
        // As a signed char, a byte above 0x7F would be negative and byte >> 4 would index before
        // the start of Hex.
        auto byte = static_cast<unsigned char>(c);
        bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            address += c;
        } else {
            address += '%';
            address += Hex[byte >> 4];
            address += Hex[byte & 0x0F];
        }
    }
    return address;
}

void showWholePicture(const engine::Ref<engine::Image>& image, const engine::PicturePtr& picture)
{
    // False when the caller gave no image or it was destroyed while the request ran.
    if (image)
        image->setSprite(engine::Sprite::whole(picture, { 0.5f, 0.5f }, LoadedPixelsPerUnit));
}

} // namespace

std::string Util::coinFormat(std::int64_t value) { return coinFormat(value, engine::Localization::instance()); }

std::string Util::coinFormat(std::int64_t value, const engine::Localization& localization)
{
    // The zero count decides the unit, so each division below comes out even and no digits are
    // lost: 1,500,000 has 5 zeros and gives 15 lakh, while 1,500,050 has 1 and stays as digits.
    int zeros = findTrailZeros(value);
    auto unit = [&](std::string_view key) { return localization.text(key); };
    if (localization.language() == Languages::Korean) {
        if (zeros >= 4)
            return std::to_string(value / 10'000) + unit(PhraseKeys::TenThousand);
        return std::to_string(value);
    }
    // Largest unit first, since an amount with 7 zeros also passes the tests for 5 and 3.
    if (zeros >= 7)
        return std::to_string(value / 10'000'000) + unit(PhraseKeys::Crore);
    if (zeros >= 5)
        return std::to_string(value / 100'000) + " " + unit(PhraseKeys::Lac);
    if (zeros >= 3)
        return std::to_string(value / 1'000) + unit(PhraseKeys::K);
    return std::to_string(value);
}

int Util::findTrailZeros(std::int64_t value)
{
    // "1200" has its last other digit at index 1, so 4 - 1 - 1 = 2. A minus sign counts as another
    // character, and "0" has none, which gives its full length, 1.
    std::string digits = std::to_string(value);
    std::size_t last = digits.find_last_not_of('0');
    return static_cast<int>(last == std::string::npos ? digits.size() : digits.size() - 1 - last);
}

std::int64_t Util::milliSecond() { return milliSecondAt(std::chrono::system_clock::now()); }

std::int64_t Util::milliSecondAt(std::chrono::system_clock::time_point time)
{
    // floor, not a cast: a time before 1970 still lands on the start of its second.
    auto seconds = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch());
    // 1,700 ms gives 1 s and so 1000; 1 ms before 1970 gives -1 s and so -1000.
    return static_cast<std::int64_t>(seconds.count()) * 1000;
}

std::optional<Util::DateTime> Util::dateTimeFromMilliSeconds(std::string_view milliSeconds)
{
    while (!milliSeconds.empty() && (milliSeconds.front() == ' ' || milliSeconds.front() == '\t'))
        milliSeconds.remove_prefix(1);
    while (!milliSeconds.empty() && (milliSeconds.back() == ' ' || milliSeconds.back() == '\t'))
        milliSeconds.remove_suffix(1);
    // from_chars takes a leading '-' but not a '+'.
    if (!milliSeconds.empty() && milliSeconds.front() == '+')
        milliSeconds.remove_prefix(1);

    double number = 0;
    const char* first = milliSeconds.data();
    const char* last = first + milliSeconds.size();
    auto [end, error] = std::from_chars(first, last, number);
    // end != last turns down trailing text such as "12abc", and isfinite turns down "inf" and
    // "nan", which from_chars reads as numbers.
    if (milliSeconds.empty() || error != std::errc() || end != last || !std::isfinite(number))
        return std::nullopt;
    double rounded = std::round(number); // half away from zero
    // Must come before the cast below, because converting a double that does not fit in int64 is
    // undefined.
    if (rounded < EarliestMilliseconds || rounded > LatestMilliseconds)
        return std::nullopt;
    return DateTime(std::chrono::milliseconds(static_cast<std::int64_t>(rounded)));
}

std::optional<Util::DateTime> Util::dateTimeFromMilliSeconds(std::int64_t milliSeconds)
{
    std::string text = std::to_string(milliSeconds);
    return dateTimeFromMilliSeconds(std::string_view(text));
}

engine::Node* Util::findObject(engine::Node* parent, std::string_view name)
{
    if (!parent || name.empty())
        return nullptr;
    return parent->find(name);
}

engine::Node* Util::findChildObject(engine::Node* parent, std::string_view name)
{
    if (!parent || name.empty())
        return nullptr;
    return parent->findChild(name);
}

engine::Node* Util::Clear(engine::Node* element)
{
    if (!element)
        return nullptr;
    // Outside a running scene a destroy takes the child out at once, so walk a copy.
    std::vector<engine::Node*> children;
    children.reserve(element->childCount());
    for (const auto& child : element->children())
        children.push_back(child.get());
    // Uses the copied pointers, so a child leaving the element's own list does not disturb the
    // loop.
    for (engine::Node* child : children)
        child->destroy();
    return element;
}

void Util::loadImage(std::string url, engine::Image* image, std::function<void(bool)> callback)
{
    engine::HttpClient* http = engine::HttpClient::instance();
    if (!http) {
        spdlog::error("Error Downloading=no HTTP client to load a picture with");
        return;
    }
    // The handler may run after the image is destroyed, so it holds this Ref and not the raw
    // pointer.
    engine::Ref<engine::Image> target(image);
    engine::HttpRequestOptions options;
    options.maxPicturePixels = MaxWebPicturePixels;
    // The handler needs the address for its log line, but url is moved into the request, so it is
    // copied first.
    std::string address = url;
    http->getPicture(
        std::move(url),
        [target, address, onLoaded = std::move(callback)](const engine::HttpResponse& response) {
        if (response.isNetworkError()) {
            spdlog::warn("Error Downloading={}", response.error);
            return;
        }
        if (response.status != 200)
            return;
        bool pictureType = isPictureContentType(response.header("Content-Type"));
        if (pictureType && !response.picture)
            spdlog::warn("Error Downloading={}: the picture was refused: {}", address, response.pictureError);
        // The two cases share callback(false), but only a picture type without a picture was
        // logged above.
        if (!pictureType || !response.picture) {
            if (onLoaded)
                onLoaded(false);
            return;
        }
        // Set before the callback, so a callback that looks at the image finds the new picture in
        // place.
        showWholePicture(target, response.picture);
        if (onLoaded)
            onLoaded(true);
        },
        std::move(options));
}

void Util::loadImageFromFile(std::string path, engine::Image* output)
{
    std::string address = fileAddress(path);
    engine::HttpClient* http = engine::HttpClient::instance();
    if (!http) {
        spdlog::error("Failed to load texture url:{} (no HTTP client)", address);
        return;
    }
    engine::Ref<engine::Image> target(output);
    engine::HttpRequestOptions options;
    // Set for this request alone; loadImage leaves the option at its default because its address
    // usually comes from the server.
    options.localFiles = engine::LocalFiles::Allow;
    http->getPicture(
        address,
        [target, address](const engine::HttpResponse& response) {
            // The picture alone decides: neither status nor content type is looked at for a local
            // file.
            if (!response.picture) {
                spdlog::warn("Failed to load texture url:{}", address);
                return;
            }
            showWholePicture(target, response.picture);
        },
        std::move(options));
}

void Util::loadImageFromResource(std::string_view nameImage, engine::Image* output)
{
    if (!output)
        return;
    std::string path = "Avatar/" + std::string(nameImage);
    output->setSprite(engine::Resources::instance().sprite(path), std::string(nameImage));
}

} // namespace punto
