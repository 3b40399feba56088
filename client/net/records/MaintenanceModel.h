/*
 * Holds the maintenance notice that RpcAnswer reads from an "n_gamemaintanance" answer.
 */
#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// Payload of an "n_gamemaintanance" answer.
struct MaintenanceModel {
    NullableText Title;
    NullableText Msg;
    NullableText StartDate;
    NullableText StopDate;
    // Also false when the payload was null or did not read, since RpcAnswer then hands on a
    // default-built record; payloadError is set only in the unreadable case.
    bool Status = false;
};

template<>
struct RecordFields<MaintenanceModel> : RecordDeclaration<MaintenanceModel> {
    static constexpr std::string_view name = "MaintenanceModel";
    static constexpr std::tuple members {
        field("Title", &MaintenanceModel::Title),
        field("Msg", &MaintenanceModel::Msg),
        field("StartDate", &MaintenanceModel::StartDate),
        field("StopDate", &MaintenanceModel::StopDate),
        field("Status", &MaintenanceModel::Status),
    };
};

static_assert(memberCount<MaintenanceModel>() == 5);

} // namespace punto
