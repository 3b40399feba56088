#pragma once

#include "client/foundation/framework/DialogBase.h"
#include "client/net/records/RpcResponseModel.h"
#include "client/net/records/StorageModel.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Node;
}

namespace punto {

class LoaderDialog;

// The items the account service keeps for the user, one numbered row each. A row's button
// receives its item (the service credits it) and, once the list shows it received, removes it.
// One request is under way at a time, with the loader shown; the answer acts on the row
// pressed.
class StorageDialog : public DialogBase {
public:
    // The parent of the rows.
    engine::Ref<engine::Node> container;
    // Makes one row with the direct children "SNO", "ItemName", "Price", "TimeLeft" and
    // "Receive" (which holds the row's button with its text and picture).
    engine::Template itemPref;
    // The picture of the button of a received item, which removes it.
    std::string deleteSprite;
    // Shown while the list holds no item (may be empty).
    engine::Ref<engine::Node> emptyView;

    // The items last received, in the service's order; row i shows entry i.
    std::vector<StorageModel> storageModels;
    // The loader of the request under way, or none.
    engine::Ref<LoaderDialog> loader;
    // The button of the request under way, or none.
    engine::Ref<engine::Button> buttonPressed;
    // The row of the request under way; -1 when none.
    std::int32_t index_ = -1;

    void OnStorageReceiveEvent(const std::vector<StorageModel>& models);
    // The click of a row's button: receives or removes that row's item.
    void buttonClick(engine::Button& pressed);
    void OnStorageClaimReceiveEvent(const RpcResponseModel& responseData);
    void OnStorageRemoveEvent(const RpcResponseModel& responseData);

    // The rows shown now, in order (rows of an earlier answer on their way out left aside).
    std::vector<engine::Node*> rows() const;

    void onStart() override;
    void onDestroy() override;

private:
    void buildRows();
    void fillRow(engine::Node& row, std::size_t index, const StorageModel& model);
    std::optional<std::size_t> rowIndex(const engine::Node& row) const;
    // Closes the loader and forgets the request: what every answer ends with.
    void endRequest();

    engine::Subscription storageList_;
    engine::Subscription claimAnswer_;
    engine::Subscription removeAnswer_;
};

} // namespace punto
