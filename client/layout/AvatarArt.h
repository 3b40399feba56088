#pragma once

#include "engine/platform/Picture.h"

#include <string>
#include <string_view>

namespace engine {
class Resources;
}

namespace punto {

// The players' pictures, generated in code: round portraits registered as "Avatar/1" to
// "Avatar/<AvatarCount>", one for every avatar name the account service accepts, and
// "Avatar/0", the silhouette a free seat shows. Each portrait has a background colour of its
// own and a simple face (skin, hair, one accessory), so that the players round one table are
// told apart at a glance; outside the disc the picture is transparent.
//
// The account service keeps its list of avatar names in assets/avatars/avatars.json; a
// picture file of the same path in the assets folder takes the place of a generated one.
struct AvatarArt {
    static constexpr std::string_view Folder = "Avatar";
    static constexpr std::string_view EmptySeat = "Avatar/0";
    // The avatar names are "1" to "12".
    static constexpr int AvatarCount = 12;
    // Pictures are square; the seat shows them about half this size, the profile larger.
    static constexpr int PictureSize = 192;

    // "Avatar/" and the number in decimal.
    static std::string pathOf(int number);
    // Registers the empty seat and every avatar (once per resources object; later calls do
    // nothing). Each picture is drawn when it is first asked for.
    static void registerWith(engine::Resources& resources);

    // The portrait of an avatar number from 1 to AvatarCount; any other number gives the
    // empty seat.
    static engine::PicturePtr portrait(int number);
    static engine::PicturePtr emptySeat();
};

} // namespace punto
