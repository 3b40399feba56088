/*
 * Turns the emoji list of the assets folder into square colour pictures that the resources can
 * hand out by path. The list is read and checked once by readList and kept by list, on which has
 * and registerWith both work. For an entry whose path is still free, registerWith stores a
 * function that calls draw with the code point. There the glyph is rendered with SDL_ttf and
 * squareOf crops and centres it; a gold disc takes its place when a step yields nothing. The font
 * is opened and closed inside each draw call, so none stays open between pictures.
 */
#include "client/layout/EmojiArt.h"

#include "client/foundation/RecordJson.h"
#include "client/layout/ArtCanvas.h"
#include "client/layout/Palette.h"
#include "engine/platform/PlatformPaths.h"
#include "engine/platform/Resources.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace punto {

namespace {

// The font's single bitmap strike is asked for with this size.
constexpr int FontSize = 109;

// The whole string has to be hexadecimal digits: from_chars stops at the first other character,
// and the end check then rejects the string. So "1F600" gives 0x1F600, while "U+1F600" and
// "0x1F600" fail. Zero and values above 0x10FFFF, the last Unicode code point, are refused too.
std::optional<char32_t> parseCodepoint(std::string_view hex)
{
    unsigned value = 0;
    auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    if (hex.empty() || error != std::errc {} || end != hex.data() + hex.size() || value == 0 || value > 0x10FFFF)
        return std::nullopt;
    return static_cast<char32_t>(value);
}

engine::PicturePtr placeholder()
{
    const int size = EmojiArt::PictureSize;
    ArtCanvas art(size, size);
    const engine::Vec2 centre { size * 0.5f, size * 0.5f };
    art.paint([&](engine::Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, centre, size * 0.42f)); },
        [](engine::Vec2) { return palette::Gold; });
    return art.picture();
}

// The glyph's pixels, cut to what it covers and centred on a square.
engine::PicturePtr squareOf(SDL_Surface* rgba)
{
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    // The box starts inside out, so the first visible pixel sets all four edges. A glyph without a
    // visible pixel leaves x1 at -1, below x0; the result is then null and draw falls back to the
    // disc.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (pixels[y * rgba->pitch + x * 4 + 3] > 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < x0)
        return nullptr;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    const int side = std::max({ w, h, 1 });
    auto picture = std::make_shared<engine::Picture>(side, side);
    // The halves round down: a glyph of 100 by 121 gets a square of 121 with 10 clear columns on
    // its left and 11 on its right.
    const int left = (side - w) / 2, top = (side - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = pixels + (y0 + y) * rgba->pitch + (x0 + x) * 4;
            picture->setPixel(left + x, top + y, { p[0], p[1], p[2], p[3] });
        }
    return picture;
}

} // namespace

// On success error is left untouched, so a valid file with an empty list differs from a failed
// read only by the message, which is what list tests. A null error drops the message.
std::vector<EmojiEntry> EmojiArt::readList(const std::filesystem::path& file, std::string* error)
{
    auto fail = [&](std::string why) {
        if (error)
            *error = file.string() + ": " + why;
        return std::vector<EmojiEntry> {};
    };
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return fail("cannot open");
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = fromJsonText<Json>(text.str());
    if (!parsed)
        return fail(parsed.error());
    const Json& root = parsed.value();
    auto list = root.is_object() ? root.find("emoji") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array())
        return fail("no \"emoji\" list");
    std::vector<EmojiEntry> entries;
    for (const Json& entry : *list) {
        auto name = entry.is_object() ? entry.find("name") : entry.end();
        auto code = entry.is_object() ? entry.find("codepoint") : entry.end();
        if (!entry.is_object() || name == entry.end() || !name->is_string() || name->get<std::string>().empty())
            return fail("an entry without a name");
        auto codepoint = code != entry.end() && code->is_string() ? parseCodepoint(code->get<std::string>()) : std::nullopt;
        if (!codepoint)
            return fail("emoji \"" + name->get<std::string>() + "\" has no hexadecimal code point");
        entries.push_back({ name->get<std::string>(), *codepoint });
    }
    return entries;
}

const std::vector<EmojiEntry>& EmojiArt::list()
{
    // Built on the first call and kept even when the read failed, so a later change to the file is
    // not seen while the program runs.
    static const std::vector<EmojiEntry> entries = [] {
        std::string error;
        auto read = readList(engine::assetsDirectory() / "emoji" / "emoji.json", &error);
        if (!error.empty())
            spdlog::error("emoji: {}; the table shows no emoji", error);
        return read;
    }();
    return entries;
}

bool EmojiArt::has(std::string_view name)
{
    const auto& entries = list();
    return std::any_of(entries.begin(), entries.end(), [&](const EmojiEntry& e) { return e.name == name; });
}

std::string EmojiArt::pathFor(std::string_view name)
{
    return std::string(Folder) + "/" + std::string(name);
}

void EmojiArt::registerWith(engine::Resources& resources)
{
    for (const EmojiEntry& entry : list()) {
        std::string path = pathFor(entry.name);
        if (!resources.exists(path))
            resources.registerPicture(path, [codepoint = entry.codepoint] { return draw(codepoint); });
    }
}

engine::PicturePtr EmojiArt::draw(char32_t codepoint)
{
    // SDL_ttf counts its initialisations, so this pairs with the TTF_Quit below whoever else
    // uses the library.
    if (TTF_Init() != 0) {
        spdlog::error("emoji: the font library does not start: {}", TTF_GetError());
        return placeholder();
    }
    engine::PicturePtr drawn;
    if (TTF_Font* font = TTF_OpenFont(std::string(FontFile).c_str(), FontSize)) {
        if (TTF_GlyphIsProvided32(font, static_cast<Uint32>(codepoint))) {
            if (SDL_Surface* glyph = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codepoint), SDL_Color { 255, 255, 255, 255 })) {
                // RGBA32 fixes the byte order in memory as red, green, blue, alpha on every
                // machine; squareOf counts on it when it reads alpha at offset 3.
                if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_RGBA32, 0)) {
                    SDL_LockSurface(rgba);
                    drawn = squareOf(rgba);
                    SDL_UnlockSurface(rgba);
                    SDL_FreeSurface(rgba);
                }
                SDL_FreeSurface(glyph);
            }
        }
        // The font has to be closed before TTF_Quit shuts the library down.
        TTF_CloseFont(font);
    } else {
        spdlog::error("emoji: cannot open {}: {}", FontFile, TTF_GetError());
    }
    TTF_Quit();
    if (!drawn) {
        spdlog::warn("emoji: no colour glyph for U+{:04X}; a plain disc stands in", static_cast<std::uint32_t>(codepoint));
        return placeholder();
    }
    return drawn;
}

} // namespace punto
