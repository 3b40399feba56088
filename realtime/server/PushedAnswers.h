#pragma once

#include <string>

namespace realtime {

// An operator's maintenance notice, pushed to every connection as the web RPC answer
// "n_gamemaintanance".
struct MaintenanceNotice {
    std::string title;
    std::string message;
    std::string koreanMessage; // empty: the English text is used for both
    std::string startDate;
    std::string stopDate;
    bool active = true;
};

// Answer texts the server pushes without a request, in the answer envelope the game
// reads: {"Method", "Status", "ActionCode", "Message", "Data", "KorMessage"}.
namespace pushed_answers {

inline constexpr const char* LogoutName = "n_logout";
inline constexpr const char* MaintenanceName = "n_gamemaintanance";

// The user signed in on another connection.
std::string logout();
std::string maintenance(const MaintenanceNotice& notice);

} // namespace pushed_answers
} // namespace realtime
