/*
 * Holds the notice found in the data of the plain HTTP maintenance answer, a separate record from
 * MaintenanceModel, which serves the "n_gamemaintanance" RPC and has fewer members.
 */
#pragma once

#include "client/foundation/RecordFields.h"

#include <cstdint>

namespace punto {

// The maintenance and version notice inside WsResponseModel.data.
struct MaintenanceModelApi {
    std::int32_t id = 0;
    NullableText title;
    NullableText msg;
    // Present when maintenance is announced.
    NullableText startDate;
    // May be none independently of startDate, so check each before use.
    NullableText stopDate;
    NullableText type;
    bool isAutoStop = false;
    bool isActive = false;
    // Newest app version per platform.
    NullableText androidVersion;
    NullableText iosVersion;
};

template<>
struct RecordFields<MaintenanceModelApi> : RecordDeclaration<MaintenanceModelApi> {
    static constexpr std::string_view name = "MaintenanceModelApi";
    // The names are string literals, so renaming a member does not rename its field. They begin in
    // lower case here, unlike those of MaintenanceModel: "title" and "Title" are different
    // strings.
    static constexpr std::tuple members {
        field("id", &MaintenanceModelApi::id),
        field("title", &MaintenanceModelApi::title),
        field("msg", &MaintenanceModelApi::msg),
        field("startDate", &MaintenanceModelApi::startDate),
        field("stopDate", &MaintenanceModelApi::stopDate),
        field("type", &MaintenanceModelApi::type),
        field("isAutoStop", &MaintenanceModelApi::isAutoStop),
        field("isActive", &MaintenanceModelApi::isActive),
        field("androidVersion", &MaintenanceModelApi::androidVersion),
        field("iosVersion", &MaintenanceModelApi::iosVersion),
    };
};

static_assert(memberCount<MaintenanceModelApi>() == 10);

} // namespace punto
