/*
 * Runs a small state machine, one step per onFrame call: count up a start delay, build the lobby,
 * build the loader, then stay idle. Each build step makes a detached node of canvas size, lets the
 * layout code paint into it, passes it to the optional drawing hook and drops it when the case's
 * scope ends. What remains is only what the layouts and the hook stored elsewhere.
 */
#include "client/app/ArtWarmUp.h"

#include "client/layout/DialogLayouts.h"
#include "client/layout/LobbyLayouts.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

#include <chrono>

namespace punto {

void ArtWarmUp::onFrame(double deltaTime)
{
    const auto start = std::chrono::steady_clock::now();
    switch (step_) {
    case Step::Waiting:
        waited_ += deltaTime;
        // The increment stands first so that frames count even while the time is short. At a
        // steady 60 Hz the time decides, at about the twelfth frame; after a first step of 0.5 s
        // the sixth frame decides.
        if (++frames_ >= DelayFrames && waited_ >= DelaySeconds)
            step_ = Step::Lobby;
        return;
    case Step::Lobby: {
        // Canvas-sized, as the screen layer that the lobby opens on.
        auto lobby = std::make_unique<engine::Node>("LobbyWarmUp");
        lobby->setSize(engine::Canvas::referenceSize());
        layout::LobbyLayoutRefs parts = layout::buildLobby(*lobby);
        if (prepareDrawing) {
            for (const engine::Ref<engine::Text>& filledIn : { parts.name, parts.level, parts.chips })
                if (filledIn)
                    filledIn->prepareGlyphs(FilledInCharacters);
            // The mail counter is a node whose text sits on a child, so each lookup may come back
            // empty and is then skipped.
            if (parts.msgCount)
                if (auto* count = parts.msgCount->findChild("Count"))
                    if (auto* text = count->getComponent<engine::Text>())
                        text->prepareGlyphs(FilledInCharacters);
        }
        warmUp(*lobby);
        step_ = Step::Loader;
        break;
    }
    case Step::Loader: {
        // The loader opens as soon as the notice is read, over the connection's first frames.
        auto layer = std::make_unique<engine::Node>("LoaderWarmUp");
        layer->setSize(engine::Canvas::referenceSize());
        layer->addChild(layout::loaderDialog());
        warmUp(*layer);
        step_ = Step::Done;
        break;
    }
    case Step::Done:
        return;
    }
    tookMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Reached with Done only in the frame that built the loader, since later frames return above;
    // the time logged is the sum of both builds.
    if (step_ == Step::Done)
        spdlog::debug("art warm-up: the lobby's and the loader's pictures {} in {:.1f} ms",
            prepareDrawing ? "painted and uploaded" : "painted", tookMs_);
}

// Without the hook nothing is left to do, because building the layout has already painted it. The
// hook must not keep the node, which dies with the caller's step.
void ArtWarmUp::warmUp(engine::Node& screen)
{
    if (prepareDrawing)
        prepareDrawing(screen);
}

} // namespace punto
