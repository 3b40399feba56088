/*
 * Draws the bots' choices from one seeded generator and returns them as plans; seats, chips and
 * bets are left for the caller to change. As each draw moves the generator on, the same seed
 * repeats the same behaviour only with the same calls in the same order.
 */
#include "server/table/TableBots.h"

#include <algorithm>
#include <array>

namespace punto::table {

namespace {

constexpr std::array BotNames {"Mira", "Dante", "Yuna", "Leo", "Hana", "Marco", "Sora", "Ivy", "Jun", "Nadia",
                               "Otto", "Rin", "Theo", "Ava", "Kai", "Lena"};
// Bots wear the avatars players can choose (assets/avatars/avatars.json): a picture is sent by
// its name, "1" to "12", and the client draws it from its own "Avatar/" folder.
constexpr int AvatarCount = 12;

} // namespace

bool TableBots::chance(double probability)
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < probability;
}

Seat TableBots::newBot(int position, std::int64_t chips)
{
    Seat seat;
    seat.position = position;
    // The number goes on through reseed(), so two bots of this object never share a userId, though
    // they can share a name or a picture.
    int number = nextBot_++;
    seat.userId = "bot-" + std::to_string(number);
    seat.name = BotNames[std::uniform_int_distribution<std::size_t>(0, BotNames.size() - 1)(random_)];
    seat.picture = std::to_string(std::uniform_int_distribution<int>(1, AvatarCount)(random_));
    seat.chips = chips;
    seat.isBot = true;
    return seat;
}

std::vector<TableBots::PlannedBet> TableBots::planBets(const std::vector<const Seat*>& bots,
                                                       const std::vector<std::int32_t>& chips, std::int64_t minBlind,
                                                       std::int64_t maxBlind, std::chrono::milliseconds bettingTime)
{
    std::vector<PlannedBet> plan;
    std::vector<std::int32_t> usable;
    for (std::int32_t chip : chips)
        if (chip > 0 && chip >= minBlind && chip <= maxBlind)
            usable.push_back(chip);
    if (usable.empty() || bettingTime.count() <= 0)
        return plan;
    // Most bets go on the two sides, Banker a little more often, as players do.
    std::discrete_distribution<int> side({40, 45}); // Player, Banker
    // Nothing falls in the first or last tenth of the window: 10000 ms gives times from 1000 to
    // 9000.
    std::uniform_int_distribution<long long> when(bettingTime.count() / 10, bettingTime.count() * 9 / 10);
    for (const Seat* bot : bots) {
        if (chance(0.15))
            continue; // sits this one out
        if (chance(0.08)) {
            plan.push_back({std::chrono::milliseconds(when(random_)), bot->position, BetOn::NONE, 0});
            continue;
        }
        BetOn main = side(random_) == 0 ? BetOn::PLAYER : BetOn::BANKER;
        // The smaller chips most of the time.
        std::size_t top = std::min<std::size_t>(usable.size(), 1 + usable.size() / 2);
        // Draws from the front of the list, in the order the chips came: of five usable chips the
        // first three, of one or two all of them.
        std::int32_t chip = usable[std::uniform_int_distribution<std::size_t>(0, top - 1)(random_)];
        int count = std::uniform_int_distribution<int>(1, 3)(random_);
        std::int64_t placed = 0;
        // Stops before the limit or the bot's chips are exceeded: with a chip of 500 and a
        // maxBlind of 1200, a count of 3 places two bets, as a third would make 1500.
        for (int i = 0; i < count && placed + chip <= maxBlind && placed + chip <= bot->chips; ++i) {
            plan.push_back({std::chrono::milliseconds(when(random_)), bot->position, main, chip});
            placed += chip;
        }
        if (chance(0.2) && usable.front() <= bot->chips - placed)
            plan.push_back({std::chrono::milliseconds(when(random_)), bot->position, BetOn::TIE, usable.front()});
        // Takes off one front chip more than the tie test, as room for a tie bet that may have
        // been placed. With 300 chips, 100 placed and a front chip of 100, tie and pair together
        // use up exactly 300.
        if (chance(0.1) && usable.front() <= bot->chips - placed - usable.front())
            plan.push_back({std::chrono::milliseconds(when(random_)), bot->position,
                            chance(0.5) ? BetOn::PLAYERPAIR : BetOn::BANKERPAIR, usable.front()});
    }
    std::stable_sort(plan.begin(), plan.end(), [](const PlannedBet& a, const PlannedBet& b) { return a.at < b.at; });
    return plan;
}

std::optional<TableBots::PlannedEmoji> TableBots::maybeEmoji(const std::vector<const Seat*>& bots,
                                                             const std::set<std::string>& names)
{
    // The empty checks come first, as size() - 1 below would wrap around for an empty list.
    if (bots.empty() || names.empty() || !chance(0.25))
        return std::nullopt;
    const Seat* bot = bots[std::uniform_int_distribution<std::size_t>(0, bots.size() - 1)(random_)];
    auto name = names.begin();
    std::advance(name, std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(random_));
    return PlannedEmoji{bot->position, *name};
}

// Each bot is drawn on its own, so several or none can leave in one round.
std::vector<int> TableBots::leaving(const std::vector<const Seat*>& bots)
{
    std::vector<int> positions;
    for (const Seat* bot : bots)
        if (chance(0.04))
            positions.push_back(bot->position);
    return positions;
}

bool TableBots::oneSits()
{
    return chance(0.5);
}

} // namespace punto::table
