/*
 * Looks up phrases by key in one table per language and keeps track of the current language.
 * load() builds the tables from a folder of JSON files, rememberChoiceIn() attaches a
 * LanguageStore and applies its choice, and setLanguage() switches and saves. The last two may run
 * in either order with load(), since each applies the stored choice when it has both the choice
 * and its table. languageChanged is raised only when the current language really differs.
 */
#include "engine/platform/Localization.h"

#include "engine/platform/PlatformPaths.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

namespace engine {

Localization& Localization::instance()
{
    static Localization localization;
    // A second static makes the load run once, on the first call; later calls go straight to the
    // return.
    static const bool loaded = [] {
        std::filesystem::path folder = assetsDirectory() / "localization";
        if (localization.load(folder) == 0)
            spdlog::error("localization: no phrase tables found under {}; every text shows its key", folder.string());
        return true;
    }();
    (void)loaded;
    return localization;
}

std::size_t Localization::load(const std::filesystem::path& folder)
{
    std::map<std::string, Table, std::less<>> tables;
    std::error_code ec;
    // With the error code given, an unreadable folder yields an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::filesystem::path& file = entry.path();
        if (file.extension() != ".json" || !entry.is_regular_file(ec))
            continue;
        std::ifstream in(file, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        nlohmann::json root = nlohmann::json::parse(content.str(), nullptr, /*allow_exceptions=*/false);
        if (root.is_discarded() || !root.is_object()) {
            spdlog::error("localization: {} is not a JSON object of phrase texts; language skipped", file.string());
            continue;
        }
        Table table;
        for (auto& [key, value] : root.items()) {
            if (value.is_string())
                table.emplace(key, value.get<std::string>());
            else
                spdlog::warn("localization: {}: phrase \"{}\" is a JSON {}, not a text; skipped", file.string(), key,
                    value.type_name());
        }
        // The file name is the language name: "French.json" becomes "French".
        tables.emplace(file.stem().string(), std::move(table));
    }
    if (ec)
        spdlog::error("localization: cannot read the folder {}: {}", folder.string(), ec.message());

    tables_ = std::move(tables);
    // Lets phrases still missing from the new tables be logged again.
    reportedMissing_.clear();
    if (tables_.empty())
        return 0;
    std::string previous = language_;
    // The stored choice wins, then the current language, then English, then the first name in
    // sorted order: with only French and German tables and neither of the first two available,
    // French is picked.
    if (storedChoice_ && hasLanguage(*storedChoice_))
        language_ = *storedChoice_;
    else if (!hasLanguage(language_))
        language_ = hasLanguage(English) ? std::string(English) : tables_.begin()->first;
    if (storedChoice_ && !hasLanguage(*storedChoice_))
        spdlog::warn("localization: the stored language \"{}\" has no phrase table; staying with {}", *storedChoice_,
            language_);
    if (previous != language_)
        languageChanged();
    return tables_.size();
}

std::vector<std::string> Localization::languages() const
{
    std::vector<std::string> names;
    for (const auto& [name, table] : tables_)
        names.push_back(name);
    return names;
}

bool Localization::hasLanguage(std::string_view name) const
{
    return tables_.find(name) != tables_.end();
}

bool Localization::setLanguage(std::string_view name)
{
    if (!hasLanguage(name)) {
        spdlog::warn("localization: unknown language \"{}\"; staying with {}", name, language_);
        return false;
    }
    // Comes before the check for an unchanged language, so choosing the one already shown still
    // saves it, for example when it was only a fallback.
    if (store_ && storedChoice_ != name) {
        store_->write(name);
        storedChoice_ = std::string(name);
    }
    if (language_ == name)
        return true;
    // Set before the event, so listeners that call text() get the new language.
    language_ = name;
    languageChanged();
    return true;
}

void Localization::rememberChoiceIn(const std::filesystem::path& folder)
{
    store_.emplace(folder);
    storedChoice_ = store_->read();
    // Without tables the choice is only kept; load() applies it later.
    if (!storedChoice_ || tables_.empty())
        return;
    if (!hasLanguage(*storedChoice_)) {
        spdlog::warn("localization: the stored language \"{}\" has no phrase table; staying with {}", *storedChoice_,
            language_);
        return;
    }
    if (language_ != *storedChoice_) {
        language_ = *storedChoice_;
        languageChanged();
    }
}

// The pointer leads into tables_, so it holds only until the next load(). Null means the current
// language has no table.
const Localization::Table* Localization::currentTable() const
{
    auto it = tables_.find(language_);
    return it != tables_.end() ? &it->second : nullptr;
}

std::string Localization::text(std::string_view key) const
{
    if (const Table* table = currentTable()) {
        auto it = table->find(key);
        if (it != table->end())
            return it->second;
    }
    // The language is part of the tag, as in "French/some_key", so a missing phrase is logged once
    // per language and not at each lookup.
    std::string tag = language_ + "/" + std::string(key);
    if (reportedMissing_.insert(tag).second)
        spdlog::warn("localization: no {} text for phrase \"{}\"; showing the key", language_, key);
    return std::string(key);
}

bool Localization::hasText(std::string_view key) const
{
    const Table* table = currentTable();
    return table && table->find(key) != table->end();
}

} // namespace engine
