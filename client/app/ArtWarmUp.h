#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class Node;
}

namespace punto {

// The lobby's art is painted in code when its screen is first built, which held up the first
// lobby frame after a sign-in by tens of milliseconds. The splash waits a full second before it
// does anything, so this paints that art then: shortly after the start it builds the lobby's
// layout once on an object outside the scene and throws the object away; the painted pictures
// stay in the picture store, where the real lobby finds them. The connection's loader, which
// opens right after the idle second, is painted the same way.
//
// With a window, the renderer also readies those objects (`prepareDrawing`): their pictures are
// uploaded and their texts' glyphs written into the glyph atlas then, with the letters and digits
// of the texts that the lobby fills in from the service's answers. Otherwise the loader's and
// the lobby's first frames each paid for it: an atlas that changes while the last frame still
// draws from it makes the GL wait for that frame (about 0.1 s each under Mesa's software GL).
class ArtWarmUp : public engine::Component {
public:
    // Readies what drawing a tree takes, without drawing it.
    using Preparer = std::function<void(engine::Node&)>;

    // What the lobby's header shows once the service's answers fill it in: the player's name,
    // level, chips ("1 Lac", "2.5 Cr") and unread mails.
    static constexpr std::u32string_view FilledInCharacters
        = U" 0123456789,.:+-%/()abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

    // Late enough that the splash has drawn its first frames, early in its idle second. Both
    // count: the first frame's step can be long on its own (it covers the scene's building).
    static constexpr double DelaySeconds = 0.2;
    static constexpr int DelayFrames = 6;

    void onFrame(double deltaTime) override;

    bool done() const { return step_ == Step::Done; }

    // Readies what drawing a tree takes, without drawing it (the window's renderer); none
    // without a window.
    Preparer prepareDrawing;

private:
    // One screen a frame: a frame longer than a quarter second would cost the splash's clock
    // the rest (the frame loop advances at most that much at once). A screen is painted and
    // readied in the same frame: pictures made in a frame and not drawn give their pixels back
    // after it, and readying them a frame later would paint them again.
    enum class Step { Waiting, Lobby, Loader, Done };

    void warmUp(engine::Node& screen);

    Step step_ = Step::Waiting;
    double waited_ = 0;
    int frames_ = 0;
    double tookMs_ = 0;
};

} // namespace punto
