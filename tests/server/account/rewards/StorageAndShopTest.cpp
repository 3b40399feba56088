// The storage (items received once, removed once received) and the shop's offers.
#include "server/account/core/MessageIds.h"
#include "server/account/rewards/PlayerStorage.h"
#include "tests/server/account/rewards/RewardsTestBed.h"

#include <gtest/gtest.h>

#include <string>

namespace punto::account {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Tests the storage RPCs, the wording of the time left and the shop list. Stored items are
// inserted directly into the database by store, then listed, received or removed through the
// router as a player would do it. Receiving pays the item's price into the player's balance once
// and keeps the item listed; only then can it be removed. Expiry is measured against the bed's
// clock, so a test can let an item run out by advancing it.
class StorageTest : public testing::RewardsTestBed {
protected:
    // Returns the new row's id as text, the form in which the RPCs take a StorageId. A negative
    // `lasts` makes an item that has expired from the start.
    std::string store(const std::string& user, const std::string& name, std::int64_t price, Clock::TimePoint::duration lasts)
    {
        return bed.database->transaction([&](SqlSession& session) {
            session
                .prepare("INSERT INTO storage_items (user_id, item_name, deposit_bonus, price, expires_at, created_at)"
                         " VALUES (?, ?, '0', ?, ?, ?)")
                .bind(1, user).bind(2, name).bind(3, price)
                .bind(4, isoTime(bed.clock.now() + lasts)).bind(5, isoTime(bed.clock.now()))
                .run();
            // Read in the same transaction as the insert, so the highest id is that of the row
            // just added.
            SqlStatement& newest = session.prepare("SELECT MAX(storage_id) FROM storage_items");
            newest.step();
            return std::to_string(newest.integer(0));
        });
    }
    json list(const std::string& user = "u1")
    {
        json answer = bed.call("getstoragelist", user, {{"UserId", user}});
        expectAnswer(answer, true, message::StorageListed);
        return answer["Data"];
    }
    // Serves both receiving and removing, since the two RPCs take the same body and differ only in
    // name.
    json change(const char* rpc, const std::string& storageId, const std::string& user = "u1")
    {
        return bed.call(rpc, user, {{"UserId", user}, {"StorageId", storageId}});
    }
};

TEST_F(StorageTest, listsHisItemsOldestFirstWithTheTimeLeft)
{
    // One second short of seven days, to show that the time left is rounded down to "6 days".
    std::string chest = store("u1", "Welcome chest", 20000, 24h * 7 - 1s);
    store("u2", "Not yours", 5, 24h);
    store("u1", "Bonus", 1500, 5h + 30min);
    store("u1", "Old", 10, -1s);

    json items = list();
    // The expired item is still listed, and the other player's is not. The clock has not moved, so
    // all the items carry the same creation time and their order is that of insertion.
    ASSERT_EQ(items.size(), 3u) << items.dump();
    EXPECT_EQ(items[0], (json {{"SNo", "1"}, {"StorageId", chest}, {"ItemName", "Welcome chest"}, {"DepositBonus", "0"},
                               {"Price", "20000"}, {"TimeLeft", "6 days"}, {"IsRecieved", false}}));
    EXPECT_EQ(items[1]["SNo"], "2");
    EXPECT_EQ(items[1]["TimeLeft"], "5 hours");
    EXPECT_EQ(items[2]["TimeLeft"], "expired");
}

TEST_F(StorageTest, anItemIsReceivedOnceAndRemovedOnlyOnceReceived)
{
    std::string chest = store("u1", "Welcome chest", 20000, 24h);
    std::string kept = store("u1", "Bonus", 1500, 24h);

    expectAnswer(change("removestorage", chest), false, message::StorageNotReceived);
    expectAnswer(change("recievestorage", chest), true, message::StorageReceived);
    EXPECT_EQ(balance("u1"), StartingChips + 20000);
    expectAnswer(change("recievestorage", chest), false, message::StorageAlreadyReceived);
    EXPECT_EQ(balance("u1"), StartingChips + 20000);
    // A received item stays in the list, marked as such, until its owner removes it.
    EXPECT_EQ(list()[0]["IsRecieved"], true);

    expectAnswer(change("removestorage", chest), true, message::StorageRemoved);
    expectAnswer(change("removestorage", chest), false, message::NoSuchItem);
    // After removal the answer changes from "already received" to "no such item", because the row
    // is no longer there to be found.
    expectAnswer(change("recievestorage", chest), false, message::NoSuchItem);
    json items = list();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["StorageId"], kept);
    // SNo is the place in the current list and not a stored number: the second item moves up to
    // "1", while its StorageId stays the same.
    EXPECT_EQ(items[0]["SNo"], "1");
}

TEST_F(StorageTest, anItemThatIsNotHisOrHasExpiredIsNotThere)
{
    std::string theirs = store("u2", "Theirs", 900, 24h);
    std::string expiring = store("u1", "Expiring", 900, 1h);
    // Now equals the expiry time exactly. With no time left the item already counts as expired, in
    // line with "expired" for 0s below.
    bed.clock.advance(1h);
    // Another player's item, an expired one, an unused id and texts that are not ids all get the
    // same answer, so a caller cannot tell which case he hit.
    for (const std::string& id : {theirs, expiring, std::string("424242"), std::string("x"), std::string("")}) {
        SCOPED_TRACE("StorageId \"" + id + "\"");
        expectAnswer(change("recievestorage", id), false, message::NoSuchItem);
    }
    expectAnswer(change("removestorage", theirs), false, message::NoSuchItem);
    EXPECT_EQ(balance("u1"), StartingChips);
    EXPECT_EQ(balance("u2"), StartingChips);
    EXPECT_EQ(list("u2")[0]["IsRecieved"], false);
}

TEST_F(StorageTest, everyRpcActsOnlyForTheSignedInPlayer)
{
    std::string chest = store("u1", "Welcome chest", 20000, 24h);
    for (const char* rpc : {"getstoragelist", "recievestorage", "removestorage", "getshoplist"}) {
        SCOPED_TRACE(rpc);
        json body {{"UserId", "u1"}};
        // Matches recievestorage and removestorage, the two that act on one item; getstoragelist
        // and getshoplist end differently and are sent without an id.
        if (std::string(rpc).ends_with("storage"))
            body["StorageId"] = chest;
        expectAnswer(bed.call(rpc, "", body), false, message::NotSignedIn);
        expectAnswer(bed.call(rpc, "u2", body), false, message::UserMismatch);
    }
    EXPECT_EQ(balance("u1"), StartingChips);
}

TEST(TimeLeft, countsWholeDaysThenHoursThenMinutes)
{
    using namespace std::chrono;
    // The largest whole unit is shown, rounded down: 23h 59min gives "23 hours" and 48h less a
    // second gives "1 day". The exception is under a minute, where 1s shows as "1 minute" so that
    // a live item never reads as zero.
    const std::pair<Clock::TimePoint::duration, const char*> cases[] {
        {-1s, "expired"},           {0s, "expired"},         {1s, "1 minute"},     {59min, "59 minutes"},
        {1h, "1 hour"},             {23h + 59min, "23 hours"}, {24h, "1 day"},     {48h - 1s, "1 day"},
        {24h * 6 + 23h, "6 days"},
    };
    for (const auto& [left, shown] : cases)
        EXPECT_EQ(timeLeftText(left), shown) << duration_cast<seconds>(left).count() << " s";
}

// Adds nothing to the bed; TEST_F takes the suite's name from the fixture class.
class ShopTest : public testing::RewardsTestBed { };

TEST_F(ShopTest, theOffersComeInTheirOrderWithTheCostInDollarsAndAbsolutePictures)
{
    json answer = bed.call("getshoplist", "u1", {{"UserId", "u1"}});
    expectAnswer(answer, true, message::ShopListed);
    const json& offers = answer["Data"];
    json shop = bed.content.json("shop.json");
    // Has to stop the test on a mismatch, because indexing a const json array past its end is
    // undefined.
    ASSERT_EQ(offers.size(), shop.size());
    for (std::size_t i = 0; i < shop.size(); ++i)
        EXPECT_EQ(offers[i]["TypeId"], shop[i]["typeId"]);
    // Cost is a JSON number, but Coin is a string of digits.
    EXPECT_EQ(offers[0], (json {{"TypeId", "chips-s1"}, {"Type", "Chips"}, {"SubType", "Silver"},
                                {"PicUrl", "http://127.0.0.1:1/pictures/shop-silver.png"},
                                {"Description", "50,000 play chips to get you started."}, {"Cost", 4.99},
                                {"Coin", "50000"}}));
    // As the client reads the text: 4.99, not 4.9900000000000002.
    EXPECT_NE(answer.dump().find("\"Cost\":4.99,"), std::string::npos);
}

} // namespace
} // namespace punto::account
