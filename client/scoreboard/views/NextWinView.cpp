/*
 * Tints the six indicator images, three for each possible winner, from a set of colours per
 * derived road.
 */
#include "client/scoreboard/views/NextWinView.h"

#include "client/scoreboard/views/MarkTint.h"
#include "engine/ui/Image.h"

namespace punto {

namespace {

void paint(const engine::Ref<engine::Image>& image, MarkColour colour)
{
    // An image the scene lacks is skipped, so the others still get their colours.
    if (image)
        image->setColor(tintOf(colour));
}

} // namespace

void NextWinView::onStart() { Instance = this; }

void NextWinView::onDestroy()
{
    // Clears the entry only while it is this view's own.
    if (Instance.get() == this)
        Instance.reset();
}

void NextWinView::setPColors(const NextWinColours& colours)
{
    paint(pBERR, colours.bigEye);
    paint(pSRR, colours.smallRoad);
    paint(pCPR, colours.cockroachPig);
}

void NextWinView::setBColors(const NextWinColours& colours)
{
    paint(bBERR, colours.bigEye);
    paint(bSRR, colours.smallRoad);
    paint(bCPR, colours.cockroachPig);
}

} // namespace punto
