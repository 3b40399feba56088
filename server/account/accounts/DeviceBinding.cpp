/*
 * Turns the device id a client sends into the keyed hash and type to store, or into nothing when
 * the id is empty.
 */
#include "server/account/accounts/DeviceBinding.h"

#include "server/account/core/Secrets.h"

namespace punto::account {

std::optional<DeviceBinding> DeviceBinding::of(std::string_view deviceKey, std::string_view deviceId,
                                               std::string_view deviceType)
{
    if (deviceId.empty())
        return std::nullopt;
    return DeviceBinding{deviceHash(deviceKey, deviceId), std::string(deviceType)};
}

} // namespace punto::account
