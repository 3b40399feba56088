#pragma once

#include <filesystem>

namespace engine {

// Where the app keeps the user's files: $PUNTO_DATA_DIR when set, else $XDG_DATA_HOME/punto,
// else ~/.local/share/punto. The folder is not created here; writers create it when they
// first need it, so that merely asking never touches the disk.
std::filesystem::path userDataDirectory();

// The folder that holds the app's shipped assets (phrase tables, sounds, pictures):
// $PUNTO_ASSETS_DIR when set, else the folder the build was configured with.
std::filesystem::path assetsDirectory();

} // namespace engine
