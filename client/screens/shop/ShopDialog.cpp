/*
 * Lists the shop's packages as cards. onStart subscribes to the shop list event and then asks
 * RpcController for the list; the answer reaches OnShopListEvent, which keeps a copy, picks a
 * template by tier and fills a card per package. fillRow also hooks up the card's buttons, and a
 * press climbs back from the button to its card to find the place to log.
 */
#include "client/screens/shop/ShopDialog.h"

#include "client/foundation/Util.h"
#include "client/layout/ListRows.h"
#include "client/net/RpcController.h"
#include "client/screens/shop/ShopTexts.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

namespace punto {

namespace {

// Searches depth first, a node before its children, and stops at the first text. A null node gives
// null, which setText turns into a log line.
engine::Text* firstText(engine::Node* node)
{
    if (!node)
        return nullptr;
    if (auto* text = node->getComponent<engine::Text>())
        return text;
    for (auto& child : node->children())
        if (auto* text = firstText(child.get()))
            return text;
    return nullptr;
}

void setText(engine::Text* text, std::string value, std::string_view where)
{
    if (!text) {
        spdlog::error("ShopDialog: the card has no text for {}", where);
        return;
    }
    text->setText(std::move(value));
}

} // namespace

void ShopDialog::onStart()
{
    // In place before the request, so that an early answer is not lost.
    shopList_ = engine::Subscription(RpcController::OnShopListEventer,
        [this](const std::vector<ShopListModel>& models) { OnShopListEvent(models); });
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        spdlog::error("ShopDialog: no web RPC channel to ask for the packages");
        return;
    }
    rpc->getShopList();
}

void ShopDialog::onDestroy() { shopList_.reset(); }

const engine::Template& ShopDialog::templateOf(const ShopListModel& model) const
{
    // The match is exact: "Gold" gets the gold card, while "gold" or a package without a tier gets
    // the silver one.
    const std::string tier = model.SubType.value_or("");
    if (tier == "Gold")
        return itemPrefGold;
    if (tier == "Platinum")
        return itemPrefPlatinum;
    return itemPrefSilver;
}

void ShopDialog::OnShopListEvent(const std::vector<ShopListModel>& models)
{
    // Kept before the container check, so the list is up to date even when no card can be drawn.
    shopListModels = models;
    if (!container) {
        spdlog::error("ShopDialog: the shop has no place for its cards");
        return;
    }
    // The list is asked for once per opening, but answers are matched by name only: a second
    // answer replaces the cards rather than adding to them.
    Util::Clear(container.get());
    for (const ShopListModel& model : shopListModels) {
        engine::Node* row = engine::instantiate(templateOf(model), *container);
        if (!row) {
            spdlog::error("ShopDialog: the card template of \"{}\" made nothing", model.SubType.value_or(""));
            return;
        }
        row->setActive(true);
        row->setLocalScale(engine::Vec3::one());
        fillRow(*row, model);
    }
}

void ShopDialog::fillRow(engine::Node& row, const ShopListModel& model)
{
    setText(firstText(Util::findChildObject(&row, "ItemName")), model.SubType.value_or(""), "the tier");
    engine::Node* image = Util::findChildObject(&row, "Image");
    // Child 0 is the amount and child 1 the price. Without both, the card is left before its
    // buttons are hooked up.
    if (!image || image->childCount() < 2) {
        spdlog::error("ShopDialog: the card has no picture holding the amount and the price");
        return;
    }
    setText(image->child(0)->getComponent<engine::Text>(), model.Coin.value_or(""), "the amount");
    setText(image->child(1)->getComponent<engine::Text>(), shopPriceText(model.Cost), "the price");
    // Every button of the card reports the card.
    std::vector<engine::Node*> pending { &row };
    // Walks the card with a stack; the order does not matter, since each button gets the same
    // handler.
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        // The handler holds engine references, not bare pointers, so a press after the dialog or
        // the button is gone does nothing.
        if (auto* button = node->getComponent<engine::Button>())
            button->onClick.subscribe([dialog = engine::Ref<ShopDialog>(this), pressed = engine::Ref<engine::Button>(button)] {
                if (dialog && pressed)
                    dialog->buttonClick(*pressed);
            });
        for (auto& child : node->children())
            pending.push_back(child.get());
    }
}

std::vector<engine::Node*> ShopDialog::rows() const
{
    return layout::liveRows(container.get());
}

std::optional<std::size_t> ShopDialog::rowIndex(const engine::Node& row) const
{
    return layout::liveRowIndex(container.get(), row);
}

void ShopDialog::buttonClick(engine::Button& pressed)
{
    if (isClosing())
        return;
    // Counts on the card being the button's grandparent; a node that is not a card has no index
    // and ends in the error.
    engine::Node* parent = pressed.node().parent();
    engine::Node* row = parent ? parent->parent() : nullptr;
    std::optional<std::size_t> index = row ? rowIndex(*row) : std::nullopt;
    if (!index) {
        spdlog::error("ShopDialog: the pressed button is not on a card of the shop");
        return;
    }
    spdlog::debug("msgClick={}", *index);
}

} // namespace punto
