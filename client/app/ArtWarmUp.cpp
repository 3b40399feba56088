#include "client/app/ArtWarmUp.h"

#include "client/layout/DialogLayouts.h"
#include "client/layout/LobbyLayouts.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

#include <spdlog/spdlog.h>

#include <chrono>

namespace punto {

void ArtWarmUp::onFrame(double deltaTime)
{
    const auto start = std::chrono::steady_clock::now();
    switch (step_) {
    case Step::Waiting:
        waited_ += deltaTime;
        if (++frames_ >= DelayFrames && waited_ >= DelaySeconds)
            step_ = Step::Paint;
        return;
    case Step::Paint:
        // Canvas-sized, as the screen layer that the lobby and the loader open on.
        scratch_ = std::make_unique<engine::Node>("ArtWarmUp");
        scratch_->setSize(engine::Canvas::referenceSize());
        layout::buildLobby(*scratch_);
        // The loader opens as soon as the notice is read, over the connection's first frames.
        scratch_->addChild(layout::loaderDialog());
        step_ = prepareDrawing ? Step::Prepare : Step::Done;
        break;
    case Step::Prepare:
        prepareDrawing(*scratch_, FilledInCharacters);
        step_ = Step::Done;
        break;
    case Step::Done:
        return;
    }
    tookMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (step_ == Step::Done) {
        scratch_.reset();
        spdlog::debug("art warm-up: the lobby's and the loader's pictures {} in {:.1f} ms",
            prepareDrawing ? "painted and uploaded" : "painted", tookMs_);
    }
}

} // namespace punto
