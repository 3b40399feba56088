#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace punto::account {

// The device an account is bound to: a keyed hash of its id (the id itself is never kept)
// and its kind ("Handheld"). The automatic sign-in accepts only the device bound last.
struct DeviceBinding {
    std::string hash;
    std::string type;

    // None for an empty id: a client that sends no device binds nothing, so it cannot
    // unbind the device of the player's phone either.
    static std::optional<DeviceBinding> of(std::string_view deviceKey, std::string_view deviceId,
                                           std::string_view deviceType);
};

} // namespace punto::account
