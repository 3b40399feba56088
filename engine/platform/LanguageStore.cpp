/*
 * Reads and writes the chosen language as a one-field JSON object. No state is kept besides the
 * path, so each read() goes to the disk, and failures are logged and returned, leaving the caller
 * to carry on with its default.
 */
#include "engine/platform/LanguageStore.h"

#include "engine/platform/AtomicFile.h"
#include "engine/platform/PlatformPaths.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

namespace engine {

namespace {
constexpr const char* LanguageField = "language";
}

LanguageStore::LanguageStore(std::filesystem::path folder)
    : path_((folder.empty() ? userDataDirectory() : std::move(folder)) / FileName)
{
}

std::optional<std::string> LanguageStore::read() const
{
    std::error_code ec;
    // A missing file is normal before the first choice, so it gives no log line.
    if (!std::filesystem::exists(path_, ec))
        return std::nullopt;
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        spdlog::warn("localization: cannot open the stored language {}; starting in the default", path_.string());
        return std::nullopt;
    }
    std::stringstream content;
    content << in.rdbuf();
    nlohmann::json root = nlohmann::json::parse(content.str(), nullptr, /*allow_exceptions=*/false);
    // The order matters: the field may be looked up only once the root is known to be an object.
    if (root.is_discarded() || !root.is_object() || !root.contains(LanguageField) || !root[LanguageField].is_string()) {
        spdlog::warn("localization: {} does not hold a stored language (an object with a \"language\" text); "
                     "starting in the default",
            path_.string());
        return std::nullopt;
    }
    return root[LanguageField].get<std::string>();
}

bool LanguageStore::write(std::string_view language) const
{
    nlohmann::json root = nlohmann::json::object();
    root[LanguageField] = std::string(language);
    std::string error;
    // The replace handler swaps invalid UTF-8 for a replacement character; by default dump() would
    // throw on it.
    if (!writeFileAtomically(path_, root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), error)) {
        spdlog::error("localization: cannot store the language {} in {}: {}; it holds for this run only", language,
            path_.string(), error);
        return false;
    }
    return true;
}

} // namespace engine
