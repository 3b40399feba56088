// Every picture address the content gives is served, and each is a PNG an image library reads.
#include "server/account/pictures/RewardPictures.h"

#include "server/account/core/Content.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

namespace punto::account {
namespace {

// Checks that the picture addresses in the built-in content lead to real images. This function
// collects them from the login rewards, the missions and the shop offers. The first test cuts each
// address down to its file name, asks rewardPicture for the bytes and has SDL_image decode them;
// the second asks for names that must give nothing.
std::vector<std::string> pictureAddresses()
{
    std::vector<std::string> addresses;
    const Content& content = Content::builtIn();
    nlohmann::json daily = content.json("daily.json");
    for (const char* list : {"loginRewards", "missions"})
        for (const auto& entry : daily[list])
            addresses.push_back(entry["picUrl"]);
    for (const auto& offer : content.json("shop.json"))
        addresses.push_back(offer["picUrl"]);
    return addresses;
}

TEST(RewardPictures, everyAddressOfTheContentIsADecodablePicture)
{
    std::vector<std::string> addresses = pictureAddresses();
    ASSERT_FALSE(addresses.empty());
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        ASSERT_TRUE(address.starts_with("/pictures/"));
        // The prefix "/pictures/" is 10 characters long, so "/pictures/daily-3.png" is looked up
        // as "daily-3.png".
        std::optional<std::string> png = rewardPicture(address.substr(10));
        ASSERT_TRUE(png);
        SDL_RWops* stream = SDL_RWFromConstMem(png->data(), static_cast<int>(png->size()));
        SDL_Surface* surface = IMG_LoadPNG_RW(stream);
        // IMG_LoadPNG_RW leaves the stream open; closing it before the assertion avoids a leak
        // when decoding fails and the test returns early.
        SDL_RWclose(stream);
        ASSERT_NE(surface, nullptr) << IMG_GetError();
        EXPECT_EQ(surface->w, 160);
        EXPECT_EQ(surface->h, 160);
        SDL_FreeSurface(surface);
    }
    std::ofstream(std::string(PUNTO_BINARY_DIR) + "/reward-daily-3.png", std::ios::binary) << *rewardPicture("daily-3.png");
}

TEST(RewardPictures, unknownNamesAreNotPictures)
{
    for (const char* name : {"daily-0.png", "daily-8.png", "daily-1.jpg", "../daily-1.png", "", "shop-bronze.png"})
        EXPECT_FALSE(rewardPicture(name)) << name;
}

} // namespace
} // namespace punto::account
