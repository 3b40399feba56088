/*
 * Lists the items the RPC service stores for the user and sends a claim or a removal for the row
 * whose button is pressed. Starting subscribes to three answer events and then asks for the list;
 * a list answer replaces storageModels and rebuilds the rows. A press records its button and row
 * index, opens a loader and sends the request; the answer then marks the button or drops the
 * entry, and clears that record. Only its position ties a row to its entry, so the list and the
 * rows have to change together.
 */
#include "client/screens/shop/StorageDialog.h"

#include "client/foundation/GroupedNumber.h"
#include "client/foundation/PhraseKeys.h"
#include "client/foundation/Util.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/layout/ListRows.h"
#include "client/net/RpcController.h"
#include "client/screens/shop/ShopTexts.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Resources.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

namespace punto {

namespace {

// The first component of the kind at or under the node, depth first in child order.
template<typename Part>
Part* firstAtOrUnder(engine::Node* node)
{
    // Null gives null, so the result of a failed name lookup can be passed straight in.
    if (!node)
        return nullptr;
    if (auto* part = node->getComponent<Part>())
        return part;
    for (auto& child : node->children())
        if (auto* part = firstAtOrUnder<Part>(child.get()))
            return part;
    return nullptr;
}

// A missing text is logged and returned as false, not treated as fatal: fillRow goes on, so a row
// that lacks one label still gets the others.
bool setChildText(engine::Node& row, std::string_view name, std::string text)
{
    auto* shown = firstAtOrUnder<engine::Text>(Util::findChildObject(&row, name));
    if (!shown) {
        spdlog::error("StorageDialog: the row has no text \"{}\"", name);
        return false;
    }
    shown->setText(std::move(text));
    return true;
}

std::string phrase(std::string_view key) { return engine::Localization::instance().text(key); }

} // namespace

void StorageDialog::onStart()
{
    // The subscriptions come before the request, so its answer finds a handler. Their lambdas hold
    // a bare this, which is why onDestroy resets all three.
    storageList_ = engine::Subscription(RpcController::OnStorageReceiveEventer,
        [this](const std::vector<StorageModel>& models) { OnStorageReceiveEvent(models); });
    claimAnswer_ = engine::Subscription(RpcController::OnStorageClaimReceiveEventer,
        [this](const RpcResponseModel& answer) { OnStorageClaimReceiveEvent(answer); });
    removeAnswer_ = engine::Subscription(RpcController::OnStorageRemoveEventer,
        [this](const RpcResponseModel& answer) { OnStorageRemoveEvent(answer); });
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        spdlog::error("StorageDialog: no web RPC channel to ask for the stored items");
        return;
    }
    rpc->getStorageList();
}

void StorageDialog::onDestroy()
{
    storageList_.reset();
    claimAnswer_.reset();
    removeAnswer_.reset();
    // A loader still open would otherwise wait for an answer nobody handles.
    if (loader && !loader->isClosing())
        loader->OnClose();
    loader = nullptr;
}

void StorageDialog::OnStorageReceiveEvent(const std::vector<StorageModel>& models)
{
    // Copied before the rows are built, because later presses and answers look items up here by
    // row index.
    storageModels = models;
    buildRows();
}

void StorageDialog::buildRows()
{
    if (!container) {
        spdlog::error("StorageDialog: the storage has no place for its rows");
        return;
    }
    Util::Clear(container.get());
    // Set on each rebuild, so removing the last item brings the empty view back.
    if (emptyView)
        emptyView->setActive(storageModels.empty());
    for (std::size_t i = 0; i < storageModels.size(); ++i) {
        engine::Node* row = engine::instantiate(itemPref, *container);
        if (!row) {
            spdlog::error("StorageDialog: the row template made nothing");
            return;
        }
        row->setActive(true);
        row->setLocalScale(engine::Vec3::one());
        fillRow(*row, i, storageModels[i]);
        auto* button = firstAtOrUnder<engine::Button>(Util::findChildObject(row, "Receive"));
        // The row stays even without a button; skipping it would shift the rows after it away from
        // their entries.
        if (!button) {
            spdlog::error("StorageDialog: row {} has no button", i + 1);
            continue;
        }
        // The handler carries the button and not the index i: buttonClick works out the row from
        // where the button sits when it is pressed.
        button->onClick.subscribe([dialog = engine::Ref<StorageDialog>(this), pressed = engine::Ref<engine::Button>(button)] {
            if (dialog && pressed)
                dialog->buttonClick(*pressed);
        });
    }
}

void StorageDialog::fillRow(engine::Node& row, std::size_t index, const StorageModel& model)
{
    // Rows are numbered from 1 for the user while indices start at 0, so entry 0 shows "1".
    setChildText(row, "SNO", std::to_string(index + 1));
    setChildText(row, "ItemName", model.ItemName.value_or(""));
    if (std::optional<std::string> price = GroupedNumber::ofText(model.Price.value_or(""))) {
        setChildText(row, "Price", *price);
        setChildText(row, "TimeLeft", model.TimeLeft.value_or(""));
    } else {
        // The price and the time stay as the template has them; the button still says what it
        // does, since it acts on the item all the same.
        spdlog::error("StorageDialog: the price \"{}\" of item {} is not a number; its row is left unfinished",
            model.Price.value_or(""), model.StorageId.value_or(""));
    }
    // The caption follows the same flag that buttonClick tests: a received item says Remove and is
    // removed, another says Receive and is claimed.
    setChildText(row, "Receive", phrase(model.IsRecieved ? PhraseKeys::Remove : PhraseKeys::Receive));
    if (model.IsRecieved) {
        auto* face = firstAtOrUnder<engine::Image>(Util::findChildObject(&row, "Receive"));
        if (!face) {
            spdlog::error("StorageDialog: row {} has no picture for its remove button", index + 1);
            return;
        }
        face->setSprite(engine::Resources::instance().sprite(deleteSprite), deleteSprite);
    }
}

std::vector<engine::Node*> StorageDialog::rows() const
{
    return layout::liveRows(container.get());
}

// Counts only live rows, since cleared ones can linger under the container. If three old rows are
// still leaving after a removal, the first new row must be 0 and not 3 to match storageModels.
std::optional<std::size_t> StorageDialog::rowIndex(const engine::Node& row) const
{
    return layout::liveRowIndex(container.get(), row);
}

void StorageDialog::buttonClick(engine::Button& pressed)
{
    if (isClosing())
        return;
    // Answers are matched by name only: with two requests under way the first answer would
    // act on the second row. The loader covers the list meanwhile; a press that still comes
    // through waits its turn.
    if (buttonPressed) {
        spdlog::warn("StorageDialog: a request for row {} is under way; the press is ignored", index_ + 1);
        return;
    }
    // The button's node is expected directly under "Receive", which is directly under the row: one
    // step up gives "Receive", two give the row. With another nesting, rowIndex would be handed
    // some other node.
    engine::Node* parent = pressed.node().parent();
    engine::Node* row = parent ? parent->parent() : nullptr;
    std::optional<std::size_t> index = row ? rowIndex(*row) : std::nullopt;
    if (!index || *index >= storageModels.size()) {
        spdlog::error("StorageDialog: the pressed button is not on a row of an item ({} listed)", storageModels.size());
        return;
    }
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        // Nothing would answer, and the loader would never close.
        spdlog::error("StorageDialog: no web RPC channel to change the stored item");
        return;
    }
    // Recorded before the request goes out, because the answer handlers find their row only
    // through these two fields.
    buttonPressed = &pressed;
    index_ = static_cast<std::int32_t>(*index);
    if (loader)
        loader->OnClose();
    loader = nullptr;
    // Without a dialog layer only the loader is lost: the request is still sent, and buttonPressed
    // alone holds back a second press.
    if (auto* dialogs = DialogManager::Instance.get())
        loader = dialogs->getLoaderDialog(activity.get());
    else
        spdlog::error("StorageDialog: no dialog layer for the loader");
    const StorageModel& item = storageModels[*index];
    if (item.IsRecieved)
        rpc->removeStorage(item.StorageId.value_or(""));
    else
        rpc->claimStorage(item.StorageId.value_or(""));
}

void StorageDialog::OnStorageClaimReceiveEvent(const RpcResponseModel& responseData)
{
    // A list that arrived in the meantime has rebuilt the rows, so the pressed button may be gone;
    // then there is nothing to mark.
    if (responseData.Status && buttonPressed) {
        if (auto* label = firstAtOrUnder<engine::Text>(&buttonPressed->node()))
            label->setText(phrase(PhraseKeys::Received));
        // The button's disabled tint shows that it is done until the list is loaded again.
        buttonPressed->setInteractable(false);
    }
    endRequest();
}

void StorageDialog::OnStorageRemoveEvent(const RpcResponseModel& responseData)
{
    // The index is -1 when no request is recorded, and a newer list may be shorter, so both ends
    // are checked before erasing. The rebuild renumbers the rows: of three items, removing index 1
    // turns the third row into number 2.
    if (responseData.Status && index_ >= 0 && static_cast<std::size_t>(index_) < storageModels.size()) {
        storageModels.erase(storageModels.begin() + index_);
        buildRows();
    }
    endRequest();
}

// Runs after a refusal as well as a success, and last, since the handlers still need the button
// and index. Clearing buttonPressed is what lets the next press through.
void StorageDialog::endRequest()
{
    if (loader)
        loader->OnClose();
    loader = nullptr;
    buttonPressed = nullptr;
    index_ = -1;
}

} // namespace punto
