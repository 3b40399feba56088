#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where the localization keeps the language the user chose, so that the next start opens in it:
// one small JSON file ("language.json", {"language": "<name>"}) in the user's data folder,
// apart from the app's own settings. A write replaces the file atomically, so a crash leaves the
// old choice or the new one; a file that does not read as that object is logged and ignored.
class LanguageStore {
public:
    static constexpr std::string_view FileName = "language.json";

    // Keeps its file in `folder`; an empty path means userDataDirectory().
    explicit LanguageStore(std::filesystem::path folder = {});

    // The stored choice, or none when nothing (readable) was stored.
    std::optional<std::string> read() const;
    // Stores the choice; false (and a log line) when the file cannot be written.
    bool write(std::string_view language) const;

    const std::filesystem::path& filePath() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace engine
