#include "client/app/ArtWarmUp.h"

#include "client/layout/LobbyLayouts.h"
#include "engine/scene/Node.h"

#include <spdlog/spdlog.h>

#include <chrono>

namespace punto {

void ArtWarmUp::onFrame(double deltaTime)
{
    if (done_)
        return;
    waited_ += deltaTime;
    if (++frames_ < DelayFrames || waited_ < DelaySeconds)
        return;
    done_ = true;
    const auto start = std::chrono::steady_clock::now();
    {
        engine::Node scratch("LobbyArtWarmUp");
        layout::buildLobby(scratch);
    }
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    spdlog::debug("art warm-up: the lobby's pictures painted in {:.1f} ms", took);
}

} // namespace punto
