/*
 * Loads the server's secrets from an optional file and then lets environment variables replace
 * them. SecretSettings::load drives it: readSecretsFile turns the file into a key-value map, the
 * environment is read next, and the length check runs last, on the values that won.
 */
#include "realtime/server/SecretSettings.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace realtime {

namespace {

std::string trim(const std::string& text)
{
    auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

void checkLength(const std::string& value, const char* what)
{
    if (!value.empty() && value.size() < SecretSettings::MinimumLength)
        throw std::runtime_error(std::string(what) + " is shorter than 16 characters");
}

} // namespace

std::map<std::string, std::string> readSecretsFile(const std::string& filePath, const std::set<std::string>& keys)
{
    std::ifstream file(filePath);
    if (!file)
        throw std::runtime_error("cannot read the secrets file " + filePath);
    namespace fs = std::filesystem;
    std::error_code error;
    auto permissions = fs::status(filePath, error).permissions();
    if (!error && (permissions & (fs::perms::group_read | fs::perms::others_read)) != fs::perms::none)
        spdlog::warn("the secrets file {} is readable by other users; restrict it to its owner", filePath);
    std::map<std::string, std::string> values;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        // The comment is cut off before the split, so a secret cannot contain "#". The split is at
        // the first "=": "shared_secret = a=b # note" gives the key shared_secret and the value
        // a=b.
        std::string content = trim(line.substr(0, line.find('#')));
        if (content.empty())
            continue;
        auto equals = content.find('=');
        if (equals == std::string::npos)
            throw std::runtime_error(filePath + ":" + std::to_string(number) + ": expected \"key = value\"");
        std::string key = trim(content.substr(0, equals));
        if (!keys.count(key))
            throw std::runtime_error(filePath + ":" + std::to_string(number) + ": unknown key \"" + key + "\"");
        // A repeated key keeps its last value.
        values[key] = trim(content.substr(equals + 1));
    }
    return values;
}

SecretSettings SecretSettings::load(const std::string& filePath)
{
    SecretSettings settings;
    if (!filePath.empty()) {
        auto values = readSecretsFile(filePath, {"shared_secret", "operator_token"});
        // A key the file leaves out reads as an empty string, which checkLength lets through.
        settings.sharedSecret = values["shared_secret"];
        settings.operatorToken = values["operator_token"];
    }
    // A variable that is set but empty leaves the file's value in place.
    if (const char* value = std::getenv("PUNTO_REALTIME_SHARED_SECRET"); value && *value)
        settings.sharedSecret = value;
    if (const char* value = std::getenv("PUNTO_REALTIME_OPERATOR_TOKEN"); value && *value)
        settings.operatorToken = value;
    // Checked after the environment, so a short secret in the file is not refused when a variable
    // replaces it.
    checkLength(settings.sharedSecret, "the shared secret");
    checkLength(settings.operatorToken, "the operator token");
    return settings;
}

} // namespace realtime
