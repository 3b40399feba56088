#pragma once

#include <chrono>

// When the table sends what within a round. Each pause leaves the clients the time their
// animations take; server/table/README.md explains every one.
namespace punto::table::timeline {

using std::chrono::milliseconds;

// Bets are taken while more than this is left of the betting window; the clients close
// betting at the same moment and show "no more bets".
inline constexpr milliseconds BettingStopsBeforeEnd{15000};
// From the close of betting to the face-down cards: the "no more bets" notice is shown.
inline constexpr milliseconds NoMoreBetsPause{1500};
// Four face-down cards leave the deck one second apart and land 0.6 s later.
inline constexpr milliseconds FaceDownDeal{4000};
// A first card flips in 0.6 s.
inline constexpr milliseconds FirstCardFlip{1000};
// The Player's second card is turned and squeezed in the middle of the table: 5 s.
inline constexpr milliseconds PlayerSqueeze{5500};
// The Banker's second card is uncovered in the middle of the table: 4 s.
inline constexpr milliseconds BankerUncover{4500};
// A third card flies in, waits 1 s, is revealed and comes back: 4 s.
inline constexpr milliseconds ThirdCard{4500};
// After the last total, before the results.
inline constexpr milliseconds BeforeResults{1000};
// The results stay: blinking areas, payout chips (1 s later, five 0.1 s apart), win texts.
inline constexpr milliseconds ResultsShown{6000};
// From the reset of the table to the next betting window.
inline constexpr milliseconds AfterReset{1000};
// A new shoe: the roads are cleared before the first window opens.
inline constexpr milliseconds AfterNewShoe{1000};
// A settlement the account side did not take is tried again, waiting twice as long each time.
inline constexpr milliseconds FirstSettlementRetry{1000};
inline constexpr milliseconds LongestSettlementRetry{30000};

} // namespace punto::table::timeline
