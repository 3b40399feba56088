#pragma once

#include "server/account/notices/ServiceNotices.h"

#include <optional>
#include <string>

namespace punto::account {

// Tells the clients connected to the realtime service about a maintenance notice, through the
// service's operator endpoint (POST /admin/maintenance, bearer token). Answers how many
// connections were told, or none with the reason in `error`.
std::optional<std::size_t> pushMaintenance(const std::string& adminUrl, const std::string& operatorToken,
                                           const MaintenanceAnnouncement& notice, std::string& error);

} // namespace punto::account
