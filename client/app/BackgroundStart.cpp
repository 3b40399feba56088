#include "client/app/BackgroundStart.h"

#include "client/foundation/sound/SoundClips.h"

namespace punto {

BackgroundStart::BackgroundStart(std::optional<std::filesystem::path> embeddedData)
    : sounds_(std::async(std::launch::async, [] { SoundClips::prepareAll(); }))
{
    if (embeddedData)
        servers_ = std::async(std::launch::async,
            [folder = std::move(*embeddedData)] { return std::make_unique<EmbeddedServers>(folder); });
}

std::unique_ptr<EmbeddedServers> BackgroundStart::servers()
{
    return servers_.get();
}

} // namespace punto
