#pragma once

#include "client/foundation/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace punto {

// What happened to the connection to the realtime service's master server, as
// RealtimeManager::OnConnectedToRealtimeEventer reports it.
enum class RealtimeCallbackType : std::int32_t {
    CONNECTED = 0,
    FAILED = 1,
    DISCONNECT = 2,
};

template<>
struct EnumTraits<RealtimeCallbackType> {
    static constexpr std::string_view typeName = "RealtimeCallbackType";
    using M = EnumMember<RealtimeCallbackType>;
    static constexpr std::array members {
        M { RealtimeCallbackType::CONNECTED, "CONNECTED" },
        M { RealtimeCallbackType::FAILED, "FAILED" },
        M { RealtimeCallbackType::DISCONNECT, "DISCONNECT" },
    };
};

} // namespace punto
