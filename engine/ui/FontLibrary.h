#pragma once

#include "engine/platform/MappedFile.h"
#include "engine/platform/Sprite.h"
#include "engine/ui/GlyphAtlas.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

inline FontStyle fontStyle(bool bold, bool italic)
{
    return bold ? (italic ? FontStyle::BoldItalic : FontStyle::Bold) : (italic ? FontStyle::Italic : FontStyle::Normal);
}

struct OpenFont;

// Where a rendered glyph lies in the atlas and how it sits against the pen: its left edge is
// `left` units right of the pen, its top edge `top` units above the baseline.
struct GlyphBitmap {
    PixelRect atlasRect;
    float left = 0;
    float top = 0;
};

// One font at one pixel size (a pixel being one canvas unit), with the fallback fonts that
// supply the characters it lacks (Korean, symbols). Measuring is cheap and cached; a glyph is
// rendered into the atlas only when a text is drawn with it.
class FontFace {
public:
    int size() const { return size_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; } // below the baseline, so zero or negative
    float lineSkip() const { return lineSkip_; }

    float advance(char32_t codepoint);
    // The extra space between two neighbours (negative brings them together).
    float kerning(char32_t previous, char32_t next);
    // The glyph's picture in the atlas; none for a blank glyph (a space).
    const GlyphBitmap* bitmap(char32_t codepoint);

private:
    friend class FontLibrary;
    struct Glyph {
        float advance = 0;
        OpenFont* font = nullptr;
        std::uint64_t generation = 0; // the atlas generation the bitmap belongs to
        bool blank = false;
        GlyphBitmap bitmap;
    };
    Glyph& glyph(char32_t codepoint);

    class FontLibrary* library_ = nullptr;
    OpenFont* primary_ = nullptr;
    // Opened when the first character that the primary font lacks is asked for: most texts
    // never need them, and each holds a face of a large font at this size.
    std::vector<OpenFont*> fallbacks_;
    bool fallbacksOpened_ = false;
    bool syntheticBold_ = false;
    bool syntheticItalic_ = false;
    int size_ = 0;
    float ascent_ = 0;
    float descent_ = 0;
    float lineSkip_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

// The fonts of the UI, opened on first use: families by name ("DejaVuSans", "DejaVuSerif",
// "DejaVuSansMono", "DejaVuSansCondensed"), each in four styles taken from its own files
// (DejaVuSans-Bold, DejaVuSans-Oblique ...), at any pixel size. Used from the main thread.
class FontLibrary {
public:
    static constexpr std::string_view DefaultFamily = "DejaVuSans";
    static constexpr int MaxFontSize = 512;

    // The process-wide library over the system's DejaVu fonts.
    static FontLibrary& instance();

    explicit FontLibrary(std::filesystem::path fontDirectory = "/usr/share/fonts/truetype/dejavu",
        std::vector<std::filesystem::path> fallbackFonts = defaultFallbackFonts());
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Adds or replaces one style of a family with a font file.
    void registerFont(std::string_view family, FontStyle style, std::filesystem::path file);

    // The face, or null when the family has no usable file (logged once). Sizes are clamped
    // to 1..MaxFontSize.
    FontFace* face(std::string_view family, FontStyle style, int size);

    GlyphAtlas& atlas() { return atlas_; }

    // Fonts tried, in order, for characters the chosen font does not have: those of this list
    // that exist on the machine.
    static std::vector<std::filesystem::path> defaultFallbackFonts();

private:
    friend class FontFace;
    OpenFont* open(const std::filesystem::path& file, int size, bool syntheticBold, bool syntheticItalic);
    std::filesystem::path fileFor(std::string_view family, FontStyle style, bool& syntheticBold, bool& syntheticItalic);
    void renderGlyph(FontFace::Glyph& glyph, char32_t codepoint);
    void openFallbacks(FontFace& face);

    std::filesystem::path directory_;
    std::vector<std::filesystem::path> fallbackFiles_;
    std::map<std::pair<std::string, FontStyle>, std::filesystem::path, std::less<>> registered_;
    // Font files mapped, not read: only the pages of the glyphs used are resident.
    std::map<std::string, std::shared_ptr<const MappedFile>, std::less<>> fileBytes_;
    std::map<std::string, std::unique_ptr<OpenFont>, std::less<>> openFonts_;
    std::map<std::string, std::unique_ptr<FontFace>, std::less<>> faces_;
    std::set<std::string, std::less<>> reported_;
    GlyphAtlas atlas_;
    bool ttfReady_ = false;
};

} // namespace engine
