/*
 * Posts one maintenance notice to the realtime service as JSON and reads back how many connections
 * were told. It tries once and waits for the answer. No answer, a status other than 202 and an
 * unexpected body each fill the error text and give no count; on success the error text is left as
 * it was.
 */
#include "server/account/notices/MaintenancePush.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace punto::account {

std::optional<std::size_t> pushMaintenance(const std::string& adminUrl, const std::string& operatorToken,
                                           const MaintenanceAnnouncement& notice, std::string& error)
{
    httplib::Client client(adminUrl);
    // Seconds, then microseconds: five seconds to connect and ten for a read, so a silent service
    // cannot hold the caller for long.
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(10, 0);
    client.set_bearer_token_auth(operatorToken);
    nlohmann::json body = {{"Title", notice.title},         {"Msg", notice.message},       {"KorMsg", notice.koreanMessage},
                           {"StartDate", notice.startDate}, {"StopDate", notice.stopDate}, {"Status", true}};
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw
    // here.
    auto result = client.Post("/admin/maintenance", body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                              "application/json");
    if (!result) {
        error = "the realtime service's operator endpoint did not answer (" + httplib::to_string(result.error()) + ")";
        return std::nullopt;
    }
    if (result->status != 202) {
        error = "the realtime service's operator endpoint answered " + std::to_string(result->status)
            + (result->status == 401 ? " (wrong operator token)" : "");
        return std::nullopt;
    }
    nlohmann::json answer = nlohmann::json::parse(result->body, nullptr, false);
    // A missing member reads as null and fails the test, as do -1 and "3". Only a whole number
    // from 0 up passes, so the conversion below cannot fail on its type.
    if (!answer.is_object() || !answer.value("delivered", nlohmann::json()).is_number_unsigned()) {
        error = "the realtime service's operator endpoint answered something else than {\"delivered\": n}";
        return std::nullopt;
    }
    return answer["delivered"].get<std::size_t>();
}

} // namespace punto::account
