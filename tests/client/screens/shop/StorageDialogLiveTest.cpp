// The storage end to end: opened from the lobby's bar, it lists the items the real account
// service keeps for the user; receiving one credits its chips, removing a received one numbers
// the others afresh, and a refusal leaves the row as it was.
#include "tests/client/screens/shop/ShopStack.h"

namespace punto::shop_test {

using StorageDialogLiveTest = ShopStack;

TEST_F(StorageDialogLiveTest, receivingTheWelcomeChestCreditsItAndDisablesItsButtonLabelledReceived)
{
    const std::string userId = signedInPlayer("store_cat");
    StorageDialog* storage = openStorage(1);
    ASSERT_NE(storage, nullptr);
    Node& row = *storage->rows()[0];
    EXPECT_EQ(textAt(row, "SNO"), "1");
    EXPECT_EQ(textAt(row, "ItemName"), "Welcome chest");
    EXPECT_EQ(textAt(row, "Price"), "20,000.00");
    EXPECT_EQ(textAt(row, "TimeLeft"), "7 days");
    EXPECT_EQ(textAt(row, "Receive"), phrase(PhraseKeys::Receive));
    EXPECT_FALSE(storage->emptyView->activeSelf());
    const std::int64_t before = balance(userId);

    pressAndWait(*storage, row, "recievestorage");
    EXPECT_EQ(balance(userId), before + 20000) << "the service credits the chest";
    EXPECT_EQ(count("SELECT received FROM storage_items WHERE user_id = ?", userId), 1);
    EXPECT_EQ(textAt(row, "Receive"), phrase(PhraseKeys::Received));
    EXPECT_FALSE(buttonOf(row).interactable());
    EXPECT_EQ(textAt(row, "SNO"), "1");
    EXPECT_EQ(textAt(row, "ItemName"), "Welcome chest");
    EXPECT_EQ(textAt(row, "Price"), "20,000.00");
    ASSERT_EQ(storage->rows().size(), 1u);
    EXPECT_EQ(storage->rows()[0], &row) << "a receipt does not rebuild the rows";

    // A disabled button sends nothing, and the next opening offers the item for removal.
    const int claims = sent("recievestorage");
    click(*row.findPath("Receive/Button"));
    EXPECT_EQ(sent("recievestorage"), claims);
    EXPECT_EQ(sent("removestorage"), 0);
    click(storage->closeButton->node());
    lobby->finish();
    frames(10);
    storage = openStorage(1);
    ASSERT_NE(storage, nullptr);
    Node& again = *storage->rows()[0];
    EXPECT_EQ(textAt(again, "Receive"), phrase(PhraseKeys::Remove));
    EXPECT_EQ(firstText(&again)->text(), "1");
    auto* face = again.findPath("Receive/Button")->getComponent<engine::Image>();
    EXPECT_EQ(face->spriteName(), layout::StorageDeletePicture);
    EXPECT_TRUE(buttonOf(again).interactable());
}

TEST_F(StorageDialogLiveTest, removingTheFirstOfThreeReceivedItemsNumbersTheOtherTwoAfresh)
{
    const std::string userId = signedInPlayer("store_dan");
    storeItem(userId, { "Lucky box", 5000, true });
    storeItem(userId, { "Tournament prize", 1234567, true });
    markAllReceived(userId);
    StorageDialog* storage = openStorage(3);
    ASSERT_NE(storage, nullptr);
    const std::string names[] = { "Welcome chest", "Lucky box", "Tournament prize" };
    auto rows = storage->rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(textAt(*rows[i], "SNO"), std::to_string(i + 1));
        EXPECT_EQ(textAt(*rows[i], "ItemName"), names[i]);
        EXPECT_EQ(textAt(*rows[i], "Receive"), phrase(PhraseKeys::Remove));
        EXPECT_EQ(rows[i]->findPath("Receive/Button")->getComponent<engine::Image>()->spriteName(), layout::StorageDeletePicture);
    }
    EXPECT_EQ(textAt(*rows[2], "Price"), "1,234,567.00");
    const std::string firstId = storage->storageModels[0].StorageId.value_or("");
    const std::int64_t chips = balance(userId);

    pressAndWait(*storage, *rows[0], "removestorage");
    EXPECT_EQ(count("SELECT removed FROM storage_items WHERE storage_id = ?", firstId), 1);
    EXPECT_EQ(balance(userId), chips) << "a removal credits nothing";
    ASSERT_TRUE(runUntil([&] { return storage->rows().size() == 2; }));
    ASSERT_EQ(storage->storageModels.size(), 2u);
    frames(10);
    rows = storage->rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(textAt(*rows[i], "SNO"), std::to_string(i + 1));
        EXPECT_EQ(textAt(*rows[i], "ItemName"), names[i + 1]);
        EXPECT_EQ(textAt(*rows[i], "Receive"), phrase(PhraseKeys::Remove));
    }
    EXPECT_LT(rows[1]->worldPosition().y, rows[0]->worldPosition().y);

    // The new first row removes its own item.
    const std::string secondId = storage->storageModels[0].StorageId.value_or("");
    pressAndWait(*storage, *rows[0], "removestorage");
    EXPECT_EQ(count("SELECT removed FROM storage_items WHERE storage_id = ?", secondId), 1);
    ASSERT_TRUE(runUntil([&] { return storage->rows().size() == 1; }));
    EXPECT_EQ(textAt(*storage->rows()[0], "ItemName"), "Tournament prize");
    EXPECT_EQ(textAt(*storage->rows()[0], "SNO"), "1");
}

TEST_F(StorageDialogLiveTest, aRefusedClaimClosesTheLoaderAndLeavesTheRowAsItWas)
{
    const std::string userId = signedInPlayer("store_eve");
    StorageDialog* storage = openStorage(1);
    ASSERT_NE(storage, nullptr);
    // Another device took the chest after this list was loaded: the service refuses.
    markAllReceived(userId);
    const std::int64_t chips = balance(userId);
    Node& row = *storage->rows()[0];
    pressAndWait(*storage, row, "recievestorage");
    EXPECT_EQ(balance(userId), chips);
    EXPECT_EQ(textAt(row, "Receive"), phrase(PhraseKeys::Receive));
    EXPECT_TRUE(buttonOf(row).interactable());
    ASSERT_EQ(storage->rows().size(), 1u);
    EXPECT_EQ(storage->rows()[0], &row);
    EXPECT_EQ(textAt(row, "SNO"), "1");
    EXPECT_TRUE(openDialogs<MessagePopDialog>().empty()) << "a refusal shows no message";
}

// Answers are matched by name only: a second press while the first request is under way would
// have the first answer act on the second row, so it is ignored.
TEST_F(StorageDialogLiveTest, aPressWhileARequestIsUnderWayIsIgnored)
{
    const std::string userId = signedInPlayer("store_hal");
    storeItem(userId, { "Lucky box", 5000, false });
    StorageDialog* storage = openStorage(2);
    ASSERT_NE(storage, nullptr);
    auto rows = storage->rows();
    const int before = sent("recievestorage");
    const std::int64_t chips = balance(userId);
    storage->buttonClick(buttonOf(*rows[0]));
    storage->buttonClick(buttonOf(*rows[1]));
    EXPECT_EQ(storage->index_, 0);
    EXPECT_EQ(storage->buttonPressed.get(), &buttonOf(*rows[0]));
    engine::Ref<StorageDialog> held(storage);
    ASSERT_TRUE(runUntil([&] { return held && !held->buttonPressed && !held->loader; }));
    frames(30);
    EXPECT_EQ(sent("recievestorage"), before + 1);
    EXPECT_EQ(balance(userId), chips + 20000) << "only the chest was received";
    EXPECT_EQ(textAt(*rows[0], "Receive"), phrase(PhraseKeys::Received));
    EXPECT_EQ(textAt(*rows[1], "Receive"), phrase(PhraseKeys::Receive));
    EXPECT_TRUE(buttonOf(*rows[1]).interactable());
    EXPECT_TRUE(openDialogs<LoaderDialog>().empty());
}

TEST_F(StorageDialogLiveTest, anEmptyStorageSaysSo)
{
    const std::string userId = signedInPlayer("store_fay");
    markAllReceived(userId);
    StorageDialog* storage = openStorage(1);
    ASSERT_NE(storage, nullptr);
    pressAndWait(*storage, *storage->rows()[0], "removestorage");
    ASSERT_TRUE(runUntil([&] { return storage->rows().empty(); }));
    EXPECT_TRUE(storage->emptyView->activeSelf());
}

// The storage in both languages, written for a look: an item received in this opening beside
// others to receive or to remove.
TEST_F(StorageDialogLiveTest, screenshotsInBothLanguages)
{
    const std::string userId = signedInPlayer("store_gus");
    storeItem(userId, { "Lucky box", 5000, false });
    storeItem(userId, { "Tournament prize", 1234567, true });
    for (std::string_view language : { engine::Localization::English, engine::Localization::Korean }) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(engine::Localization::instance().setLanguage(language));
        const bool english = language == engine::Localization::English;
        StorageDialog* storage = openStorage(english ? 3 : 2);
        ASSERT_NE(storage, nullptr);
        // The row offered for receipt: the chest in English, the lucky box in Korean.
        pressAndWait(*storage, *storage->rows()[english ? 0 : 1], "recievestorage");
        frames(30);
        screenshot("storage-" + std::string(language) + ".png");
        click(storage->closeButton->node());
        lobby->finish();
        frames(10);
        if (english) {
            // The Korean opening shows the chest offered for removal and the lucky box to receive.
            markAllReceived(userId);
            accounts->context().database.transaction([&](account::SqlSession& session) {
                session.prepare("UPDATE storage_items SET received = 0 WHERE item_name = 'Lucky box'").run();
                session.prepare("UPDATE storage_items SET removed = 1 WHERE item_name = 'Tournament prize'").run();
                return 0;
            });
        }
    }
}

} // namespace punto::shop_test
