/*
 * Writes one history entry into the texts of a row, finding each text by its child's name. Both
 * fill methods work in the same order: first the number and name, then the amount through
 * groupedAmount, then the remaining texts. An amount that cannot be read ends the row at that
 * point with a warning, while the caller goes on to the next entry.
 */
#include "client/screens/money/HistoryRows.h"

#include "client/foundation/GroupedNumber.h"
#include "client/foundation/Util.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>

namespace punto {

namespace {

// Far beyond any chip amount; larger numbers would print as long runs of digits.
constexpr double LargestShown = 1e18;

// A missing child, or one without a text component, is logged and skipped, so the other texts of
// the row are still filled.
void setChildText(engine::Node& row, std::string_view name, std::string text)
{
    engine::Node* child = Util::findChildObject(&row, name);
    auto* shown = child ? child->getComponent<engine::Text>() : nullptr;
    if (!shown) {
        spdlog::error("HistoryDialog: the row has no text \"{}\"", name);
        return;
    }
    shown->setText(std::move(text));
}

} // namespace

std::optional<std::string> HistoryRows::groupedAmount(std::string_view amount)
{
    std::optional<Decimal> value = GroupedNumber::read(amount);
    // The limit applies to the size without the sign, and the limit itself is already refused:
    // 1e18 and -1e18 both give none, while "-500" passes and becomes "-500.00".
    if (!value || std::fabs(static_cast<double>(*value)) >= LargestShown)
        return std::nullopt;
    return GroupedNumber::of(*value);
}

void HistoryRows::fillTransaction(engine::Node& row, std::size_t index, const TransactionData& entry, bool korean)
{
    setChildText(row, "SNO", std::to_string(index + 1));
    // Only the field of the current language is used; if it is absent the text is emptied, with no
    // fallback to the other language.
    setChildText(row, "ItemName", korean ? entry.KorRN.value_or("") : entry.RN.value_or(""));
    // The amount is converted before anything is written to "Price", so that text gets either a
    // fully formatted number or nothing.
    std::optional<std::string> price = groupedAmount(entry.Amount.value_or(""));
    if (!price) {
        // The warning uses the same count from 1 as the row, so index 0 is logged as request 1.
        spdlog::warn("HistoryDialog: request {} has an amount that is not a number: \"{}\"", index + 1, entry.Amount.value_or(""));
        return;
    }
    setChildText(row, "Price", *price);
    setChildText(row, "TimeLeft", korean ? entry.KorStatus.value_or("") : entry.Status.value_or(""));
    setChildText(row, "Last", entry.RequestDate.value_or(""));
}

void HistoryRows::fillPlayedHand(engine::Node& row, const GameHistoryData& entry)
{
    // The hand's own number stands here, where a transaction row shows its place in the list.
    setChildText(row, "SNO", entry.HandId.value_or(""));
    setChildText(row, "ItemName", entry.BetOn.value_or(""));
    std::optional<std::string> price = groupedAmount(entry.BetAmount.value_or(""));
    if (!price) {
        spdlog::warn("HistoryDialog: hand {} has a stake that is not a number: \"{}\"", entry.HandId.value_or(""),
            entry.BetAmount.value_or(""));
        return;
    }
    setChildText(row, "Price", *price);
    setChildText(row, "TimeLeft", entry.Winning.value_or(""));
    setChildText(row, "Last", entry.WinReason.value_or(""));
}

} // namespace punto
