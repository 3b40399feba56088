#pragma once

#include "server/account/core/AccountSettings.h"

#include <string>

namespace punto::account {

// Fills the secrets of the settings from a secrets file of "key = value" lines (keys
// shared_secret, table_secret, device_key, operator_token) and from the environment, which
// wins: PUNTO_ACCOUNT_SHARED_SECRET, PUNTO_ACCOUNT_TABLE_SECRET, PUNTO_ACCOUNT_DEVICE_KEY,
// PUNTO_ACCOUNT_OPERATOR_TOKEN. Never from the command line (other users of the machine can
// read it) and never logged. Throws std::runtime_error for a file that does not read.
void loadAccountSecrets(const std::string& filePath, AccountSettings& settings);

} // namespace punto::account
