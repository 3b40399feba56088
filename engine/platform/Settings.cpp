/*
 * Keeps string settings in a map and mirrors them to one JSON file. The constructor loads the
 * file; from then on reads come from memory, and each change rewrites the whole file through
 * saveLocked(). A mutex in each store guards its values, and a separate one guards the creation
 * and replacement of the shared store. File problems are logged, not thrown on purpose, and leave
 * the store usable with what it has in memory.
 */
#include "engine/platform/Settings.h"

#include "engine/platform/AtomicFile.h"
#include "engine/platform/PlatformPaths.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

std::mutex instanceMutex;
std::unique_ptr<Settings> instancePtr;

std::string utcStamp()
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm {};
    gmtime_r(&now, &tm);
    // The stamp takes 16 characters for a four-digit year, and has no colons or spaces, so it
    // suits a file name.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
    return buffer;
}

} // namespace

Settings::Settings(std::filesystem::path folder)
    : path_((folder.empty() ? userDataDirectory() : std::move(folder)) / FileName)
{
    // Runs before any other thread can reach the object, which is why load() takes no lock.
    load();
}

Settings& Settings::instance()
{
    std::lock_guard lock(instanceMutex);
    if (!instancePtr)
        instancePtr = std::make_unique<Settings>();
    return *instancePtr;
}

Settings& Settings::configure(std::filesystem::path folder)
{
    std::lock_guard lock(instanceMutex);
    // Replacing the store destroys the former one, so references obtained earlier must not be used
    // after this call.
    instancePtr = std::make_unique<Settings>(std::move(folder));
    return *instancePtr;
}

void Settings::load()
{
    std::error_code ec;
    std::filesystem::path folder = path_.parent_path();

    // Leftovers of a save that was cut short by a crash: the real file is still whole.
    std::string tempPrefix = atomicTempPrefix(path_);
    // If the folder does not exist yet, the error code makes this loop empty, and the existence
    // check below then starts from defaults.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(tempPrefix) && entry.is_regular_file(ec)) {
            spdlog::info("settings: removing {} left by an interrupted save", entry.path().string());
            std::filesystem::remove(entry.path(), ec);
        }
    }

    if (!std::filesystem::exists(path_, ec)) {
        spdlog::debug("settings: no file at {}, starting from defaults", path_.string());
        return;
    }
    if (!std::filesystem::is_regular_file(path_, ec)) {
        spdlog::error("settings: {} is not a regular file; starting from defaults",
            path_.string());
        return;
    }

    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        spdlog::error("settings: cannot open {}; starting from defaults", path_.string());
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    in.close();

    // With exceptions off, bad input, an empty file included, gives a discarded value instead of a
    // throw.
    nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        keepCorruptFileAside("it is not valid JSON");
        return;
    }
    if (!root.is_object()) {
        keepCorruptFileAside(std::string("its top level is a JSON ") + root.type_name() + ", not an object");
        return;
    }
    for (auto& [key, value] : root.items()) {
        // A value that is not a string is skipped, and since saveLocked() writes only values_, it
        // disappears from the file at the next save.
        if (value.is_string())
            values_.emplace(key, value.get<std::string>());
        else
            spdlog::warn("settings: ignoring \"{}\" in {}: its value is a JSON {}, not a text", key,
                path_.string(), value.type_name());
    }
}

void Settings::keepCorruptFileAside(std::string_view reason)
{
    std::filesystem::path aside = path_;
    aside += ".corrupt-" + utcStamp();
    std::error_code ec;
    // Two corrupt files within the same second would share a name, so a counter is added, "-1" and
    // then "-2", until the name is free. The rename then does not overwrite an earlier copy.
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
        aside = path_;
        aside += ".corrupt-" + utcStamp() + "-" + std::to_string(n);
    }
    std::filesystem::rename(path_, aside, ec);
    if (ec)
        spdlog::error("settings: {} is corrupt ({}); could not keep it aside ({}); starting from defaults",
            path_.string(), reason, ec.message());
    else
        spdlog::error("settings: {} is corrupt ({}); kept it aside as {} and started from defaults",
            path_.string(), reason, aside.string());
}

std::string Settings::getString(std::string_view key, std::string_view defaultValue) const
{
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // Returns a copy, because a reference into the map could be changed by another thread once the
    // lock is released.
    return it != values_.end() ? it->second : std::string(defaultValue);
}

bool Settings::hasKey(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void Settings::setString(std::string_view key, std::string_view value)
{
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
        // An unchanged value costs no disk write. After a failed save it does write, so setting
        // the same value again also serves as a retry.
        if (it->second == value && !lastSaveFailed_)
            return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), std::string(value));
    }
    saveLocked();
}

void Settings::deleteKey(std::string_view key)
{
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // Removing an absent key changes nothing and does not touch the disk, even after a failed
    // save.
    if (it == values_.end())
        return;
    values_.erase(it);
    saveLocked();
}

bool Settings::save()
{
    std::lock_guard lock(mutex_);
    return saveLocked();
}

bool Settings::lastSaveFailed() const
{
    std::lock_guard lock(mutex_);
    return lastSaveFailed_;
}

// The caller must hold mutex_. The mutex is not recursive, so setString() and deleteKey() call
// this instead of save(), which would lock it a second time.
bool Settings::saveLocked()
{
    // Starts as an explicit object so that an empty store is written as "{}"; a default JSON value
    // would be written as "null", which load() sets aside as corrupt.
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [key, value] : values_)
        root[key] = value;
    // Invalid UTF-8 in a value must not make the whole file unwritable: replace such bytes.
    std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!writeFileAtomically(path_, text, error)) {
        spdlog::error("settings: could not save {}: {}; the new values stay in memory for this run",
            path_.string(), error);
        // values_ is left as it is, so a later save() writes everything changed since the last
        // success.
        lastSaveFailed_ = true;
        return false;
    }
    lastSaveFailed_ = false;
    return true;
}

} // namespace engine
