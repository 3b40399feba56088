// The chip shop end to end: opened from the lobby's bar, it shows one card per offer of the real
// account service, in the look of the offer's tier, and its buttons buy nothing.
#include "tests/client/screens/shop/ShopStack.h"

#include "engine/ui/ScrollList.h"

namespace punto::shop_test {

using ShopDialogLiveTest = ShopStack;

TEST_F(ShopDialogLiveTest, theCardsAreTheServiceOffersInTheirTierLookWithAmountAndDollarPrice)
{
    signedInPlayer("shop_ann");
    // Two offers the content file does not have: a tier the client does not know, and a whole
    // dollar price.
    addOffer("chips-d1", "Diamond", 1000, "5000000");
    addOffer("chips-s9", "Silver", 1000, "90000");
    ShopDialog* shop = openShop(8);
    ASSERT_NE(shop, nullptr);

    const struct {
        const char* subType;
        ShopTier look;
        const char* coin;
        const char* price;
    } expected[] = {
        { "Silver", ShopTier::Silver, "50000", "$4.99" },
        { "Silver", ShopTier::Silver, "120000", "$9.99" },
        { "Gold", ShopTier::Gold, "260000", "$19.99" },
        { "Gold", ShopTier::Gold, "700000", "$49.99" },
        { "Platinum", ShopTier::Platinum, "1500000", "$99.99" },
        { "Platinum", ShopTier::Platinum, "3200000", "$199.99" },
        { "Diamond", ShopTier::Silver, "5000000", "$10" },
        { "Silver", ShopTier::Silver, "90000", "$10" },
    };
    auto cards = shop->rows();
    ASSERT_EQ(cards.size(), std::size(expected));
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        Node& card = *cards[i];
        EXPECT_EQ(card.getComponent<engine::Image>()->spriteName(), layout::shopCardPicture(expected[i].look));
        EXPECT_EQ(textAt(card, "ItemName"), expected[i].subType);
        Node* image = Util::findChildObject(&card, "Image");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(textOf(image->child(0)), expected[i].coin);
        EXPECT_EQ(textOf(image->child(1)), expected[i].price);
        EXPECT_TRUE(card.activeSelf());
        EXPECT_EQ(card.localScale(), engine::Vec3::one());
    }
    EXPECT_LT(cards[3]->worldPosition().y, cards[0]->worldPosition().y) << "three cards a line, the fourth below the first";
    EXPECT_GT(cards[1]->worldPosition().x, cards[0]->worldPosition().x);
}

TEST_F(ShopDialogLiveTest, aCardButtonOnlyLogsItsCardAndBuysNothing)
{
    const std::string userId = signedInPlayer("shop_ben");
    ShopDialog* shop = openShop(6);
    ASSERT_NE(shop, nullptr);
    const std::int64_t chips = balance(userId);
    const std::size_t sends = capture->startingWith("Send WebRPC:").size();
    spdlog::set_level(spdlog::level::debug);

    for (std::size_t card : { 2u, 0u, 5u }) {
        SCOPED_TRACE(card);
        Node* buy = shop->rows()[card]->findPath("Image/Buy");
        ASSERT_NE(buy, nullptr);
        click(*buy);
        EXPECT_EQ(capture->count("msgClick=" + std::to_string(card)), 1);
    }
    EXPECT_EQ(capture->startingWith("Send WebRPC:").size(), sends) << "a card's button sends nothing";
    EXPECT_EQ(balance(userId), chips);
    EXPECT_EQ(openDialogs<ShopDialog>().size(), 1u);
}

// The shop in both languages, written for a look: its first two lines of cards, then its end
// with the card of a tier the client does not know.
TEST_F(ShopDialogLiveTest, screenshotsInBothLanguages)
{
    signedInPlayer("shop_gus");
    addOffer("chips-d1", "Diamond", 1000, "5000000");
    for (std::string_view language : { engine::Localization::English, engine::Localization::Korean }) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(engine::Localization::instance().setLanguage(language));
        ShopDialog* shop = openShop(7);
        ASSERT_NE(shop, nullptr);
        frames(30);
        screenshot("shop-" + std::string(language) + ".png");
        auto* scroll = shop->container->parent()->getComponent<engine::ScrollList>();
        ASSERT_NE(scroll, nullptr);
        scroll->setVerticalNormalizedPosition(0);
        frames(10);
        EXPECT_GT(shop->rows()[6]->worldPosition().y, -540 + 200) << "the last card is in view";
        screenshot("shop-" + std::string(language) + "-end.png");
        click(shop->closeButton->node());
        lobby->finish();
        frames(10);
    }
}

} // namespace punto::shop_test
