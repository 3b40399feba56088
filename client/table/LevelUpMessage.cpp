/*
 * Tells the user of a level-up and asks for the bonus once the dialog is answered. PlayerLevelUp
 * reads the first arrival's bonus with readBonus and picks a plain notice for zero or a question
 * for another amount. Both lead to collect, which passes the level to the event controller.
 */
#include "client/table/LevelUpMessage.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/net/EventController.h"
#include "client/table/TableView.h"
#include "engine/platform/Localization.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <string>

namespace punto {

LevelUpMessage::LevelUpMessage(TableView& table) : table_(table) { }

std::optional<double> LevelUpMessage::readBonus(std::string_view levelBonus)
{
    // The leading zero makes an empty text read as 0 and ".5" as 0.5, while "250" still gives 250.
    // It also refuses a sign: "0-5" stops at the minus, and a text not read to its end counts as
    // no number.
    std::string text = "0" + std::string(levelBonus);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void LevelUpMessage::PlayerLevelUp(const std::vector<LevelArrive>& levelArrive)
{
    if (levelArrive.empty())
        return;
    // Copied, because the dialog callbacks run later, when the caller's vector may be gone.
    const LevelArrive first = levelArrive.front();
    const std::string bonusText = first.LevelBonus.value_or("");
    std::optional<double> bonus = readBonus(bonusText);
    if (!bonus) {
        spdlog::warn("PlayerLevelUp: the level bonus \"{}\" is not a number; no level-up message", bonusText);
        return;
    }
    if (!DialogManager::Instance) {
        spdlog::warn("PlayerLevelUp: no dialog layer; the level-up message is not shown");
        return;
    }
    const auto& phrases = engine::Localization::instance();
    if (*bonus == 0) {
        auto* notice = DialogManager::Instance->getMessagePopDialog(&table_);
        if (!notice)
            return;
        notice->setMessage(phrases.text(PhraseKeys::LevelIncrease));
        notice->setEventOnClose([first] { collect(first); });
        return;
    }
    auto* question = DialogManager::Instance->getConfirmDialogView(&table_);
    if (!question)
        return;
    question->setMessage(phrases.text(PhraseKeys::LevelIncrease) + "\n" + phrases.text(PhraseKeys::ColloctBonus)
        + "\n<color=green><b>" + bonusText + "</b></color>");
    // Only the first callback collects; the second is null, so the other answer collects nothing
    // from here.
    question->setEvents([first] { collect(first); }, nullptr);
}

void LevelUpMessage::ColloctLevelResponse(const LevelArrive&) { }

void LevelUpMessage::collect(const LevelArrive& level)
{
    if (!EventController::Instance) {
        spdlog::warn("PlayerLevelUp: no game event channel; the level bonus is not collected");
        return;
    }
    EventController::Instance->collectBonus(level);
}

} // namespace punto
