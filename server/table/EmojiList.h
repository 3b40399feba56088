#pragma once

#include "client/foundation/Result.h"

#include <filesystem>
#include <set>
#include <string>

namespace punto::table {

// The emoji names a player may send, read from the list the clients draw their pictures from
// (assets/emoji/emoji.json: {"emoji": [{"name": ..., "codepoint": ...}, ...]}).
Result<std::set<std::string>> loadEmojiNames(const std::filesystem::path& file);

} // namespace punto::table
