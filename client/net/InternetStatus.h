/*
 * Gives the two reachability states fixed numbers and lists their names for EnumTraits; a state
 * added to the enum needs its own row in the members array as well.
 */
#pragma once

#include "client/foundation/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace punto {

// The device's internet reachability as RealtimeManager::OnInternetEventer reports it.
enum class InternetStatus : std::int32_t {
    ACTIVE = 0,
    DEACTIVE = 1,
};

template<>
struct EnumTraits<InternetStatus> {
    static constexpr std::string_view typeName = "InternetStatus";
    using M = EnumMember<InternetStatus>;
    static constexpr std::array members {
        M { InternetStatus::ACTIVE, "ACTIVE" },
        M { InternetStatus::DEACTIVE, "DEACTIVE" },
    };
};

} // namespace punto
