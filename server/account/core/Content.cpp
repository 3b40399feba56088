/*
 * Serves the files embedded in the program by path, as raw text or parsed JSON. The built-in set
 * is put together once, on first use, and shared from then on.
 */
#include "server/account/core/Content.h"

#include "punto/account/embedded/avatarFiles.h"
#include "punto/account/embedded/contentFiles.h"

#include <stdexcept>

namespace punto::account {

const Content& Content::builtIn()
{
    static const Content content = [] {
        std::map<std::string, std::string_view> files = embedded::contentFiles();
        // emplace keeps an existing entry, so a content file wins over an avatar file of the same
        // path.
        for (const auto& [path, text] : embedded::avatarFiles())
            files.emplace(path, text);
        return Content(std::move(files));
    }();
    return content;
}

std::string_view Content::text(std::string_view path) const
{
    auto found = files_.find(std::string(path));
    if (found == files_.end())
        throw std::out_of_range("no content file \"" + std::string(path) + "\"");
    return found->second;
}

nlohmann::json Content::json(std::string_view path) const
{
    // The false turns parse exceptions off, so that the error thrown below can name the file.
    nlohmann::json parsed = nlohmann::json::parse(text(path), nullptr, false);
    if (parsed.is_discarded())
        throw std::runtime_error("content file \"" + std::string(path) + "\" is not valid JSON");
    return parsed;
}

std::vector<std::string> Content::pathsUnder(std::string_view folder) const
{
    std::vector<std::string> paths;
    for (const auto& [path, text] : files_)
        if (path.starts_with(folder))
            paths.push_back(path);
    return paths;
}

} // namespace punto::account
