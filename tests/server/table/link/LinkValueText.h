/*
 * Turns values into text through overloads of one name, so that tests can compare two results as
 * strings and print both when they differ. The overloads nest: a link result shows its value, a
 * hand shows its list of seats, and each seat shows its list of bet ids. Structs are written
 * member by member in a fixed order, while declared records go through their own JSON. A member
 * added to a struct goes unnoticed by the tests until its overload here includes it.
 */
#pragma once

// Every member of the account link's values as text, written without the wire code, so a
// test can tell whether a value came through the wire intact and show what differs.
#include "client/foundation/RecordJson.h"
#include "server/table/AccountLink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace punto::table::testing {

// The quotes keep text apart from numbers: the string 600 shows with quotes and the integer 600
// without. Quotes inside the text are not escaped.
inline std::string show(const std::string& text) { return "\"" + text + "\""; }
inline std::string show(std::int64_t number) { return std::to_string(number); }
inline std::string show(int number) { return std::to_string(number); }
inline std::string show(const Done&) { return "Done"; }
// Declared before the templates below, which find them only if they are.
inline std::string show(const TableRecord& table);
inline std::string show(const SeatProfile& profile);
inline std::string show(const BetReservation& bet);
inline std::string show(const SeatSettlement& seat);
inline std::string show(const HandSettlement& hand);
inline std::string show(const SeatBalance& balance);
inline std::string show(const SeatReport& seat);
inline std::string show(const ShoeRecord& shoe);

template<DeclaredRecord R>
std::string show(const R& record)
{
    return toJsonText(record, JsonStyle::everyMember());
}

template<typename T>
std::string show(const std::vector<T>& values)
{
    // The opening bracket makes the length 1, so a longer text means that an element has been
    // written and a comma is due. The values 100 and 500 give [100, 500], and an empty list gives
    // [].
    std::string out = "[";
    for (const T& value : values)
        out += (out.size() > 1 ? ", " : "") + show(value);
    return out + "]";
}

inline std::string show(const TableRecord& table)
{
    return "TableRecord{" + show(table.info) + " " + show(table.chips) + " " + show(table.bettingSeconds) + " " +
           show(table.bots) + "}";
}

inline std::string show(const SeatProfile& profile)
{
    return "SeatProfile{" + show(profile.userId) + " " + show(profile.name) + " " + show(profile.picture) + " " +
           show(profile.chips) + "}";
}

inline std::string show(const BetReservation& bet)
{
    return "BetReservation{" + show(bet.betId) + " " + show(bet.userId) + " " + show(bet.tableId) + " " +
           show(bet.amount) + " " + show(bet.area) + "}";
}

inline std::string show(const SeatSettlement& seat)
{
    return "SeatSettlement{" + show(seat.seat) + " " + show(seat.userId) + " " + show(seat.betIds) + " " +
           show(seat.staked) + " " + show(seat.returned) + "}";
}

inline std::string show(const HandSettlement& hand)
{
    return "HandSettlement{" + show(hand.shoeId) + " " + show(hand.hand) + " " + show(hand.tableId) + " " +
           show(hand.seats) + " " + show(hand.result) + "}";
}

inline std::string show(const SeatBalance& balance)
{
    return "SeatBalance{" + show(balance.userId) + " " + show(balance.chips) + "}";
}

inline std::string show(const SeatReport& seat)
{
    return "SeatReport{" + show(seat.userId) + " " + show(seat.tableId) + " " + show(seat.roomName) + " " +
           show(seat.seat) + "}";
}

inline std::string show(const ShoeRecord& shoe)
{
    return "ShoeRecord{" + show(shoe.shoeId) + " " + show(shoe.tableId) + " " + show(shoe.commitment) + " " +
           show(shoe.reveal) + "}";
}

template<typename T>
std::string show(const LinkResult<T>& result)
{
    // The value is read only when ok() holds. A failure shows its reason after a prefix and
    // without quotes, which sets it apart from a successful string.
    return result.ok() ? show(*result.value) : "failure: " + result.error;
}

} // namespace punto::table::testing
