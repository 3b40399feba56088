#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Picture.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace punto {

// The playing cards of the table, generated in code: a face for every card code the table
// deals and one back, registered as "Cards/<code>" and "Cards/back". A code is the rank
// letter then the suit letter ("AS", "TH", "KD"); the client otherwise treats it as an opaque
// name, so the alphabet lives here, where the pictures are drawn.
//
// Faces carry the rank and suit in two opposite corners, pips in the classic arrangement for
// the ace to ten, and a framed letter for the court cards; every shape is a signed distance,
// so edges stay smooth. The suits are drawn as shapes, not taken from a font.
struct CardArt {
    static constexpr std::string_view Folder = "Cards";
    static constexpr std::string_view Back = "Cards/back";

    // One picture pixel a canvas unit: big enough that a card reads at the table, where a
    // hand's three cards sit side by side.
    static constexpr engine::Vec2 CardSize { 180, 252 };

    static constexpr std::string_view RankLetters = "A23456789TJQK";
    static constexpr std::string_view SuitLetters = "SHDC";
    static constexpr int FaceCount = static_cast<int>(RankLetters.size() * SuitLetters.size());

    enum class Suit { Spades, Hearts, Diamonds, Clubs }; // in the order of SuitLetters
    enum class Pip { Upright, Inverted };

    // Every face code, suit by suit, ace to king.
    static std::vector<std::string> faceCodes();
    // "Cards/" and the code.
    static std::string pathFor(std::string_view code);

    // Registers the faces and the back (once per resources object; later calls do nothing).
    // Each picture is drawn when it is first asked for.
    static void registerWith(engine::Resources& resources);

    // The face of a code, or null (and an error logged) when the code is none of faceCodes().
    static engine::PicturePtr face(std::string_view code);
    static engine::PicturePtr back();

    // Signed distance, in pixels, to a suit symbol `height` pixels tall centred on `centre`;
    // an inverted pip is turned half a turn, as on the lower half of a card.
    static float suitDistance(Suit suit, engine::Vec2 p, engine::Vec2 centre, float height, Pip pip = Pip::Upright);
    static bool isRed(Suit suit) { return suit == Suit::Hearts || suit == Suit::Diamonds; }
};

} // namespace punto
