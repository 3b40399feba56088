#include "engine/platform/PlatformPaths.h"

#include <cstdlib>

#ifndef PUNTO_ASSETS_DIR
#error "PUNTO_ASSETS_DIR must name the assets folder"
#endif

namespace engine {

static const char* nonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path userDataDirectory()
{
    if (const char* dir = nonEmptyEnv("PUNTO_DATA_DIR"))
        return dir;
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"))
        return std::filesystem::path(xdg) / "punto";
    if (const char* home = nonEmptyEnv("HOME"))
        return std::filesystem::path(home) / ".local" / "share" / "punto";
    // No home at all (a bare service account): the working folder is the only sane choice.
    return std::filesystem::current_path() / "punto-data";
}

std::filesystem::path assetsDirectory()
{
    if (const char* dir = nonEmptyEnv("PUNTO_ASSETS_DIR"))
        return dir;
    return PUNTO_ASSETS_DIR;
}

} // namespace engine
