#pragma once

#include "engine/platform/Picture.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace punto {

// One emoji a player may send: the name that travels in the emoji events and the code point
// its picture is drawn from.
struct EmojiEntry {
    std::string name;
    char32_t codepoint = 0;
};

// The table's emoji pictures, drawn from the colour emoji font of the system and registered
// as "Emoji/<name>" for every name of assets/emoji/emoji.json, the list the table server
// checks the names against. A picture file of the same path replaces a drawn one.
struct EmojiArt {
    static constexpr std::string_view Folder = "Emoji";
    static constexpr std::string_view FontFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    // The font holds one bitmap size; pictures are made square at about that size.
    static constexpr int PictureSize = 136;

    // The list of the assets folder, read on first use; empty (logged once) when unreadable.
    static const std::vector<EmojiEntry>& list();
    // Reads a list file; an entry without a name or with a code point that is not hexadecimal
    // fails the whole file, so that client and server never disagree on a half-read list.
    static std::vector<EmojiEntry> readList(const std::filesystem::path& file, std::string* error);
    static bool has(std::string_view name);
    static std::string pathFor(std::string_view name);

    // Registers "Emoji/<name>" for every entry of list() (once per resources object).
    static void registerWith(engine::Resources& resources);

    // The glyph drawn in colour on a square transparent picture; a plain disc (logged) when the
    // font or the glyph is missing, so the table still shows something to press.
    static engine::PicturePtr draw(char32_t codepoint);
};

} // namespace punto
