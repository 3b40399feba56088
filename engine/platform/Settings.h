#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

// The app's stored settings: texts by key that survive restarts, kept in one JSON object
// ("settings.json") in the user's data folder.
//
// A write takes effect for later reads at once and is saved to the disk straight away, by
// writing a new file and renaming it over the old one, so that a crash at any moment leaves
// either the old value or the new one. A file that cannot be read as a JSON object is kept aside
// under "settings.json.corrupt-<time>" and the app starts from defaults; a save that fails
// (read-only folder, full disk) is logged and the value stays in memory for this run.
class Settings {
public:
    static constexpr std::string_view FileName = "settings.json";

    // Keeps its file in `folder`; an empty path means userDataDirectory().
    explicit Settings(std::filesystem::path folder = {});

    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The process-wide store. It uses userDataDirectory() unless configure() was called first.
    static Settings& instance();
    // Chooses the folder of the process-wide store; meant to be called once by the app before
    // anything reads a setting. A later call replaces the store (tests of whole screens use it).
    static Settings& configure(std::filesystem::path folder);

    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);

    // Writes the current values to the disk. setString and deleteKey call it already; it is
    // public so that the app can retry after a failure. Returns false (and logs) on failure.
    bool save();
    bool lastSaveFailed() const;

    const std::filesystem::path& filePath() const { return path_; }

private:
    void load();
    void keepCorruptFileAside(std::string_view reason);
    bool saveLocked();

    std::filesystem::path path_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> values_;
    bool lastSaveFailed_ = false;
};

} // namespace engine
