#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces the file at `path` with `contents` so that a reader (or the next start after a crash
// or a power cut) sees either the old file or the new one, never a torn mix: the text goes to a
// temporary file in the same folder, is flushed to the disk, and is then renamed over the old
// file; the folder is flushed too so that the rename itself survives. The folder is created when
// missing. On failure the old file is untouched, the temporary file is removed, and the reason is
// returned in `error`.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string& error);

// The prefix of the temporary files writeFileAtomically leaves behind when the process dies
// between writing and renaming; such leftovers can be deleted by whoever owns the file.
std::string atomicTempPrefix(const std::filesystem::path& path);

} // namespace engine
