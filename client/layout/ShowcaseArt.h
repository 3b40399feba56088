#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Picture.h"

#include <string_view>

namespace engine {
class Resources;
}

namespace punto {

// The pictures of the framework's showcase screen: the table felt and two playing cards.
struct ShowcaseArt {
    static constexpr std::string_view Felt = "Showcase/Felt";
    static constexpr std::string_view CardFace = "Showcase/CardFace";
    static constexpr std::string_view CardBack = "Showcase/CardBack";

    // The felt is drawn at half the canvas and stretched: it is all soft gradients.
    static constexpr engine::Vec2 FeltPictureSize { 1170, 540 };
    static constexpr engine::Vec2 CardSize { 230, 322 };

    static void registerWith(engine::Resources& resources);

    static engine::PicturePtr felt(int width, int height);
    // A blank ivory card with a thin gold edge (its rank and suit are texts laid over it).
    static engine::PicturePtr cardFace(int width, int height);
    // Burgundy with a gold lattice inside a white border.
    static engine::PicturePtr cardBack(int width, int height);
};

} // namespace punto
