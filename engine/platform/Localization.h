#pragma once

#include "engine/core/Event.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Phrase lookup by key in the current language. Each language is one JSON file named after it
// ("English.json", "Korean.json") holding an object of phrase key -> text.
class Localization {
public:
    static constexpr std::string_view English = "English";
    static constexpr std::string_view Korean = "Korean";

    // An empty localization: no languages until load() is called. The current language is
    // English until set otherwise.
    Localization() = default;

    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // The process-wide localization, loaded on first use from assetsDirectory()/localization.
    static Localization& instance();

    // Reads every "<Language>.json" in `folder`, replacing what was loaded before. A file that
    // is not a JSON object of texts is logged and skipped (its entries that are texts are kept).
    // Returns the number of languages loaded. The current language is kept when it is among
    // them; otherwise English, or the first loaded, becomes current.
    std::size_t load(const std::filesystem::path& folder);

    const std::string& language() const { return language_; }
    std::vector<std::string> languages() const;
    bool hasLanguage(std::string_view name) const;

    // Switches the current language and raises languageChanged when it changed. An unknown
    // name is logged and refused (returns false); the current language stays.
    bool setLanguage(std::string_view name);

    // The text of the phrase in the current language. A key that the language lacks is logged
    // once and comes back as the key itself, so a screen shows something readable.
    std::string text(std::string_view key) const;
    bool hasText(std::string_view key) const;

    // Raised after the current language changed; screens re-read their texts.
    Event<> languageChanged;

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table* currentTable() const;

    std::map<std::string, Table, std::less<>> tables_;
    std::string language_ { English };
    mutable std::set<std::string, std::less<>> reportedMissing_;
};

} // namespace engine
