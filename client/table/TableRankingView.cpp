/*
 * Pages through a list of top players and hides itself when left alone. A new list opens at its
 * first entry by way of next(), and both showing the card and paging restart the one close timer.
 */
#include "client/table/TableRankingView.h"

#include "client/foundation/Util.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

#include <string>

namespace punto {

namespace {

void setText(const engine::Ref<engine::Text>& text, std::string value)
{
    if (text)
        text->setText(std::move(value));
}

void setInteractable(const engine::Ref<engine::Button>& button, bool interactable)
{
    if (button)
        button->setInteractable(interactable);
}

} // namespace

void TableRankingView::onEnable()
{
    restartCloseTimer();
    if (TableRankingOpenButton)
        TableRankingOpenButton->setActive(false);
}

void TableRankingView::restartCloseTimer()
{
    // A list can arrive while the card is out of the scene; no timer starts then, and onEnable
    // starts it later.
    if (!inScene())
        return;
    // The old countdown has to go first, or it would close the card early.
    stopAllRoutines();
    startRoutine(waitForClose());
}

engine::Routine TableRankingView::waitForClose()
{
    co_await engine::wait(CloseAfterSeconds);
    node().setActive(false);
    if (TableRankingOpenButton)
        TableRankingOpenButton->setActive(true);
}

void TableRankingView::setRankingModel(const std::vector<RankingModel>& models)
{
    rankingModels = models;
    // One before the first entry, so next() moves to 0. With a single entry, next() also switches
    // its button off at once.
    current = -1;
    setInteractable(nextButton, true);
    next();
}

void TableRankingView::next()
{
    restartCloseTimer();
    const auto count = static_cast<std::int32_t>(rankingModels.size());
    if (current + 1 >= count)
        return;
    ++current;
    showEntry();
    if (current == count - 1)
        setInteractable(nextButton, false);
    if (current > 0)
        setInteractable(preButton, true);
}

void TableRankingView::pre()
{
    restartCloseTimer();
    if (current <= 0)
        return;
    --current;
    showEntry();
    if (current == 0)
        setInteractable(preButton, false);
    if (current < static_cast<std::int32_t>(rankingModels.size()) - 1)
        setInteractable(nextButton, true);
}

void TableRankingView::showEntry()
{
    // current must be a valid index here; next() and pre() see to that before they call.
    const RankingModel& entry = rankingModels[static_cast<std::size_t>(current)];
    setText(nickNameText, entry.NickName.value_or(""));
    setText(levelText, entry.Level.value_or(""));
    setText(listSize, std::to_string(rankingModels.size()));
    setText(currentCount, std::to_string(current + 1));
    Util::loadImageFromResource(entry.ProfilePic.value_or(""), picImage.get());
}

} // namespace punto
