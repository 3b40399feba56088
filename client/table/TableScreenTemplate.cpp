#include "client/table/TableScreenTemplate.h"

#include "client/layout/RoadLayouts.h"
#include "client/layout/TableLayout.h"
#include "client/layout/TableSocialLayouts.h"
#include "client/table/TableView.h"

namespace punto {

std::unique_ptr<engine::Node> tableScreen()
{
    auto root = std::make_unique<engine::Node>("TableView");
    layout::TableLayoutRefs refs = layout::buildTable(*root);
    // The roads slide in under the card panels; the social corner goes over everything.
    layout::RoadLayoutRefs roads = layout::buildRoads(*root);
    layout::TableSocialLayoutRefs social = layout::buildTableSocial(*root);
    auto& view = root->addComponent<TableView>();
    view.scene = std::move(refs);
    view.attachRoads(roads);
    view.attachSocial(social);
    return root;
}

} // namespace punto
