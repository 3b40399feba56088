#pragma once

#include "client/layout/RoadLayouts.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdio>
#include <string>

namespace punto::drawn_roads {

// What the roads show, read back from the scene: one entry per mark as
// "cell:shape:colour:number:pairs", in cell order, so that two scenes can be compared mark by
// mark and a difference names its cell.

inline std::string colourText(engine::Color c)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", static_cast<unsigned>(c.r * 255 + 0.5f), static_cast<unsigned>(c.g * 255 + 0.5f),
        static_cast<unsigned>(c.b * 255 + 0.5f), static_cast<unsigned>(c.a * 255 + 0.5f));
    return text;
}

inline bool shown(const engine::Node& mark, std::size_t element)
{
    const engine::Node* node = mark.child(element);
    return node && node->activeSelf();
}

inline std::string imageText(const engine::Node* node)
{
    const auto* image = node ? node->getComponent<engine::Image>() : nullptr;
    return image ? image->spriteName() + ":" + colourText(image->color()) : "-";
}

inline std::string textOf(const engine::Node* node)
{
    const auto* text = node ? node->getComponent<engine::Text>() : nullptr;
    return text ? text->text() : "-";
}

enum class Road { BigRoad, TopStrip, Derived };

// The cells of a grid container that hold a mark (a cell with inner elements).
inline std::string marksOf(const engine::Node& container, Road road)
{
    std::string out;
    for (std::size_t cell = 0; cell < container.childCount(); ++cell) {
        const engine::Node& mark = *container.child(cell);
        if (mark.childCount() == 0)
            continue;
        out += std::to_string(cell) + ":" + imageText(mark.child(0));
        if (road == Road::BigRoad)
            out += ":" + textOf(mark.child(1)) + ":" + (shown(mark, 2) ? "pp" : "") + (shown(mark, 3) ? "bp" : "");
        if (road == Road::TopStrip)
            out += std::string(":") + (shown(mark, 1) ? "pp" : "") + (shown(mark, 2) ? "bp" : "");
        out += ' ';
    }
    return out;
}

// The bead plate's filled slots, round 1 first.
inline std::string beadsOf(const engine::Node& container)
{
    std::string out;
    for (std::size_t slot = 0; slot < container.childCount(); ++slot) {
        const engine::Node* bead = container.child(slot)->child(0);
        if (!bead)
            continue;
        out += std::to_string(slot + 1) + ":" + imageText(bead) + ":" + textOf(bead->child(2)) + ":" + (shown(*bead, 1) ? "pp" : "")
            + (shown(*bead, 0) ? "bp" : "") + ' ';
    }
    return out;
}

inline std::string textOf(const engine::Ref<engine::Text>& text) { return text ? text->text() : "-"; }

// Every road, the counters, the ratios and the next-win indicators of one scene.
inline std::string everything(const layout::RoadLayoutRefs& refs)
{
    std::string out = "beads " + beadsOf(*refs.beadContainer);
    out += "\nbig " + marksOf(*refs.bigRoadContainer, Road::BigRoad);
    out += "\ntop " + marksOf(*refs.containerBleatTop, Road::TopStrip);
    out += "\neye " + marksOf(*refs.bigEye.container, Road::Derived);
    out += "\nsmall " + marksOf(*refs.smallRoad.container, Road::Derived);
    out += "\npig " + marksOf(*refs.cockroachPig.container, Road::Derived);
    out += "\ncounts";
    for (const auto* text : { &refs.pCount, &refs.ppCount, &refs.tCount, &refs.bCount, &refs.bpCount })
        out += " " + textOf(*text);
    out += "\nratios";
    for (const auto* text : { &refs.playerValue, &refs.playerPairValue, &refs.tieValue, &refs.bankerValue, &refs.bankerPairValue })
        out += " " + textOf(*text);
    return out;
}

// "0B 1T 6P": the marks by the side or colour their tint stands for (B Banker or blue, R red,
// P Player, T Tie, _ transparent), for the placement cases.
inline char letterOf(engine::Color c, Road road)
{
    auto is = [&](int r, int g, int b) { return static_cast<int>(c.r * 255 + 0.5f) == r && static_cast<int>(c.g * 255 + 0.5f) == g
                                             && static_cast<int>(c.b * 255 + 0.5f) == b && c.a > 0.99f; };
    if (c.a < 0.01f)
        return '_';
    if (is(224, 23, 0))
        return road == Road::Derived ? 'R' : 'B';
    if (is(0, 66, 255))
        return road == Road::Derived ? 'B' : 'P';
    if (is(1, 180, 0))
        return 'T';
    return '?';
}

inline std::string lettersOf(const engine::Node& container, Road road)
{
    std::string out;
    for (std::size_t cell = 0; cell < container.childCount(); ++cell) {
        const engine::Node& mark = *container.child(cell);
        const auto* image = mark.childCount() > 0 ? mark.child(0)->getComponent<engine::Image>() : nullptr;
        if (!image)
            continue;
        if (!out.empty())
            out += ' ';
        out += std::to_string(cell) + letterOf(image->color(), road);
    }
    return out;
}

} // namespace punto::drawn_roads
