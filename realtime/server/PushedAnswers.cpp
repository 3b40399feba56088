#include "realtime/server/PushedAnswers.h"

#include "realtime/protocol/Json.h"

namespace realtime::pushed_answers {

std::string logout()
{
    Json answer{
        {"Method", LogoutName},
        {"Status", true},
        {"ActionCode", 0},
        {"Message", "You have signed in on another device."},
        {"Data", nullptr},
        {"KorMessage", "다른 기기에서 로그인되었습니다."},
    };
    return answer.dump();
}

std::string maintenance(const MaintenanceNotice& notice)
{
    Json data{
        {"Title", notice.title},
        {"Msg", notice.message},
        {"StartDate", notice.startDate},
        {"StopDate", notice.stopDate},
        {"Status", notice.active},
    };
    Json answer{
        {"Method", MaintenanceName},
        {"Status", true},
        {"ActionCode", 0},
        {"Message", notice.message},
        {"Data", std::move(data)},
        {"KorMessage", notice.koreanMessage.empty() ? notice.message : notice.koreanMessage},
    };
    // The notice's texts come from an operator's request; a stray byte that is not UTF-8
    // is replaced rather than thrown on.
    return answer.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

} // namespace realtime::pushed_answers
