#include "client/table/TableScreenTemplate.h"

#include "client/layout/TableLayout.h"
#include "client/table/TableView.h"

namespace punto {

std::unique_ptr<engine::Node> tableScreen()
{
    auto root = std::make_unique<engine::Node>("TableView");
    layout::TableLayoutRefs refs = layout::buildTable(*root);
    auto& view = root->addComponent<TableView>();
    view.scene = std::move(refs);
    return root;
}

} // namespace punto
