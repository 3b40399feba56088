#pragma once

#include "client/net/records/MaintenanceModelApi.h"
#include "engine/platform/Device.h"

#include <optional>
#include <string>
#include <string_view>

namespace punto {

// What the splash does with the maintenance and version notice.
enum class StartStep {
    Maintenance,    // show the notice; closing it quits
    UpdateQuestion, // ask for the update; the answer opens the store and quits
    Connect,        // go on: connect to the realtime service
};

// Whose store the update question opens.
enum class StorePlatform { Android, IPhone };

struct StartDecision {
    StartStep step = StartStep::Connect;
    // For the update question: the store whose newer version was found.
    StorePlatform store = StorePlatform::Android;
    // The log line the splash writes for the step ("Android", "Iphone", "Start to connect...");
    // none for maintenance.
    std::optional<std::string> logLine;
};

// Versions compare as decimal numbers: a version text counts as the number read from "0"
// followed by it, so "" counts as 0, "1.5" as 1.5 and "1.10" as 1.1. Only the leading part
// that reads as one decimal number counts ("0.1.0" reads 0.1, "beta" reads 0); such a text is
// logged.
long double versionNumber(std::string_view text);
bool isNewerVersion(const NullableText& offered, std::string_view appVersion);

// The steps of the notice in order: an announced maintenance (startDate present, even empty)
// stops the start; on Android and in the development editor a newer androidVersion asks for
// the update; on iPhone and in the editor a newer iosVersion does; otherwise connect.
StartDecision decideStart(const MaintenanceModelApi& notice, engine::PlatformKind platform, std::string_view appVersion);

} // namespace punto
