#pragma once

#include "client/foundation/framework/DialogBase.h"
#include "client/net/records/HistoryData.h"
#include "engine/core/Event.h"
#include "engine/platform/Sprite.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <optional>

namespace engine {
class Image;
class Node;
}

namespace punto {

// The history: two tabs over two lists, the hands the user has played (shown first) and the
// user's deposit and withdrawal requests. The history is asked for once per opening; choosing
// a tab rebuilds its list from that answer.
class HistoryDialog : public DialogBase {
public:
    engine::Ref<engine::Image> historyTab;
    engine::Ref<engine::Image> transactionTab;
    engine::Ref<engine::Node> historyPanel;
    engine::Ref<engine::Node> transactionPanel;
    // The pictures of the chosen tab and of the other.
    std::optional<engine::Sprite> selecteSprite;
    std::optional<engine::Sprite> unselecteSprite;
    // The lists' parents and their row templates (rows with the direct child texts "SNO",
    // "ItemName", "Price", "TimeLeft" and "Last").
    engine::Ref<engine::Node> containerHistory;
    engine::Template itemTemplateHistory;
    engine::Ref<engine::Node> containerTransaction;
    engine::Template itemTemplateTransaction;

    // The answer, once it has come.
    std::optional<HistoryData> historyData;
    // Which list shows, and so which one the answer fills: the played hands at first.
    bool isHistory = true;

    void OnHistoryEvent(const HistoryData& data);
    // The two tab buttons.
    void history();
    void transcation();

    void onStart() override;
    void onDestroy() override;

private:
    void showTab(bool hands);
    void fillPlayedHands();
    void fillTransactions();
    engine::Node* newRow(engine::Node& container, const engine::Template& rowTemplate);

    engine::Subscription historyAnswer_;
};

} // namespace punto
