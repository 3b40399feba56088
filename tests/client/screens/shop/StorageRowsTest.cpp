// The rows the storage builds from a list, without a service: what each child shows for an item
// to receive, a received one, and one whose price is not a number.
#include "client/foundation/PhraseKeys.h"
#include "client/foundation/Util.h"
#include "client/layout/ShopLayouts.h"
#include "client/screens/shop/ShopTemplates.h"
#include "client/screens/shop/StorageDialog.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace punto {
namespace {

// The first text at or under the row's direct child of that name.
std::string textAt(engine::Node& row, std::string_view name)
{
    engine::Node* child = Util::findChildObject(&row, name);
    std::vector<engine::Node*> pending { child };
    while (child && !pending.empty()) {
        // Taking from the front and adding children at the back searches level by level, so the
        // text nearest the named child wins over a deeper one.
        engine::Node* node = pending.front();
        pending.erase(pending.begin());
        if (auto* text = node->getComponent<engine::Text>())
            return text->text();
        for (auto& next : node->children())
            pending.push_back(next.get());
    }
    // Differs from an empty string, so a child without a Text cannot pass for the blank price the
    // Odd parcel row expects.
    return "<none>";
}

// The price is taken as text, which lets a case pass one that does not parse, such as n/a.
StorageModel item(std::string id, std::string name, std::string price, std::string timeLeft, bool received)
{
    StorageModel model;
    model.StorageId = std::move(id);
    model.ItemName = std::move(name);
    model.Price = std::move(price);
    model.TimeLeft = std::move(timeLeft);
    model.IsRecieved = received;
    return model;
}

// Builds the dialog from its template and hands it lists straight through OnStorageReceiveEvent,
// so no request takes part. root owns the node tree and dialog points at a component inside it,
// valid only while root lives.
class StorageRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& phrases = engine::Localization::instance();
        phrases.load(std::filesystem::path(PUNTO_SOURCE_DIR) / "assets" / "localization");
        ASSERT_TRUE(phrases.setLanguage(engine::Localization::English));
        root = storageDialog();
        dialog = root->getComponent<StorageDialog>();
        ASSERT_NE(dialog, nullptr);
    }

    // The localization instance outlives the fixture and the first test ends in Korean; without
    // this reset a later test in the same process would start in that language.
    void TearDown() override { engine::Localization::instance().setLanguage(engine::Localization::English); }

    std::unique_ptr<engine::Node> root;
    StorageDialog* dialog = nullptr;
};

TEST_F(StorageRowsTest, eachRowShowsItsNumberTextsAndTheButtonOfWhatItsItemAllows)
{
    for (std::string_view shown : { engine::Localization::English, engine::Localization::Korean }) {
        SCOPED_TRACE(shown);
        ASSERT_TRUE(engine::Localization::instance().setLanguage(shown));
        auto phrase = [](std::string_view key) { return engine::Localization::instance().text(key); };
        // The ids 7, 9 and 12 differ from the row numbers 1, 2 and 3 expected below, so a row
        // showing its id would fail. On the second pass the list also replaces the rows of the
        // first.
        dialog->OnStorageReceiveEvent({
            item("7", "Welcome chest", "20000", "7 days", false),
            item("9", "Lucky box", "1234.5", "5 hours", true),
            item("12", "Odd parcel", "n/a", "2 days", true),
        });
        auto rows = dialog->rows();
        // Must be fatal: the loop indexes expected by row, and a fourth row would read past its
        // end.
        ASSERT_EQ(rows.size(), 3u);
        const struct {
            const char* sno;
            const char* name;
            const char* price;
            const char* timeLeft;
            std::string_view button;
            bool deletePicture;
        } expected[] = {
            { "1", "Welcome chest", "20,000.00", "7 days", PhraseKeys::Receive, false },
            { "2", "Lucky box", "1,234.50", "5 hours", PhraseKeys::Remove, true },
            // Not a number: the price and the time stay as the template has them.
            { "3", "Odd parcel", "", "", PhraseKeys::Remove, true },
        };
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            engine::Node& row = *rows[i];
            EXPECT_EQ(textAt(row, "SNO"), expected[i].sno);
            EXPECT_EQ(textAt(row, "ItemName"), expected[i].name);
            EXPECT_EQ(textAt(row, "Price"), expected[i].price);
            EXPECT_EQ(textAt(row, "TimeLeft"), expected[i].timeLeft);
            // The table holds phrase keys, looked up here, so one table serves both languages.
            EXPECT_EQ(textAt(row, "Receive"), phrase(expected[i].button));
            auto* face = row.findPath("Receive/Button")->getComponent<engine::Image>();
            // Comparing two booleans checks both directions: the delete picture on a removable row
            // and some other picture on a row to receive.
            EXPECT_EQ(face->spriteName() == layout::StorageDeletePicture, expected[i].deletePicture) << face->spriteName();
        }
        EXPECT_FALSE(dialog->emptyView->activeSelf());
    }
}

TEST_F(StorageRowsTest, aNewListReplacesTheRowsAndAnEmptyOneShowsTheNotice)
{
    // No frame runs between the calls, so the old rows have to be gone from rows() as soon as the
    // event returns: two, then one, then none.
    dialog->OnStorageReceiveEvent({ item("1", "A", "1", "1 day", false), item("2", "B", "2", "1 day", false) });
    ASSERT_EQ(dialog->rows().size(), 2u);
    dialog->OnStorageReceiveEvent({ item("3", "C", "3", "1 day", false) });
    ASSERT_EQ(dialog->rows().size(), 1u);
    EXPECT_EQ(textAt(*dialog->rows()[0], "ItemName"), "C");
    dialog->OnStorageReceiveEvent({});
    EXPECT_TRUE(dialog->rows().empty());
    EXPECT_TRUE(dialog->emptyView->activeSelf());
}

} // namespace
} // namespace punto
