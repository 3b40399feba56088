#pragma once

#include "client/net/records/GameHistoryData.h"
#include "client/net/records/TransactionData.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Node;
}

namespace punto {

// The rows of the history lists: each row has the direct child texts "SNO", "ItemName",
// "Price", "TimeLeft" and "Last".
struct HistoryRows {
    // An amount text of the service as the lists show it: with group separators and two
    // decimals ("1,234,567.50", "-500.00"). White space around the number, a sign, decimals and
    // an exponent are read; anything else (and a number too large to show) gives none. The
    // text is read as a double, so chip amounts keep every digit up to 2^53.
    static std::optional<std::string> groupedAmount(std::string_view amount);

    // A deposit or withdrawal request: its place in the list (from 0, shown from 1), the name and
    // state in the current language, the amount and the request's date. A row whose amount is
    // not a number is left with the texts after the name as the template has them.
    static void fillTransaction(engine::Node& row, std::size_t index, const TransactionData& entry, bool korean);
    // A played hand: the hand's number, the bet area, the stake, the winnings and the outcome.
    // A row whose stake is not a number is left as the transaction row is.
    static void fillPlayedHand(engine::Node& row, const GameHistoryData& entry);
};

} // namespace punto
