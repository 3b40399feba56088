// The welcome gift read from its content file: a broken file stops the service at start.
#include "server/account/accounts/WelcomeGift.h"

#include <gtest/gtest.h>

#include <string>

namespace punto::account {
namespace {

// Builds a gift from a content set that holds only the given text as welcome.json, in memory. The
// test first reads a good file, then feeds in broken variants and expects each to be refused with
// an exception.
WelcomeGift giftOf(const std::string& text)
{
    return WelcomeGift::fromContent(Content({{"welcome.json", text}}));
}

// A bare member without braces or commas, so each text below adds its own around it.
const std::string Mail = R"("mail": {"type": "t", "subject": "s", "body": "b", "korType": "kt", "korSubject": "ks", "korBody": "kb"})";

TEST(WelcomeGiftTest, readsTheFileAndRefusesAnyOtherShape)
{
    WelcomeGift gift = giftOf(R"({"startingChips": 500, )" + Mail
                              + R"(, "storageItems": [{"itemName": "Chest", "depositBonus": "0", "price": "20000", "validDays": 7},
                                                      {"itemName": "Box", "depositBonus": "5", "price": 300, "validDays": 1}]})");
    EXPECT_EQ(gift.startingChips, 500);
    EXPECT_EQ(gift.mail.korBody, "kb");
    ASSERT_EQ(gift.storageItems.size(), 2u);
    // A price may be written as a string or as a number: "20000" and 300 both arrive as integers.
    EXPECT_EQ(gift.storageItems[0].price, 20000);
    // Days become hours: 7 days are 168.
    EXPECT_EQ(gift.storageItems[0].validFor, std::chrono::hours(24 * 7));
    EXPECT_EQ(gift.storageItems[1].price, 300);

    const std::string item = R"({"itemName": "Chest", "depositBonus": "0", "price": "20000", "validDays": 7})";
    // Starting chips, unlike prices, may not be strings, and a price or validity of zero is
    // refused. The last text puts a good item before a bad one, so one bad entry refuses the whole
    // file. Errors thrown by the JSON library are not runtime_errors, so "not json" passes only if
    // the reader turns them into one.
    for (const std::string& broken : {
             std::string("[]"),
             std::string("not json"),
             R"({)" + Mail + "}",                                       // no starting chips
             R"({"startingChips": -1, )" + Mail + "}",
             R"({"startingChips": "100", )" + Mail + "}",
             std::string(R"({"startingChips": 100, "mail": {"type": "t"}})"),
             R"({"startingChips": 100, )" + Mail + R"(, "storageItems": {}})",
             R"({"startingChips": 100, )" + Mail + R"(, "storageItems": [{"itemName": "C", "depositBonus": "0", "price": "abc", "validDays": 7}]})",
             R"({"startingChips": 100, )" + Mail + R"(, "storageItems": [{"itemName": "C", "depositBonus": "0", "price": "0", "validDays": 7}]})",
             R"({"startingChips": 100, )" + Mail + R"(, "storageItems": [{"itemName": "C", "depositBonus": "0", "price": "10", "validDays": 0}]})",
             R"({"startingChips": 100, )" + Mail + R"(, "storageItems": [)" + item + R"(, 5]})",
         })
        EXPECT_THROW(giftOf(broken), std::runtime_error) << broken;
}

} // namespace
} // namespace punto::account
