#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace punto::account {

// The service's seed content: the data files under server/account/content, by their path
// there ("leagues.json", "pages/faqs.kr.txt"). Built into the program, so a server runs
// without its source folder.
class Content {
public:
    explicit Content(std::map<std::string, std::string_view> files) : files_(std::move(files)) { }
    // The files built into this program, and "avatars.json" (the avatar names the client has).
    static const Content& builtIn();

    bool has(std::string_view path) const { return files_.count(std::string(path)) != 0; }
    // The file's text; throws std::out_of_range naming the file when there is none.
    std::string_view text(std::string_view path) const;
    // The file read as JSON; throws std::runtime_error naming the file when it does not parse.
    nlohmann::json json(std::string_view path) const;
    // The paths under a folder ("pages/").
    std::vector<std::string> pathsUnder(std::string_view folder) const;

private:
    std::map<std::string, std::string_view> files_;
};

} // namespace punto::account
