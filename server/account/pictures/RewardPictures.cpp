/*
 * Turns a picture's file name into the bytes of a PNG, computed afresh on each call and read from
 * no file. rewardPicture picks a face colour, a number of dots and the mission flag from the name;
 * drawCoin paints them into an RGBA buffer pixel by pixel; encodePng packs that buffer into the
 * chunks of a PNG. The only state kept between calls is the checksum table, so the same name gives
 * the same bytes each time.
 */
#include "server/account/pictures/RewardPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace punto::account {

namespace {

struct Colour {
    double r, g, b;
};

// Takes the checksum from offset `from` to the end, so chunk can append first and sum in place.
// The table is built on the first call and only read after that.
std::uint32_t crc32(const std::string& bytes, std::size_t from)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone while the checksum covers the type and the data, so `start` is
// taken after the length is written and before the type.
void chunk(std::string& png, const char* type, const std::string& data)
{
    putBigEndian(png, static_cast<std::uint32_t>(data.size()));
    std::size_t start = png.size();
    png += type;
    png += data;
    putBigEndian(png, crc32(png, start));
}

// A coin: a disc shaded from the top left, a darker rim, and `marks` dots on an inner ring
// (the streak day), or a cross of bars for a mission.
std::string drawCoin(Colour face, int marks, bool mission)
{
    constexpr int Size = 160;
    std::string rgba(static_cast<std::size_t>(Size * Size * 4), '\0');
    // 79.5, halfway between the two middle pixels, so the disc is symmetrical.
    const double centre = (Size - 1) / 2.0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            double dx = x - centre;
            double dy = y - centre;
            double distance = std::sqrt(dx * dx + dy * dy);
            // Fades the edge over one pixel: opaque up to distance 75, half transparent at 75.5,
            // and from 76 on the pixel keeps the zeros the buffer began with.
            double alpha = std::clamp(76.0 - distance, 0.0, 1.0);
            if (alpha <= 0)
                continue;
            // About 1.07 at the top left edge, 0.825 at the centre and 0.58 at the bottom right.
            // Since it can pass 1, a channel of 250 would reach 268, hence the clamps to 255
            // below.
            double light = 1.0 - 0.35 * ((dx + dy) / 152.0 + 0.5);
            if (distance > 64)
                light *= 0.7; // the rim
            bool mark = false;
            if (mission)
                mark = distance < 44 && (std::abs(dx) < 7 || std::abs(dy) < 7);
            // With no marks the loop does not run, so the division by `marks` never meets zero.
            // The first dot is at the top, as y grows downwards; four marks would sit at top,
            // right, bottom and left. Each dot has a radius of 8 pixels.
            for (int i = 0; i < marks && !mark; ++i) {
                double angle = -M_PI / 2 + 2 * M_PI * i / marks;
                double mx = x - (centre + 40 * std::cos(angle));
                double my = y - (centre + 40 * std::sin(angle));
                mark = mx * mx + my * my < 64;
            }
            if (mark)
                light *= 0.45;
            std::size_t at = static_cast<std::size_t>((y * Size + x) * 4);
            rgba[at] = static_cast<char>(std::clamp(face.r * light, 0.0, 255.0));
            rgba[at + 1] = static_cast<char>(std::clamp(face.g * light, 0.0, 255.0));
            rgba[at + 2] = static_cast<char>(std::clamp(face.b * light, 0.0, 255.0));
            rgba[at + 3] = static_cast<char>(255 * alpha);
        }
    return encodePng(Size, Size, rgba);
}

} // namespace

// `rgba` must hold width * height * 4 bytes: append takes a short last row silently and throws
// only when a row would start beyond the end.
std::string encodePng(int width, int height, const std::string& rgba)
{
    std::string raw;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // no filter
        raw.append(rgba, static_cast<std::size_t>(y) * row, row);
    }
    // zlib around stored deflate blocks of at most 65535 bytes, then the Adler-32 of the data.
    std::string zlib = "\x78\x01";
    // A 160 x 160 picture is 160 rows of 641 bytes, 102560 in all, so it takes blocks of 65535 and
    // 37025 bytes. The `at == 0` test lets empty data still get its one final block.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        bool last = at + length >= raw.size();
        zlib += static_cast<char>(last ? 1 : 0);
        zlib += static_cast<char>(length & 0xFF);
        zlib += static_cast<char>(length >> 8);
        // The length is repeated with its bits inverted, low byte first, as a stored block
        // requires; the checksum at the end is high byte first.
        zlib += static_cast<char>(~length & 0xFF);
        zlib += static_cast<char>((~length >> 8) & 0xFF);
        zlib.append(raw, at, length);
        if (last)
            break;
    }
    std::uint32_t a = 1, b = 0;
    for (char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(zlib, (b << 16) | a);

    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header += "\x08\x06"; // 8 bits, RGBA
    // Built by count, because a literal of zero bytes would be appended as an empty string.
    header += std::string(3, '\0');
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", "");
    return png;
}

std::optional<std::string> rewardPicture(std::string_view file)
{
    constexpr Colour Gold {250, 196, 60};
    // The size test comes before file[6] is read: 6 characters, one digit and 4 for the ending
    // make 11. "daily-3.png" gives three dots.
    if (file.starts_with("daily-") && file.size() == 11 && file.ends_with(".png") && file[6] >= '1' && file[6] <= '7')
        return drawCoin(Gold, file[6] - '0', false);
    if (file == "mission-hands.png")
        return drawCoin({90, 200, 120}, 0, true);
    if (file == "shop-silver.png")
        return drawCoin({205, 210, 220}, 0, false);
    if (file == "shop-gold.png")
        return drawCoin(Gold, 0, false);
    if (file == "shop-platinum.png")
        return drawCoin({170, 220, 240}, 0, false);
    return std::nullopt;
}

} // namespace punto::account
