/*
 * Fills the secrets in the settings from two sources, driven by one table that pairs each file key
 * and environment variable with the field it sets. The file is applied first and the environment
 * second, and that order is what lets the environment win.
 */
#include "server/account/service/AccountSecrets.h"

#include "realtime/server/SecretSettings.h"

#include <cstdlib>

namespace punto::account {

void loadAccountSecrets(const std::string& filePath, AccountSettings& settings)
{
    struct Secret {
        const char* key;
        const char* variable;
        // Points into the caller's settings, so writing through it changes them directly.
        std::string* value;
    };
    const Secret secrets[] {
        {"shared_secret", "PUNTO_ACCOUNT_SHARED_SECRET", &settings.sharedSecret},
        {"table_secret", "PUNTO_ACCOUNT_TABLE_SECRET", &settings.tableSecret},
        {"device_key", "PUNTO_ACCOUNT_DEVICE_KEY", &settings.deviceKey},
        {"operator_token", "PUNTO_ACCOUNT_OPERATOR_TOKEN", &settings.operatorToken},
    };
    if (!filePath.empty()) {
        std::set<std::string> keys;
        for (const Secret& secret : secrets)
            keys.insert(secret.key);
        auto values = realtime::readSecretsFile(filePath, keys);
        // A key absent from the file leaves its setting as it was.
        for (const Secret& secret : secrets)
            if (values.count(secret.key))
                *secret.value = values[secret.key];
    }
    for (const Secret& secret : secrets)
        if (const char* value = std::getenv(secret.variable); value && *value)
            *secret.value = value;
}

} // namespace punto::account
