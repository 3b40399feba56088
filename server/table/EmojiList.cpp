/*
 * Loads the emoji list strictly: a file that cannot be opened or parsed, or a single bad entry,
 * yields a failure naming the file and never a partial set.
 */
#include "server/table/EmojiList.h"

#include "client/foundation/RecordJson.h"

#include <fstream>
#include <sstream>

namespace punto::table {

Result<std::set<std::string>> loadEmojiNames(const std::filesystem::path& file)
{
    using Names = Result<std::set<std::string>>;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Names::failure("cannot open " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = fromJsonText<Json>(text.str());
    if (!parsed)
        return Names::failure(file.string() + ": " + parsed.error());
    const Json& root = parsed.value();
    // For a root that is not an object, end() stands in, and the test below refuses it before the
    // iterator is used.
    auto list = root.is_object() ? root.find("emoji") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array())
        return Names::failure(file.string() + ": no \"emoji\" list");
    std::set<std::string> names;
    for (const Json& entry : *list) {
        auto name = entry.is_object() ? entry.find("name") : entry.end();
        if (!entry.is_object() || name == entry.end() || !name->is_string() || name->get<std::string>().empty())
            return Names::failure(file.string() + ": an entry without a name");
        // A repeated name is kept once, and an empty list succeeds with an empty set.
        names.insert(name->get<std::string>());
    }
    return Names::success(std::move(names));
}

} // namespace punto::table
