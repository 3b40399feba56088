#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Mesh.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class ShineLoop { Repeat, Once };

// A band of light that sweeps across the image on its node, left to right, then waits and
// sweeps again. The band brightens only the image's own pixels (it is the image drawn once
// more, added on top, through a soft band), so it follows the picture's shape.
//
// setEnabled(true/false) turns it on and off; restart() starts a sweep from the left edge now.
class Shine : public Component {
public:
    // The band's width, as a share of the image's width.
    float width = 0.3f;
    // How far the band leans: its top is this share of the width further right than its bottom.
    float slant = 0.35f;
    // Seconds one sweep takes, and seconds between sweeps.
    float duration = 0.7f;
    float interval = 1.8f;
    // The light added at the band's middle; alpha is its strength.
    Color color { 1, 1, 1, 0.7f };
    ShineLoop loop = ShineLoop::Repeat;

    void restart();
    // 0..1 through the current sweep; negative while waiting between sweeps.
    float sweepProgress() const;
    bool isSweeping() const { return sweepProgress() >= 0; }

    // The band's triangles over the graphic's mesh, for drawing additively over it: the parts
    // of each triangle inside the band, coloured by how near they are to its middle. Empty
    // between sweeps. `area` is the image's rectangle the sweep crosses.
    void buildOverlay(const Mesh& imageMesh, const Rect& area, Mesh& overlay) const;

    void onEnable() override;
    void onFrame(double deltaTime) override;

private:
    double time_ = 0;
    bool finished_ = false;
};

} // namespace engine
