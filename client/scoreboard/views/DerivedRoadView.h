#pragma once

#include "client/scoreboard/placement/DerivedRoadPlacement.h"
#include "client/scoreboard/views/RoadCellDrawing.h"
#include "client/scoreboard/views/WarnOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <string>
#include <string_view>

namespace punto {

// One derived road (big eye road, small road or cockroach pig), drawn from its placement:
// each mark a copy of the road's template, its element 0 tinted red or blue (an unknown code
// keeps its cell, invisible), blank cells invisible; it scrolls to keep the newest column in
// view. The three roads differ only in the shape of their template and in which placement
// feeds them, so they are the thin classes below this one.
class DerivedRoadView : public engine::Component {
public:
    engine::Ref<engine::Node> container;
    // A mark: inner element 0 is the image that takes the colour.
    engine::Template itemBoxPref;
    // A blank cell: an image with no inner elements.
    engine::Template itemBoxBlankPref;

    void draw(const DerivedRoadPlacement& road);

protected:
    explicit DerivedRoadView(std::string_view roadName) : roadName_(roadName) { }

private:
    void prepare();

    std::string_view roadName_;
    RoadCellDrawing<std::string> drawing_;
    bool prepared_ = false;
    WarnOnce missing_;
};

} // namespace punto
