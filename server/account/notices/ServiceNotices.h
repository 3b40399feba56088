#pragma once

#include "server/account/core/AccountSettings.h"
#include "server/account/core/Content.h"
#include "server/account/core/Seeding.h"

#include <optional>
#include <string>

namespace punto::account {

// An operator's maintenance announcement, as the splash and the pushed notice show it.
struct MaintenanceAnnouncement {
    std::string title;
    std::string message;
    std::string koreanMessage;
    std::string startDate; // announced: the splash stops at it
    std::string stopDate;
};

// The two plain GET answers: the maintenance and version notice, and the information pages.
class ServiceNotices {
public:
    ServiceNotices(SqlDatabase& database, const AccountSettings& settings) : database_(database), settings_(settings) { }

    // The answer of GET /api/servermaintenance: {"message", "success", "data"}; data carries
    // the store versions, and the maintenance fields only while an operator's notice stands.
    std::string maintenanceAnswer();
    void announce(const MaintenanceAnnouncement& notice);
    void clearMaintenance();
    std::optional<MaintenanceAnnouncement> maintenance();

    // The answer of GET /api/getcmspage: {"status", "message", "data"} with the page's text
    // in the language asked ("kr" for Korean, anything else English); none for an unknown page.
    std::optional<std::string> pageAnswer(const std::string& page, const std::string& language);

    // Writes the four pages of content/pages into the database on first start.
    static SeedStep pagesSeed(const Content& content);

private:
    SqlDatabase& database_;
    const AccountSettings& settings_;
};

} // namespace punto::account
