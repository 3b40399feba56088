#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace punto::account {

// The pictures whose addresses the answers give (the daily rewards and missions, the shop's
// offers), drawn by the service itself as PNG files: "daily-<1..7>.png", "mission-hands.png",
// "shop-silver.png", "shop-gold.png", "shop-platinum.png". Each is a coin of the reward's
// colour, marked with the streak day or the kind, 160 x 160 pixels.
std::optional<std::string> rewardPicture(std::string_view file);

// A PNG file of 8-bit RGBA pixels, rows top to bottom (uncompressed deflate blocks).
std::string encodePng(int width, int height, const std::string& rgba);

} // namespace punto::account
