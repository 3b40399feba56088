/*
 * Asks the service once for the user's history, keeps the answer and builds the rows of whichever
 * tab is showing. The answer and the tab clicks may come in either order: isHistory remembers the
 * tab, historyData the answer, and the fill methods do nothing until the answer is there. Each
 * fill clears its list and rebuilds it from the kept answer, without a new request.
 */
#include "client/screens/money/HistoryDialog.h"

#include "client/foundation/Util.h"
#include "client/net/RpcController.h"
#include "client/screens/money/HistoryRows.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

#include <spdlog/spdlog.h>

namespace punto {

void HistoryDialog::onStart()
{
    // The subscription is made before the request goes out, so that no answer can arrive unheard.
    historyAnswer_ = engine::Subscription(RpcController::OnHistoryEventer,
        [this](const HistoryData& data) { OnHistoryEvent(data); });
    if (auto* rpc = RpcController::Instance.get())
        rpc->getHistoryList();
    else
        spdlog::error("HistoryDialog: no web RPC channel to ask for the history");
}

void HistoryDialog::onDestroy()
{
    historyAnswer_.reset();
}

void HistoryDialog::OnHistoryEvent(const HistoryData& data)
{
    // The answer is copied because later tab clicks rebuild their lists from it, long after this
    // call has returned.
    historyData = data;
    if (isHistory)
        fillPlayedHands();
    else
        fillTransactions();
}

void HistoryDialog::history()
{
    if (isClosing())
        return;
    // The tab is switched before the fill, so the panel changes even while there is no answer yet;
    // the rows then follow from OnHistoryEvent.
    showTab(true);
    fillPlayedHands();
}

void HistoryDialog::transcation()
{
    if (isClosing())
        return;
    showTab(false);
    fillTransactions();
}

void HistoryDialog::showTab(bool hands)
{
    // The answer fills the list that shows, even when the tab changed while it was on its way.
    isHistory = hands;
    if (historyPanel)
        historyPanel->setActive(hands);
    if (transactionPanel)
        transactionPanel->setActive(!hands);
    if (historyTab)
        historyTab->setSprite(hands ? selecteSprite : unselecteSprite);
    if (transactionTab)
        transactionTab->setSprite(hands ? unselecteSprite : selecteSprite);
}

// Makes one row under the container, or logs and returns null. The row is switched on and set to
// scale one whatever state the template is in.
engine::Node* HistoryDialog::newRow(engine::Node& container, const engine::Template& rowTemplate)
{
    engine::Node* row = engine::instantiate(rowTemplate, container);
    if (!row) {
        spdlog::error("HistoryDialog: the row template made nothing");
        return nullptr;
    }
    row->setActive(true);
    row->setLocalScale(engine::Vec3::one());
    return row;
}

void HistoryDialog::fillPlayedHands()
{
    if (!historyData)
        return;
    if (!containerHistory) {
        spdlog::error("HistoryDialog: the played hands have no list to go in");
        return;
    }
    // Old rows go before the new list is looked at: choosing a tab twice does not double its rows,
    // and an answer without this list leaves it empty.
    Util::Clear(containerHistory.get());
    if (!historyData->GHList)
        return;
    for (const GameHistoryData& hand : *historyData->GHList) {
        engine::Node* row = newRow(*containerHistory, itemTemplateHistory);
        // The other rows would come from the same template, so the fill stops at the first failure
        // instead of logging once for each entry.
        if (!row)
            return;
        HistoryRows::fillPlayedHand(*row, hand);
    }
}

void HistoryDialog::fillTransactions()
{
    if (!historyData)
        return;
    if (!containerTransaction) {
        spdlog::error("HistoryDialog: the requests have no list to go in");
        return;
    }
    Util::Clear(containerTransaction.get());
    if (!historyData->TransList)
        return;
    // The language is read once per fill, so all rows of one fill agree.
    const bool korean = engine::Localization::instance().language() == engine::Localization::Korean;
    const std::vector<TransactionData>& requests = *historyData->TransList;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        engine::Node* row = newRow(*containerTransaction, itemTemplateTransaction);
        if (!row)
            return;
        HistoryRows::fillTransaction(*row, i, requests[i], korean);
    }
}

} // namespace punto
