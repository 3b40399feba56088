/*
 * Reads result tokens in order into one RoadBook and asks the book for its two bodies only once
 * the input has ended. A token that does not parse stops the run at once, and out is written in a
 * single step at the very end, so a failed run leaves nothing on it.
 */
#include "server/table/dealer/RoadsCommand.h"

#include "client/foundation/RecordJson.h"
#include "server/table/roads/RoadBook.h"

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace punto::dealer {

namespace {

using table::Pairs;
using table::RoundResult;
using table::Winner;

// Eats the token from the front, so the order of its parts is fixed: "B7pb" gives Banker, total 7
// and both pairs, while "Bp7" fails because the 7 is then read as a pair flag.
std::optional<RoundResult> parseResult(std::string_view token)
{
    if (token.empty())
        return std::nullopt;
    RoundResult result;
    switch (token.front()) {
    case 'P':
        result.winner = Winner::Player;
        break;
    case 'B':
        result.winner = Winner::Banker;
        break;
    case 'T':
        result.winner = Winner::Tie;
        break;
    default:
        return std::nullopt;
    }
    token.remove_prefix(1);
    if (!token.empty() && token.front() >= '0' && token.front() <= '9') {
        result.total = token.front() - '0';
        token.remove_prefix(1);
    }
    unsigned pairs = 0;
    for (char flag : token) {
        // Both orders of the flags end as 3, and a repeated one, as in "Ppp", finds its bit
        // already set and fails.
        unsigned bit = flag == 'p' ? 1U : flag == 'b' ? 2U : 0U;
        if (bit == 0 || (pairs & bit) != 0)
            return std::nullopt;
        pairs |= bit;
    }
    result.pairs = static_cast<Pairs>(pairs);
    return result;
}

// A token as it is quoted in a message: long ones are cut so one bad line cannot flood the
// terminal.
std::string shownToken(std::string_view token)
{
    constexpr std::size_t shownLength = 24;
    if (token.size() <= shownLength)
        return '"' + std::string(token) + '"';
    return '"' + std::string(token.substr(0, shownLength)) + "...\"";
}

} // namespace

int runRoads(std::istream& in, std::ostream& out, std::ostream& err)
{
    table::RoadBook book;
    std::string token;
    std::size_t position = 0;
    while (in >> token) {
        ++position;
        std::optional<RoundResult> result = parseResult(token);
        if (!result) {
            err << "roads: bad result " << shownToken(token) << " at position " << position
                << ": expected P, B or T, then an optional total digit, then p and/or b\n";
            return 2;
        }
        book.add(*result);
    }
    // The loop above ends the same way at the end of input and on a broken stream; without this
    // test a list cut short would be printed as a whole one.
    if (in.bad()) {
        err << "roads: could not read the results\n";
        return 1;
    }

    Json body = Json::object();
    body["joiner"] = toJson(book.everything(), JsonStyle::wire());
    body["last"] = book.handCount() == 0 ? Json(nullptr) : toJson(book.afterLastHand(), JsonStyle::wire());
    out << jsonText(body) << '\n';
    return 0;
}

} // namespace punto::dealer
