#include "server/stack/GameAnswers.h"

#include <stdexcept>

namespace punto::stack {

using realtime::Json;

namespace {

// A text field of the notice, or empty when it is missing or not a text.
std::string textOf(const Json& notice, const char* key)
{
    auto it = notice.find(key);
    return it != notice.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

realtime::PushedAnswer GameAnswers::signedInElsewhere() const
{
    Json answer{
        {"Method", LogoutName},
        {"Status", true},
        {"ActionCode", 0},
        {"Message", "You have signed in on another device."},
        {"Data", nullptr},
        {"KorMessage", "다른 기기에서 로그인되었습니다."},
    };
    return {LogoutName, answer.dump()};
}

realtime::PushedAnswer GameAnswers::maintenance(const Json& notice) const
{
    if (!notice.is_object() || !notice.contains("Msg") || !notice["Msg"].is_string())
        throw std::invalid_argument("the notice must be a JSON object with a text \"Msg\"");
    std::string message = textOf(notice, "Msg");
    std::string korean = textOf(notice, "KorMsg");
    auto status = notice.find("Status");
    bool active = status == notice.end() || !status->is_boolean() || status->get<bool>();
    Json data{
        {"Title", textOf(notice, "Title")},
        {"Msg", message},
        {"StartDate", textOf(notice, "StartDate")},
        {"StopDate", textOf(notice, "StopDate")},
        {"Status", active},
    };
    Json answer{
        {"Method", MaintenanceName},
        {"Status", true},
        {"ActionCode", 0},
        {"Message", message},
        {"Data", std::move(data)},
        {"KorMessage", korean.empty() ? message : korean},
    };
    // The notice's texts come from an operator's request; a stray byte that is not UTF-8
    // is replaced rather than thrown on.
    return {MaintenanceName, answer.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace)};
}

} // namespace punto::stack
