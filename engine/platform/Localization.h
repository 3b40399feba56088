#pragma once

#include "engine/core/Event.h"
#include "engine/platform/LanguageStore.h"

#include <filesystem>
#include <map>
#include <optional>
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
    // Returns the number of languages loaded. The stored choice (rememberChoiceIn) becomes
    // current when it is among them; else the current language is kept when it is; otherwise
    // English, or the first loaded, becomes current.
    std::size_t load(const std::filesystem::path& folder);

    const std::string& language() const { return language_; }
    std::vector<std::string> languages() const;
    bool hasLanguage(std::string_view name) const;

    // Switches the current language and raises languageChanged when it changed. An unknown
    // name is logged and refused (returns false); the current language stays. With a store
    // (rememberChoiceIn) the choice is also written there, so the next start opens in it.
    bool setLanguage(std::string_view name);

    // Keeps the chosen language in a LanguageStore in `folder` (empty: the user's data folder)
    // from now on, and switches to the language stored there: at once when it is loaded, else
    // when a later load() brings it. A stored name that no load brings is logged and ignored.
    // The app calls it once at start-up; a localization without a store forgets its choice.
    void rememberChoiceIn(const std::filesystem::path& folder = {});
    // The language the store held when rememberChoiceIn read it, if any.
    const std::optional<std::string>& storedChoice() const { return storedChoice_; }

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
    std::optional<LanguageStore> store_;
    std::optional<std::string> storedChoice_;
    mutable std::set<std::string, std::less<>> reportedMissing_;
};

} // namespace engine
