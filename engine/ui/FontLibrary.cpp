/*
 * Finds font files, opens them through SDL_ttf and turns glyphs into atlas bitmaps on demand.
 * face() resolves a family and style with fileFor(), opens the file at one size with open() and
 * caches the result. FontFace::glyph() then picks, once per code point, the font that has the
 * character, trying the fallbacks only when the primary lacks it. bitmap() has renderGlyph() draw
 * the glyph into the shared atlas, and again whenever the atlas generation has changed. The
 * library owns the open fonts that faces and glyphs point to, so it must outlive its faces.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace engine {

// An open TTF_Font and the mapped file it reads from (SDL_ttf reads lazily, so the file stays
// mapped as long as the font is open).
struct OpenFont {
    TTF_Font* font = nullptr;
    std::shared_ptr<const MappedFile> bytes;
    // Kept per font, because renderGlyph() needs the ascent of the font that draws the glyph,
    // which may be a fallback and not the face's primary.
    float ascent = 0;

    ~OpenFont()
    {
        // Runs before the bytes member is released, so the mapping is still there while the font
        // closes.
        if (font)
            TTF_CloseFont(font);
    }
};

namespace {

bool validFamilyName(std::string_view family)
{
    if (family.empty() || family.size() > 64)
        return false;
    return std::all_of(family.begin(), family.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

const char* styleName(FontStyle style)
{
    switch (style) {
    case FontStyle::Normal: return "regular";
    case FontStyle::Bold: return "bold";
    case FontStyle::Italic: return "italic";
    case FontStyle::BoldItalic: return "bold italic";
    }
    return "?";
}

} // namespace

FontLibrary& FontLibrary::instance()
{
    static FontLibrary library;
    return library;
}

std::vector<std::filesystem::path> FontLibrary::defaultFallbackFonts()
{
    // The order counts: glyph() takes the first fallback that has the character.
    std::vector<std::filesystem::path> candidates {
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
        "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
    };
    std::vector<std::filesystem::path> present;
    std::error_code ec;
    for (auto& c : candidates)
        if (std::filesystem::exists(c, ec))
            present.push_back(c);
    return present;
}

FontLibrary::FontLibrary(std::filesystem::path fontDirectory, std::vector<std::filesystem::path> fallbackFonts)
    : directory_(std::move(fontDirectory))
    , fallbackFiles_(std::move(fallbackFonts))
{
    if (TTF_Init() != 0)
        spdlog::error("fonts: SDL_ttf does not start: {}; texts stay empty", TTF_GetError());
    else
        ttfReady_ = true;
}

FontLibrary::~FontLibrary()
{
    // Faces point to open fonts, and the fonts must be closed before TTF_Quit(), so the order here
    // is fixed.
    faces_.clear();
    openFonts_.clear();
    if (ttfReady_)
        TTF_Quit();
}

void FontLibrary::registerFont(std::string_view family, FontStyle style, std::filesystem::path file)
{
    registered_[{ std::string(family), style }] = std::move(file);
    // Faces already made keep the old file until the library is made again; new sizes use the
    // new one. Forget the made faces of the family so that all sizes agree.
    std::string prefix = std::string(family) + "|";
    // Pointers that face() gave out earlier for this family no longer hold after this; ask face()
    // again. The bar in the prefix keeps "Sans" from also matching "SansMono".
    std::erase_if(faces_, [&](auto& entry) { return entry.first.starts_with(prefix); });
}

std::filesystem::path FontLibrary::fileFor(std::string_view family, FontStyle style, bool& syntheticBold, bool& syntheticItalic)
{
    syntheticBold = false;
    syntheticItalic = false;
    std::error_code ec;
    auto registered = [&](FontStyle s) -> std::filesystem::path {
        auto it = registered_.find(std::pair { std::string(family), s });
        return it != registered_.end() && std::filesystem::exists(it->second, ec) ? it->second : std::filesystem::path {};
    };
    auto inDirectory = [&](std::initializer_list<const char*> suffixes) -> std::filesystem::path {
        if (!validFamilyName(family))
            return {};
        for (const char* suffix : suffixes) {
            auto path = directory_ / (std::string(family) + suffix + ".ttf");
            if (std::filesystem::exists(path, ec))
                return path;
        }
        return {};
    };
    auto styled = [&](FontStyle s) -> std::filesystem::path {
        if (auto p = registered(s); !p.empty())
            return p;
        switch (s) {
        case FontStyle::Normal: return inDirectory({ "", "-Regular" });
        case FontStyle::Bold: return inDirectory({ "-Bold" });
        case FontStyle::Italic: return inDirectory({ "-Oblique", "-Italic" });
        case FontStyle::BoldItalic: return inDirectory({ "-BoldOblique", "-BoldItalic" });
        }
        return {};
    };
    if (auto p = styled(style); !p.empty())
        return p;
    // A family without the styled file is drawn from its regular file, slanted or thickened.
    bool bold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
    bool italic = style == FontStyle::Italic || style == FontStyle::BoldItalic;
    // Bold italic without a file of its own tries the real bold first and slants it; only then is
    // the regular file both thickened and slanted. With just X-Bold.ttf and X-Regular.ttf in the
    // directory, bold italic gives X-Bold.ttf with syntheticItalic alone set.
    if (bold && italic) {
        if (auto p = styled(FontStyle::Bold); !p.empty()) {
            syntheticItalic = true;
            return p;
        }
    }
    syntheticBold = bold;
    syntheticItalic = italic;
    return styled(FontStyle::Normal);
}

OpenFont* FontLibrary::open(const std::filesystem::path& file, int size, bool syntheticBold, bool syntheticItalic)
{
    // The flags are in the key because the style is set on the TTF_Font itself, so plain and
    // thickened text from one file at one size need two fonts. Size 36 with both flags ends the
    // key in "|36bi".
    std::string key = file.string() + "|" + std::to_string(size) + (syntheticBold ? "b" : "") + (syntheticItalic ? "i" : "");
    if (auto it = openFonts_.find(key); it != openFonts_.end())
        return it->second.get();
    if (!ttfReady_)
        return nullptr;

    auto& bytes = fileBytes_[file.string()];
    if (!bytes) {
        // Mapped, not read: the fallback fonts run to megabytes and most of their glyphs are
        // never drawn.
        std::string error;
        std::shared_ptr<const MappedFile> mapped = MappedFile::open(file, &error);
        if (!mapped || mapped->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            // The lookup above has made an empty entry. Erasing it lets a later call try the file
            // again, while reported_ keeps the error to one log line per key.
            fileBytes_.erase(file.string());
            if (reported_.insert(key).second)
                spdlog::error("fonts: {}", mapped ? file.string() + " is too large to open" : error);
            return nullptr;
        }
        bytes = std::move(mapped);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The 1 hands rw to SDL_ttf, which closes it even when opening the font fails.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!font) {
        if (reported_.insert(key).second)
            spdlog::error("fonts: cannot open {} at size {}: {}", file.string(), size, TTF_GetError());
        return nullptr;
    }
    int style = (syntheticBold ? TTF_STYLE_BOLD : 0) | (syntheticItalic ? TTF_STYLE_ITALIC : 0);
    TTF_SetFontStyle(font, style);
    TTF_SetFontKerning(font, 1);
    auto entry = std::make_unique<OpenFont>();
    entry->font = font;
    entry->bytes = bytes;
    entry->ascent = static_cast<float>(TTF_FontAscent(font));
    OpenFont* raw = entry.get();
    openFonts_.emplace(key, std::move(entry));
    return raw;
}

FontFace* FontLibrary::face(std::string_view family, FontStyle style, int size)
{
    // Clamped before the key is made, so out-of-range sizes share the face of the nearest limit.
    size = std::clamp(size, 1, MaxFontSize);
    std::string key = std::string(family) + "|" + std::to_string(static_cast<int>(style)) + "|" + std::to_string(size);
    if (auto it = faces_.find(key); it != faces_.end())
        return it->second.get();

    bool syntheticBold = false, syntheticItalic = false;
    auto file = fileFor(family, style, syntheticBold, syntheticItalic);
    if (file.empty()) {
        if (reported_.insert(std::string(family) + styleName(style)).second)
            spdlog::error("fonts: no {} font file for family '{}' under {}", styleName(style), family, directory_.string());
        return nullptr;
    }
    OpenFont* primary = open(file, size, syntheticBold, syntheticItalic);
    if (!primary)
        return nullptr;
    auto face = std::make_unique<FontFace>();
    face->library_ = this;
    face->primary_ = primary;
    face->size_ = size;
    face->ascent_ = static_cast<float>(TTF_FontAscent(primary->font));
    face->descent_ = static_cast<float>(TTF_FontDescent(primary->font));
    face->lineSkip_ = static_cast<float>(TTF_FontLineSkip(primary->font));
    face->syntheticBold_ = syntheticBold;
    face->syntheticItalic_ = syntheticItalic;
    FontFace* raw = face.get();
    faces_.emplace(key, std::move(face));
    return raw;
}

void FontLibrary::renderGlyph(FontFace::Glyph& glyph, char32_t codepoint)
{
    // Marked up front as blank and done for this generation, so a glyph that cannot be rendered,
    // or has no ink, such as a space, is not tried again on each bitmap() call.
    glyph.generation = atlas_.generation();
    glyph.blank = true;
    if (!glyph.font)
        return;
    TTF_Font* font = glyph.font->font;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codepoint), SDL_Color { 255, 255, 255, 255 });
    if (!rendered)
        return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba)
        return;

    // The glyph's surface is a whole line tall; keep only the rows and columns it covers.
    SDL_LockSurface(rgba);
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    // Starts as an inside-out box; with no covered pixel x1 stays -1 and the glyph stays blank.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (pixels[y * rgba->pitch + x * 4 + 3] > 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= x0 && y1 >= y0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        if (auto rect = atlas_.allocate(w, h)) {
            // Only alpha goes to the atlas: byte 3 of each RGBA32 pixel, packed w bytes to a row
            // without the surface's row padding.
            std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    coverage[static_cast<std::size_t>(y) * w + x] = pixels[(y0 + y) * rgba->pitch + (x0 + x) * 4 + 3];
            atlas_.write(*rect, coverage.data(), w);
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            TTF_GlyphMetrics32(font, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance);
            // SDL_ttf puts the pen at the surface's left edge, moved right by a glyph that
            // reaches left of the pen, and the font's ascent at its top edge.
            glyph.bitmap.atlasRect = *rect;
            // With minx -2 and ink from column 0, left is -2; with minx 3 and ink from column 3,
            // it is 3. For top, an ascent of 30 and a first inked row of 8 give 22 above the
            // baseline.
            glyph.bitmap.left = static_cast<float>(std::min(minx, 0) + x0);
            glyph.bitmap.top = glyph.font->ascent - static_cast<float>(y0);
            glyph.blank = false;
            // Read again in case allocate() has moved the generation on; the older number would
            // make bitmap() draw this glyph anew.
            glyph.generation = atlas_.generation();
        } else {
            spdlog::warn("fonts: glyph U+{:04X} of {}x{} pixels does not fit the atlas", static_cast<std::uint32_t>(codepoint), w, h);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

void FontLibrary::openFallbacks(FontFace& face)
{
    // Set first, so that a fallback that fails to open is not tried again for this face.
    face.fallbacksOpened_ = true;
    for (auto& fallback : fallbackFiles_)
        if (OpenFont* f = open(fallback, face.size_, face.syntheticBold_, face.syntheticItalic_))
            face.fallbacks_.push_back(f);
}

FontFace::Glyph& FontFace::glyph(char32_t codepoint)
{
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end())
        return it->second;
    Glyph g;
    g.font = primary_;
    if (!TTF_GlyphIsProvided32(primary_->font, static_cast<Uint32>(codepoint))) {
        if (!fallbacksOpened_)
            library_->openFallbacks(*this);
        for (OpenFont* f : fallbacks_) {
            if (TTF_GlyphIsProvided32(f->font, static_cast<Uint32>(codepoint))) {
                g.font = f;
                break;
            }
        }
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(g.font->font, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = static_cast<float>(advance);
    return glyphs_.emplace(codepoint, g).first->second;
}

float FontFace::advance(char32_t codepoint)
{
    return glyph(codepoint).advance;
}

float FontFace::kerning(char32_t previous, char32_t next)
{
    // Both references are used after the second lookup, so glyphs_ must keep references valid when
    // it grows.
    Glyph& a = glyph(previous);
    Glyph& b = glyph(next);
    // Kerning pairs belong to one font, so neighbours drawn from different fonts get none.
    if (a.font != b.font || !a.font)
        return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(a.font->font, static_cast<Uint32>(previous), static_cast<Uint32>(next)));
}

const GlyphBitmap* FontFace::bitmap(char32_t codepoint)
{
    Glyph& g = glyph(codepoint);
    // A changed generation means the atlas place noted earlier no longer counts, so the glyph is
    // drawn again. A null result tells the caller there is nothing to draw, though the advance
    // still applies.
    if (g.generation != library_->atlas().generation())
        library_->renderGlyph(g, codepoint);
    return g.blank ? nullptr : &g.bitmap;
}

} // namespace engine
