/*
 * Builds the node trees of the shop and the storage and gives their builders to DialogManager.
 * Each builder fills a root node from its layout, then adds the dialog and copies the layout's
 * references into it, along with the templates it will make its rows from.
 */
#include "client/screens/shop/ShopTemplates.h"

#include "client/foundation/framework/DialogManager.h"
#include "client/layout/ShopLayouts.h"
#include "client/screens/shop/ShopDialog.h"
#include "client/screens/shop/StorageDialog.h"

namespace punto {

std::unique_ptr<engine::Node> shopDialog()
{
    auto root = std::make_unique<engine::Node>("ShopDialog");
    layout::ShopLayoutRefs refs = layout::buildShop(*root);
    auto& dialog = root->addComponent<ShopDialog>();
    dialog.container = refs.container;
    dialog.closeButton = refs.closeButton;
    // shopRow needs a tier but a template is called without arguments, so a lambda fixes the tier
    // for each look.
    dialog.itemPrefSilver = [] { return layout::shopRow(layout::ShopTier::Silver); };
    dialog.itemPrefGold = [] { return layout::shopRow(layout::ShopTier::Gold); };
    dialog.itemPrefPlatinum = [] { return layout::shopRow(layout::ShopTier::Platinum); };
    return root;
}

std::unique_ptr<engine::Node> storageDialog()
{
    auto root = std::make_unique<engine::Node>("StorageDialog");
    layout::StorageLayoutRefs refs = layout::buildStorage(*root);
    auto& dialog = root->addComponent<StorageDialog>();
    dialog.container = refs.container;
    dialog.emptyView = refs.emptyView;
    dialog.closeButton = refs.closeButton;
    dialog.itemPref = layout::storageRow;
    dialog.deleteSprite = std::string(layout::StorageDeletePicture);
    return root;
}

void setShopTemplates(DialogManager& dialogs)
{
    dialogs.shopDialog = shopDialog;
    dialogs.storageDialog = storageDialog;
}

} // namespace punto
