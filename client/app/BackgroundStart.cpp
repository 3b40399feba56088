/*
 * Starts each job in the constructor with std::async and hands over its result, or its exception,
 * through a future. Such a future also blocks in its destructor, so destroying this object waits
 * for jobs not yet collected.
 */
#include "client/app/BackgroundStart.h"

#include "client/foundation/sound/SoundClips.h"
#include "client/layout/SplashLayout.h"

namespace punto {

BackgroundStart::BackgroundStart(std::optional<std::filesystem::path> embeddedData)
    : sounds_(std::async(std::launch::async, [] { SoundClips::prepareAll(); }))
    , pictures_(std::async(std::launch::async, [] { layout::paintSplashArt(); }))
{
    if (embeddedData)
        servers_ = std::async(std::launch::async,
            [folder = std::move(*embeddedData)] { return std::make_unique<EmbeddedServers>(folder); });
}

void BackgroundStart::waitForPictures()
{
    // get() empties the future, so a second call returns at once.
    if (pictures_.valid())
        pictures_.get();
}

std::unique_ptr<EmbeddedServers> BackgroundStart::servers()
{
    return servers_.get();
}

} // namespace punto
