/*
 * Holds the fixed texts that the table room shows when it turns a request down, each as one
 * constant pairing an English and a Korean wording. TablePlugin returns these constants from its
 * checks and copies both wordings into a single message, so the server never has to know which
 * language a player reads.
 */
#pragma once

#include <string_view>

namespace punto::table {

// A flash message in both languages of the game.
struct Notice {
    // The views own nothing. They point at string literals, which last as long as the program; a
    // Notice built from a temporary string would dangle.
    std::string_view english;
    std::string_view korean;
};

namespace notices {

inline constexpr Notice TableFull {"The table is full. You can watch or leave.",
                                   "테이블이 가득 찼습니다. 관전하거나 나갈 수 있습니다."};
inline constexpr Notice SignInFirst {"Please sign in to take a seat.", "좌석에 앉으려면 로그인하세요."};
inline constexpr Notice SeatFirst {"Take a seat to play.", "게임을 하려면 좌석에 앉으세요."};
inline constexpr Notice NotYourSeat {"That seat is not yours.", "본인의 좌석이 아닙니다."};
inline constexpr Notice TableUnavailable {"This table is not available right now.",
                                          "지금은 이 테이블을 사용할 수 없습니다."};
inline constexpr Notice BettingClosed {"Betting is closed for this round.", "이번 라운드의 베팅이 마감되었습니다."};
inline constexpr Notice UnknownArea {"Choose an area to bet on.", "베팅할 영역을 선택하세요."};
inline constexpr Notice ChipNotOffered {"This chip is not offered at this table.",
                                        "이 테이블에서 제공되지 않는 칩입니다."};
// Judged on the seat's whole stake on the area, not on the new chip alone: with a limit of 1000
// and 900 already down, a chip of 200 makes 1100 and earns this notice.
inline constexpr Notice AboveLimit {"That bet is above the table's limit for this area.",
                                    "이 영역의 테이블 한도를 초과하는 베팅입니다."};
inline constexpr Notice BelowMinimum {"A bet on this area must reach the table minimum.",
                                      "이 영역의 베팅은 테이블 최소 금액 이상이어야 합니다."};
inline constexpr Notice NotEnoughChips {"You do not have enough chips.", "칩이 부족합니다."};
inline constexpr Notice PlayerOrBanker {"You cannot bet on both Player and Banker in one round.",
                                        "한 라운드에 플레이어와 뱅커에 동시에 베팅할 수 없습니다."};
inline constexpr Notice NothingToRepeat {"There is no bet to repeat.", "반복할 베팅이 없습니다."};
inline constexpr Notice NothingToClear {"You have no bet to clear.", "취소할 베팅이 없습니다."};
inline constexpr Notice AlreadyPassed {"You passed this round.", "이번 라운드는 패스했습니다."};
inline constexpr Notice BetFailed {"The bet could not be placed. Please try again.",
                                   "베팅을 처리할 수 없습니다. 다시 시도하세요."};
inline constexpr Notice RequestFailed {"That did not work. Please try again.", "처리하지 못했습니다. 다시 시도하세요."};
inline constexpr Notice UnknownEmoji {"That emoji is not available.", "사용할 수 없는 이모티콘입니다."};

} // namespace notices

} // namespace punto::table
