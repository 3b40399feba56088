#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string_view>

namespace engine {
class Button;
class Text;
}

namespace punto::layout {

// The layouts of the chip shop and of the storage. Each builder puts its parts under the given
// root and answers the parts the behaviour needs; the templates attach the behaviour last.

struct ShopLayoutRefs {
    // The parent of the package cards: a grid of three columns that scrolls up and down.
    engine::Ref<engine::Node> container;
    engine::Ref<engine::Button> closeButton;
};

struct StorageLayoutRefs {
    // The parent of the rows: a column that scrolls up and down.
    engine::Ref<engine::Node> container;
    // Shown over the list while it holds no row.
    engine::Ref<engine::Node> emptyView;
    engine::Ref<engine::Button> closeButton;
};

// The three looks of a package card.
enum class ShopTier { Silver, Gold, Platinum };

// The dialog's panel on the root itself: the title, the grid of cards, a note that chips are
// play money, and the corner close button.
ShopLayoutRefs buildShop(engine::Node& root);
// One package card in the tier's look. Its direct child "ItemName" holds the tier's name (its
// first text); its direct child "Image", the chips picture, has the chip amount as child 0,
// the price as child 1 and the card's button "Buy" as child 2, so that the card is the
// button's grandparent.
std::unique_ptr<engine::Node> shopRow(ShopTier tier);
// The picture on a card's root: tells the three looks apart.
std::string_view shopCardPicture(ShopTier tier);

// The dialog's panel on the root itself: the title, the column heads, the list of rows, the
// empty notice and the corner close button.
StorageLayoutRefs buildStorage(engine::Node& root);
// One stored item: the direct children "SNO", "ItemName", "Price" and "TimeLeft" (texts) and
// "Receive", which holds the row's button "Button" (a gold pill with its text "Label"), so that
// the row is the button's grandparent.
std::unique_ptr<engine::Node> storageRow();
// The picture the row's button shows once its item was received and can be removed.
inline constexpr std::string_view StorageDeletePicture = "Shop/DeleteButton";
// Registers the pictures of the shop and the storage (once per resources object).
void registerShopArt();

} // namespace punto::layout
