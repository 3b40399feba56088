#pragma once

#include "realtime/server/PushedAnswerFormatter.h"

namespace punto::stack {

// The answers the realtime service pushes to the game's clients, in the answer envelope
// the game reads: {"Method", "Status", "ActionCode", "Message", "Data", "KorMessage"}.
//
// An operator's maintenance notice is {"Title", "Msg", "KorMsg", "StartDate", "StopDate",
// "Status"}, all optional but the text "Msg"; without "KorMsg" the English text serves
// both languages.
class GameAnswers : public realtime::PushedAnswerFormatter {
public:
    static constexpr const char* LogoutName = "n_logout";
    static constexpr const char* MaintenanceName = "n_gamemaintanance";

    realtime::PushedAnswer signedInElsewhere() const override;
    realtime::PushedAnswer maintenance(const realtime::Json& notice) const override;
};

} // namespace punto::stack
