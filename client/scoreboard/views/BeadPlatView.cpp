/*
 * Draws the bead plate one slot per round and remembers in shown_ what each slot holds, so that a
 * draw rebuilds just the slots whose result changed. A changed slot is emptied, given a new bead
 * from the template and recorded in shown_; a slot whose result went away is emptied and left
 * blank. After the slots, the view scrolls to the newest bead's column.
 */
#include "client/scoreboard/views/BeadPlatView.h"

#include "client/scoreboard/views/RoadCellDrawing.h"
#include "client/scoreboard/views/RoadViewport.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace punto {

namespace {

const char* letterOf(UserType side)
{
    switch (side) {
    case UserType::BANKER:
        return "B";
    case UserType::PLAYER:
        return "P";
    case UserType::TIE:
        return "T";
    case UserType::NONE:
        break;
    }
    return "";
}

void removeChildren(engine::Node& slot)
{
    // Taking the last child each time works because destroyNow shortens the child list at once;
    // the loop would not end if removal were deferred.
    while (slot.childCount() > 0)
        slot.child(slot.childCount() - 1)->destroyNow();
}

} // namespace

void BeadPlatView::onCreate() { Instance = this; }

void BeadPlatView::onDestroy()
{
    // Another view may have registered itself since, and its entry must stay.
    if (Instance.get() == this)
        Instance.reset();
}

void BeadPlatView::draw(const BeadPlatePlacement& plate)
{
    engine::Node* slots = container.get();
    if (!slots || !itemBoxPref) {
        missing_.warn("BeadPlatView: no slot container or bead template; the bead plate is not drawn");
        return;
    }
    const int slotCount = std::min<int>(static_cast<int>(slots->childCount()), BeadPlatePlacement::SlotCount);
    if (slotCount < BeadPlatePlacement::SlotCount)
        missing_.warn("BeadPlatView: the bead plate has " + std::to_string(slotCount) + " slots; later rounds are not drawn");
    // Resizing keeps the entries of slots that still exist, so they are not redrawn; added slots
    // start as blank.
    shown_.resize(static_cast<std::size_t>(slotCount));
    int newest = 0;
    for (int round = 1; round <= slotCount; ++round) {
        const std::optional<CardWinCountModel>& wanted = plate.slot(round);
        std::optional<CardWinCountModel>& shown = shown_[static_cast<std::size_t>(round - 1)];
        // Noted before the unchanged slots are skipped, so the scroll below finds the newest bead
        // even when no slot is redrawn.
        if (wanted)
            newest = round;
        bool same = wanted ? (shown && drawsAlike(*wanted, *shown)) : !shown;
        if (same)
            continue;
        engine::Node& slot = *slots->child(static_cast<std::size_t>(round - 1));
        // Removed at once, so a bead placed in the same frame is the slot's only child.
        removeChildren(slot);
        shown.reset();
        if (wanted) {
            placeBead(slot, *wanted);
            shown = *wanted;
        }
    }
    // Rounds up so that a partly filled last column counts: with six rows, 13 slots give (13 + 5)
    // / 6 = 3 columns. Rounds start at 1 but cells at 0, hence newest - 1.
    const int columns = (slotCount + RoadGrid<CardWinCountModel>::Rows - 1) / RoadGrid<CardWinCountModel>::Rows;
    keepColumnInView(*slots, newest > 0 ? RoadGrid<CardWinCountModel>::columnOf(newest - 1) : 0, columns);
}

void BeadPlatView::placeBead(engine::Node& slot, const CardWinCountModel& result)
{
    engine::Node* bead = engine::instantiate(itemBoxPref, slot);
    if (!bead)
        return;
    bead->setActive(true);
    bead->setLocalScale(engine::Vec3::one());
    if (auto* image = bead->getComponent<engine::Image>()) {
        const std::optional<engine::Sprite>* picture = nullptr;
        const char* name = "";
        switch (beadPictureOf(result.UserType)) {
        case BeadPicture::Banker:
            picture = &bSprite;
            name = "Banker";
            break;
        case BeadPicture::Player:
            picture = &pSprite;
            name = "Player";
            break;
        case BeadPicture::Tie:
            picture = &tSprite;
            name = "Tie";
            break;
        // Picture stays null here, so the bead keeps the image its template came with.
        case BeadPicture::Template:
            break;
        }
        if (picture)
            image->setSprite(*picture, name);
    }
    if (engine::Node* bankerPair = bead->child(0))
        bankerPair->setActive(result.isBankerPair);
    if (engine::Node* playerPair = bead->child(1))
        playerPair->setActive(result.isPlayerPair);
    if (engine::Node* letter = bead->child(2))
        if (auto* text = letter->getComponent<engine::Text>())
            text->setText(letterOf(result.UserType));
}

} // namespace punto
