#include "client/layout/CardArt.h"

#include "client/layout/ArtCanvas.h"
#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"
#include "engine/ui/FontLibrary.h"

#include <spdlog/spdlog.h>

#include <array>
#include <cmath>
#include <memory>

namespace punto {

namespace {

using engine::Color;
using engine::Vec2;

constexpr Color Paper = Color::rgba8(0xFD, 0xFB, 0xF5);
constexpr Color PaperShade = Color::rgba8(0xF1, 0xEC, 0xE0);
constexpr Color PaperEdge = Color::rgba8(0xA9, 0xA2, 0x92);
constexpr Color RedInk = Color::rgba8(0xCC, 0x1B, 0x36);
constexpr Color BlackInk = Color::rgba8(0x22, 0x22, 0x2A);
constexpr Color CourtFill = Color::rgba8(0xF7, 0xEE, 0xD6);

constexpr float Width = CardArt::CardSize.x;
constexpr float Height = CardArt::CardSize.y;
constexpr float CornerRadius = 12;
constexpr Vec2 Centre { Width * 0.5f, Height * 0.5f };
constexpr Vec2 Half { Width * 0.5f - 1, Height * 0.5f - 1 };

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float length(Vec2 a) { return std::sqrt(dot(a, a)); }

// The distance functions below work in a unit space with y growing upward.

float heartDistance(Vec2 p)
{
    // Two round lobes over a point at the origin, 1.1 tall.
    p.x = std::abs(p.x);
    if (p.y + p.x > 1)
        return length(p - Vec2 { 0.25f, 0.75f }) - std::sqrt(2.0f) / 4;
    Vec2 toTop = p - Vec2 { 0, 1 };
    float along = 0.5f * std::max(p.x + p.y, 0.0f);
    Vec2 toSide = p - Vec2 { along, along };
    return std::sqrt(std::min(dot(toTop, toTop), dot(toSide, toSide))) * (p.x - p.y > 0 ? 1.0f : -1.0f);
}

float rhombusDistance(Vec2 p, Vec2 half)
{
    p = { std::abs(p.x), std::abs(p.y) };
    Vec2 b2 { half.x - 2 * p.x, half.y - 2 * p.y };
    float h = std::clamp((b2.x * half.x - b2.y * half.y) / dot(half, half), -1.0f, 1.0f);
    float d = length(p - Vec2 { 0.5f * half.x * (1 - h), 0.5f * half.y * (1 + h) });
    return p.x * half.y + p.y * half.x - half.x * half.y > 0 ? d : -d;
}

float triangleDistance(Vec2 p, Vec2 p0, Vec2 p1, Vec2 p2)
{
    Vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    Vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    auto closest = [](Vec2 v, Vec2 e) { return v - e * std::clamp(dot(v, e) / dot(e, e), 0.0f, 1.0f); };
    Vec2 q0 = closest(v0, e0), q1 = closest(v1, e1), q2 = closest(v2, e2);
    float s = e0.x * e2.y - e0.y * e2.x > 0 ? 1.0f : -1.0f;
    float squared = std::min({ dot(q0, q0), dot(q1, q1), dot(q2, q2) });
    float side = std::min({ s * (v0.x * e0.y - v0.y * e0.x), s * (v1.x * e1.y - v1.y * e1.x), s * (v2.x * e2.y - v2.y * e2.x) });
    return side > 0 ? -std::sqrt(squared) : std::sqrt(squared);
}

// A union that melts the two shapes together over a width k, so joints have no crease.
float smoothUnion(float a, float b, float k)
{
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return engine::lerp(b, a, h) - k * h * (1 - h);
}

// The flared stem under a spade or a club: a triangle whose sides are hollowed by two circles.
float stemDistance(Vec2 p, float top)
{
    float stem = triangleDistance(p, { 0, top }, { -0.2f, 0 }, { 0.2f, 0 });
    float hollowLeft = -(length(p - Vec2 { -0.27f, 0.2f }) - 0.2f);
    float hollowRight = -(length(p - Vec2 { 0.27f, 0.2f }) - 0.2f);
    return std::max({ stem, hollowLeft, hollowRight });
}

// Each suit in a unit box one tall, from y = 0 (its lowest point) to y = 1.
float unitSuitDistance(CardArt::Suit suit, Vec2 p)
{
    constexpr float HeartHeight = 0.75f + 0.35355339f; // the top of the heart's lobes
    switch (suit) {
    case CardArt::Suit::Hearts: {
        // Narrowed a little: the plain curve is wider than tall, heavier than a printed heart.
        constexpr float Narrow = 0.88f;
        return heartDistance(Vec2 { p.x / Narrow, p.y } * HeartHeight) / HeartHeight * Narrow;
    }
    case CardArt::Suit::Diamonds: return rhombusDistance(p - Vec2 { 0, 0.5f }, { 0.37f, 0.5f });
    case CardArt::Suit::Spades: {
        // A heart upside down, its point at the top, over a stem; the heart takes the top 0.8.
        constexpr float Scale = HeartHeight / 0.8f;
        float body = heartDistance(Vec2 { p.x, 1 - p.y } * Scale) / Scale;
        return smoothUnion(body, stemDistance(p, 0.45f), 0.03f);
    }
    case CardArt::Suit::Clubs: {
        constexpr float r = 0.225f;
        float top = length(p - Vec2 { 0, 1 - r }) - r;
        float left = length(p - Vec2 { -0.25f, 0.47f }) - r;
        float right = length(p - Vec2 { 0.25f, 0.47f }) - r;
        float middle = length(p - Vec2 { 0, 0.55f }) - 0.12f;
        float leaves = smoothUnion(smoothUnion(top, middle, 0.04f), std::min(left, right), 0.04f);
        return smoothUnion(leaves, stemDistance(p, 0.5f), 0.02f);
    }
    }
    return 1;
}

// Flat, as printed: a card turned half a turn shows its corners exactly alike.
Color inkOf(CardArt::Suit suit) { return CardArt::isRed(suit) ? RedInk : BlackInk; }

// A text rendered once through the engine's fonts and kept as coverage, so it can be stamped
// into a picture at any place, upright or turned half a turn.
class TextMask {
public:
    TextMask(std::string_view text, std::string_view family, engine::FontStyle style, int size, int tracking = 0)
    {
        engine::FontLibrary& fonts = engine::FontLibrary::instance();
        engine::FontFace* face = fonts.face(family, style, size);
        if (!face)
            return;
        struct Piece {
            int x = 0, y = 0, width = 0, height = 0;
            std::vector<std::uint8_t> coverage;
        };
        std::vector<Piece> pieces;
        float pen = 0;
        char32_t previous = 0;
        for (char c : text) {
            auto codepoint = static_cast<char32_t>(static_cast<unsigned char>(c));
            if (previous)
                pen += face->kerning(previous, codepoint) + static_cast<float>(tracking);
            // Copied out at once: the next glyph may fill the shared atlas and clear it.
            if (const engine::GlyphBitmap* glyph = face->bitmap(codepoint)) {
                const engine::GlyphAtlas& atlas = fonts.atlas();
                Piece piece { static_cast<int>(std::lround(pen + glyph->left)), static_cast<int>(std::lround(-glyph->top)),
                    glyph->atlasRect.width, glyph->atlasRect.height, {} };
                piece.coverage.resize(static_cast<std::size_t>(piece.width) * static_cast<std::size_t>(piece.height));
                for (int y = 0; y < piece.height; ++y)
                    for (int x = 0; x < piece.width; ++x)
                        piece.coverage[static_cast<std::size_t>(y * piece.width + x)]
                            = atlas.coverageAt(glyph->atlasRect.x + x, glyph->atlasRect.y + y);
                pieces.push_back(std::move(piece));
            }
            pen += face->advance(codepoint);
            previous = codepoint;
        }
        if (pieces.empty())
            return;
        int left = pieces.front().x, top = pieces.front().y, right = left, bottom = top;
        for (const Piece& piece : pieces) {
            left = std::min(left, piece.x);
            top = std::min(top, piece.y);
            right = std::max(right, piece.x + piece.width);
            bottom = std::max(bottom, piece.y + piece.height);
        }
        width_ = right - left;
        height_ = bottom - top;
        top_ = top;
        coverage_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
        for (const Piece& piece : pieces)
            for (int y = 0; y < piece.height; ++y)
                for (int x = 0; x < piece.width; ++x) {
                    auto& cell = coverage_[static_cast<std::size_t>((piece.y - top + y) * width_ + (piece.x - left + x))];
                    cell = std::max(cell, piece.coverage[static_cast<std::size_t>(y * piece.width + x)]);
                }
    }

    int width() const { return width_; }
    int height() const { return height_; }
    // How far the ink reaches above the baseline.
    int heightAboveBaseline() const { return -top_; }

    // Coverage at a picture point when the ink is centred across `anchor.x` and stands on the
    // baseline `anchor.y`. Placed on whole pixels, so that upright and turned copies are exact
    // mirrors of each other.
    float coverageAt(Vec2 p, Vec2 anchor) const
    {
        int x = static_cast<int>(std::floor(p.x - std::round(anchor.x - width_ * 0.5f)));
        int y = static_cast<int>(std::floor(p.y - (std::round(anchor.y) + static_cast<float>(top_))));
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return 0;
        return coverage_[static_cast<std::size_t>(y * width_ + x)] / 255.0f;
    }

private:
    int width_ = 0;
    int height_ = 0;
    int top_ = 0; // the ink's top row, from the baseline (negative above it)
    std::vector<std::uint8_t> coverage_;
};

// The point a picture point lands on when the card is turned half a turn.
Vec2 turned(Vec2 p) { return { Width - p.x, Height - p.y }; }

std::string_view rankLabel(int rank)
{
    static constexpr std::array<std::string_view, 13> Labels { "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K" };
    return Labels[static_cast<std::size_t>(rank - 1)];
}

void paintPaper(ArtCanvas& art)
{
    art.paint([](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, Centre, Half, CornerRadius)); },
        [](Vec2 p) {
            // Bright in the middle, a touch of shade towards the rim.
            float dx = (p.x - Centre.x) / Half.x, dy = (p.y - Centre.y) / Half.y;
            return engine::lerp(Paper, PaperShade, std::clamp(dx * dx * 0.35f + dy * dy * 0.45f, 0.0f, 1.0f));
        });
    art.paint([](Vec2 p) { return 0.9f * ArtCanvas::edge(ArtCanvas::roundedBox(p, Centre, Half, CornerRadius), 1.3f); },
        [](Vec2) { return PaperEdge; });
}

// The rank with its suit below it, in the top-left corner and, turned, in the bottom-right.
void paintIndex(ArtCanvas& art, int rank, CardArt::Suit suit)
{
    constexpr float IndexX = 21;
    constexpr float SuitHeight = 19;
    // Ten is the one two-digit rank: drawn narrower so it keeps the corner's width.
    TextMask label(rankLabel(rank), "DejaVuSerifCondensed", engine::FontStyle::Bold, rank == 10 ? 31 : 36, rank == 10 ? -3 : 0);
    const Vec2 baseline { IndexX, 38 };
    const Vec2 suitCentre { IndexX, baseline.y + 6 + SuitHeight * 0.5f };
    auto coverage = [&](Vec2 p) {
        float text = label.coverageAt(p, baseline);
        float symbol = ArtCanvas::fill(CardArt::suitDistance(suit, p, suitCentre, SuitHeight));
        return std::max(text, symbol);
    };
    art.paint([&](Vec2 p) { return std::max(coverage(p), coverage(turned(p))); },
        [&](Vec2) { return inkOf(suit); });
}

struct PipPlace {
    float column; // -1 left, 0 centre, 1 right
    float row; // 0 top to 1 bottom of the pip area
};

// The classic arrangements, ace to ten. Pips below the middle are printed upside down.
std::vector<PipPlace> pipPlaces(int rank)
{
    const PipPlace top { 0, 0 }, middle { 0, 0.5f }, bottom { 0, 1 };
    auto sides = [](std::initializer_list<float> rows) {
        std::vector<PipPlace> places;
        for (float row : rows) {
            places.push_back({ -1, row });
            places.push_back({ 1, row });
        }
        return places;
    };
    auto with = [](std::vector<PipPlace> places, std::initializer_list<PipPlace> more) {
        places.insert(places.end(), more);
        return places;
    };
    switch (rank) {
    case 1: return { middle };
    case 2: return { top, bottom };
    case 3: return { top, middle, bottom };
    case 4: return sides({ 0, 1 });
    case 5: return with(sides({ 0, 1 }), { middle });
    case 6: return sides({ 0, 0.5f, 1 });
    case 7: return with(sides({ 0, 0.5f, 1 }), { { 0, 0.25f } });
    case 8: return with(sides({ 0, 0.5f, 1 }), { { 0, 0.25f }, { 0, 0.75f } });
    case 9: return with(sides({ 0, 1 / 3.0f, 2 / 3.0f, 1 }), { middle });
    case 10: return with(sides({ 0, 1 / 3.0f, 2 / 3.0f, 1 }), { { 0, 1 / 6.0f }, { 0, 5 / 6.0f } });
    default: return {};
    }
}

void paintPips(ArtCanvas& art, int rank, CardArt::Suit suit)
{
    constexpr float ColumnStep = 35;
    constexpr float TopRow = 50;
    constexpr float BottomRow = Height - TopRow;
    constexpr float PipHeight = 33;
    struct Placed {
        Vec2 centre;
        CardArt::Pip pip;
    };
    std::vector<Placed> placed;
    for (PipPlace place : pipPlaces(rank)) {
        Vec2 centre { Centre.x + place.column * ColumnStep, engine::lerp(TopRow, BottomRow, place.row) };
        placed.push_back({ centre, place.row > 0.5f ? CardArt::Pip::Inverted : CardArt::Pip::Upright });
    }
    const float height = rank == 1 ? 86.0f : PipHeight;
    art.paint(
        [&](Vec2 p) {
            float d = 1e9f;
            for (const Placed& pip : placed) {
                // A pip fits in a square as wide as it is tall; far from it the exact
                // distance does not matter, only that it is outside.
                if (std::max(std::abs(p.x - pip.centre.x), std::abs(p.y - pip.centre.y)) > height * 0.5f + 2)
                    continue;
                d = std::min(d, CardArt::suitDistance(suit, p, pip.centre, height, pip.pip));
            }
            return ArtCanvas::fill(d);
        },
        [&](Vec2) { return inkOf(suit); });
    if (rank == 1) {
        // The ace's lone pip sits in a fine gold ring, the one ornament of a number card.
        art.paint([&](Vec2 p) { return 0.85f * ArtCanvas::fill(std::abs(ArtCanvas::circle(p, Centre, 58)) - 0.9f); },
            [](Vec2) { return palette::Gold; });
        art.paint([&](Vec2 p) { return 0.5f * ArtCanvas::fill(std::abs(ArtCanvas::circle(p, Centre, 62)) - 0.6f); },
            [](Vec2) { return palette::Gold; });
    }
}

// A jack, queen or king: the letter large in a framed panel, a suit above and one below.
void paintCourt(ArtCanvas& art, int rank, CardArt::Suit suit)
{
    const Vec2 frameHalf { 45, 94 };
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, Centre, frameHalf, 8)); },
        [&](Vec2 p) {
            float dy = std::abs(p.y - Centre.y) / frameHalf.y;
            return engine::lerp(CourtFill, PaperShade, dy * dy * 0.6f);
        });
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, Centre, frameHalf, 8), 2.2f); },
        [&](Vec2) { return inkOf(suit); });
    const Vec2 innerHalf { frameHalf.x - 5, frameHalf.y - 5 };
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, Centre, innerHalf, 5), 1.2f); },
        [](Vec2) { return palette::Gold; });
    // Small gold diamonds at the frame's corners.
    art.paint(
        [&](Vec2 p) {
            float d = 1e9f;
            for (float sx : { -1.0f, 1.0f })
                for (float sy : { -1.0f, 1.0f }) {
                    Vec2 corner { Centre.x + sx * (innerHalf.x - 7), Centre.y + sy * (innerHalf.y - 7) };
                    d = std::min(d, rhombusDistance(p - corner, { 3.5f, 5 }));
                }
            return ArtCanvas::fill(d);
        },
        [](Vec2) { return palette::GoldDark; });

    // The letter stands with its capital's middle on the card's middle; a tail (the Q's, the
    // J's) hangs below, and the rules and suits keep clear of it.
    TextMask letter(rankLabel(rank), "DejaVuSerif", engine::FontStyle::Bold, 84);
    const float capital = static_cast<float>(letter.heightAboveBaseline());
    const Vec2 baseline { Centre.x, Centre.y + capital * 0.5f };
    const float reach = std::max(capital * 0.5f, static_cast<float>(letter.height()) - capital * 0.5f);
    const float ruleOffset = reach + 7;
    const float suitOffset = 69;
    art.paint(
        [&](Vec2 p) {
            float text = letter.coverageAt(p, baseline);
            float above = CardArt::suitDistance(suit, p, { Centre.x, Centre.y - suitOffset }, 22);
            float below = CardArt::suitDistance(suit, p, { Centre.x, Centre.y + suitOffset }, 22, CardArt::Pip::Inverted);
            return std::max(text, ArtCanvas::fill(std::min(above, below)));
        },
        [&](Vec2) { return inkOf(suit); });
    // Gold rules either side of the letter.
    art.paint(
        [&](Vec2 p) {
            float d = 1e9f;
            for (float sy : { -1.0f, 1.0f }) {
                float y = Centre.y + sy * ruleOffset;
                d = std::min(d, ArtCanvas::segment(p, { Centre.x - 26, y }, { Centre.x + 26, y }, 0.7f));
            }
            return ArtCanvas::fill(d);
        },
        [](Vec2) { return palette::Gold; });
}

} // namespace

std::vector<std::string> CardArt::faceCodes()
{
    std::vector<std::string> codes;
    codes.reserve(FaceCount);
    for (char suit : SuitLetters)
        for (char rank : RankLetters)
            codes.push_back({ rank, suit });
    return codes;
}

std::string CardArt::pathFor(std::string_view code)
{
    return std::string(Folder) + "/" + std::string(code);
}

void CardArt::registerWith(engine::Resources& resources)
{
    // A marker picture says that this resources object has the cards already. It stays out
    // of the cards' folder, which lists the cards alone.
    constexpr std::string_view Marker = "CardArt/Registered";
    if (resources.exists(Marker))
        return;
    resources.registerPicture(Marker, [] { return std::make_shared<engine::Picture>(1, 1); });
    resources.registerPicture(Back, [] { return back(); });
    for (const std::string& code : faceCodes())
        resources.registerPicture(pathFor(code), [code] { return face(code); });
}

engine::PicturePtr CardArt::face(std::string_view code)
{
    auto rankAt = code.size() == 2 ? RankLetters.find(code[0]) : std::string_view::npos;
    auto suitAt = code.size() == 2 ? SuitLetters.find(code[1]) : std::string_view::npos;
    if (rankAt == std::string_view::npos || suitAt == std::string_view::npos) {
        spdlog::error("cards: \"{}\" is not a card code (rank of {} then suit of {})", code, RankLetters, SuitLetters);
        return nullptr;
    }
    const int rank = static_cast<int>(rankAt) + 1;
    const auto suit = static_cast<Suit>(suitAt);
    ArtCanvas art(static_cast<int>(Width), static_cast<int>(Height));
    paintPaper(art);
    if (rank <= 10)
        paintPips(art, rank, suit);
    else
        paintCourt(art, rank, suit);
    paintIndex(art, rank, suit);
    return art.picture();
}

engine::PicturePtr CardArt::back()
{
    ArtCanvas art(static_cast<int>(Width), static_cast<int>(Height));
    paintPaper(art);
    const Vec2 panelHalf { Half.x - 8, Half.y - 8 };
    const float panelRadius = CornerRadius - 6;
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, Centre, panelHalf, panelRadius)); },
        [&](Vec2 p) {
            float dx = (p.x - Centre.x) / panelHalf.x, dy = (p.y - Centre.y) / panelHalf.y;
            float fromCentre = std::min(1.0f, std::sqrt(dx * dx + dy * dy) / 1.4142f);
            return engine::lerp(palette::Burgundy, palette::BurgundyDark, fromCentre);
        });
    // A lattice of diamonds measured from the centre, so the back looks the same either way up.
    const Vec2 latticeHalf { panelHalf.x - 9, panelHalf.y - 9 };
    art.paint(
        [&](Vec2 p) {
            if (ArtCanvas::roundedBox(p, Centre, latticeHalf, 3) > 0)
                return 0.0f;
            constexpr float Step = 16;
            Vec2 q = p - Centre;
            auto lineDistance = [](float v) {
                float m = std::fmod(std::abs(v), Step);
                return std::min(m, Step - m);
            };
            float lines = std::min(lineDistance(q.x + q.y), lineDistance(q.x - q.y)) * 0.7071f;
            // A small dot in the middle of every diamond.
            float cu = std::round((q.x + q.y) / Step - 0.5f) + 0.5f, cv = std::round((q.x - q.y) / Step - 0.5f) + 0.5f;
            Vec2 dotCentre { (cu + cv) * Step * 0.5f, (cu - cv) * Step * 0.5f };
            float spot = length(q - dotCentre) - 1.4f;
            return std::max(0.55f * ArtCanvas::fill(lines - 0.5f), 0.8f * ArtCanvas::fill(spot));
        },
        [](Vec2) { return palette::Gold; });
    // Two gold frames round the lattice.
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, Centre, { panelHalf.x - 4, panelHalf.y - 4 }, 4), 1.6f); },
        [](Vec2) { return palette::Gold; });
    art.paint([&](Vec2 p) { return 0.8f * ArtCanvas::edge(ArtCanvas::roundedBox(p, Centre, { latticeHalf.x + 1, latticeHalf.y + 1 }, 3), 1); },
        [](Vec2) { return palette::GoldLight; });
    // The medallion: a gold-rimmed disc with a four-pointed star.
    const float medallion = 38;
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, Centre, medallion + 4)); },
        [](Vec2) { return palette::BurgundyDark; });
    // Gradients run out from the centre, never top to bottom: a back must look the same
    // whichever way up the card lies.
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::circle(p, Centre, medallion + 2), 3); },
        [](Vec2) { return palette::Gold; });
    art.paint([&](Vec2 p) { return 0.8f * ArtCanvas::edge(ArtCanvas::circle(p, Centre, medallion - 4), 1); },
        [](Vec2) { return palette::Gold; });
    art.paint(
        [&](Vec2 p) {
            Vec2 q = p - Centre;
            float star = std::min(rhombusDistance(q, { 9, 28 }), rhombusDistance(q, { 28, 9 }));
            float diagonal = std::min(rhombusDistance({ (q.x + q.y) * 0.7071f, (q.x - q.y) * 0.7071f }, { 5, 18 }),
                rhombusDistance({ (q.x + q.y) * 0.7071f, (q.x - q.y) * 0.7071f }, { 18, 5 }));
            return ArtCanvas::fill(std::min(star, diagonal));
        },
        [&](Vec2 p) { return engine::lerp(palette::GoldLight, palette::Gold, std::clamp(length(p - Centre) / 28, 0.0f, 1.0f)); });
    return art.picture();
}

float CardArt::suitDistance(Suit suit, Vec2 p, Vec2 centre, float height, Pip pip)
{
    if (height <= 0)
        return 1e9f;
    // To the unit box: y upward from the symbol's lowest point, or from its top when inverted.
    Vec2 q { (p.x - centre.x) / height, (centre.y - p.y) / height };
    if (pip == Pip::Inverted)
        q = { -q.x, -q.y };
    return unitSuitDistance(suit, { q.x, q.y + 0.5f }) * height;
}

} // namespace punto
