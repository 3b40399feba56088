#pragma once

#include "client/foundation/framework/DialogBase.h"
#include "client/net/records/ShopListModel.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <optional>
#include <vector>

namespace engine {
class Button;
class Node;
}

namespace punto {

// The chip packages on offer, one card each in the look of its tier. The client sells
// nothing: a card's button only writes which card was pressed to the log.
class ShopDialog : public DialogBase {
public:
    // The parent of the cards.
    engine::Ref<engine::Node> container;
    // One card template per tier; a tier the templates do not know is drawn silver.
    engine::Template itemPrefSilver;
    engine::Template itemPrefGold;
    engine::Template itemPrefPlatinum;

    // The packages last received, in the service's order; card i shows entry i.
    std::vector<ShopListModel> shopListModels;

    void OnShopListEvent(const std::vector<ShopListModel>& models);
    // The click of a card's button: logs the card's place among the cards.
    void buttonClick(engine::Button& pressed);

    // The cards shown now, in order (cards of an earlier answer on their way out left aside).
    std::vector<engine::Node*> rows() const;

    void onStart() override;
    void onDestroy() override;

private:
    const engine::Template& templateOf(const ShopListModel& model) const;
    void fillRow(engine::Node& row, const ShopListModel& model);
    std::optional<std::size_t> rowIndex(const engine::Node& row) const;

    engine::Subscription shopList_;
};

} // namespace punto
