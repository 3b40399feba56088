/*
 * Turns a sprite, a colour and the fill settings into mesh geometry. The setters store a value and
 * mark the mesh dirty; populateMesh later reads them all, fits the rectangle to the picture's
 * aspect if asked, and emits either one quad or a fan of triangles. Corners are given as fractions
 * of the drawn rectangle, and position and uv both come from the same fraction, so a partial fill
 * crops the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The picture coordinates of a point given as fractions of the drawn rectangle.
struct UvMap {
    // Fractions count up from the bottom while v counts down from the top row, so fy = 0 maps to
    // vBottom, the larger v.
    float u0 = 0, u1 = 1, vBottom = 1, vTop = 0;
    Vec2 at(float fx, float fy) const { return { u0 + (u1 - u0) * fx, vBottom + (vTop - vBottom) * fy }; }
};

Vertex cornerAt(const Rect& area, const UvMap& uv, float fx, float fy, Color color)
{
    return { area.pointAt({ fx, fy }), color, uv.at(fx, fy) };
}

} // namespace

void Image::setSprite(std::optional<Sprite> sprite, std::string name)
{
    // An empty sprite is stored as none, so the other methods need only ask whether sprite_ is
    // set.
    if (sprite && sprite->empty())
        sprite.reset();
    sprite_ = std::move(sprite);
    spriteName_ = std::move(name);
    setMeshDirty();
}

void Image::setPicture(PicturePtr picture, std::string name)
{
    if (!picture) {
        setSprite(std::nullopt, std::move(name));
        return;
    }
    setSprite(Sprite::whole(std::move(picture)), std::move(name));
}

void Image::setPreserveAspect(PreserveAspect keep)
{
    preserveAspect_ = keep;
    setMeshDirty();
}

void Image::setType(ImageType type)
{
    type_ = type;
    setMeshDirty();
}

void Image::setFillMethod(FillMethod method)
{
    fillMethod_ = method;
    setMeshDirty();
}

void Image::setFillOrigin(FillOrigin origin)
{
    fillOrigin_ = origin;
    setMeshDirty();
}

void Image::setFillDirection(FillDirection direction)
{
    fillDirection_ = direction;
    setMeshDirty();
}

void Image::setFillAmount(float amount)
{
    amount = std::clamp(amount, 0.0f, 1.0f);
    // Compared after clamping, so a timer that keeps passing 1.2 to a full image causes no
    // rebuild.
    if (amount == fillAmount_)
        return;
    fillAmount_ = amount;
    setMeshDirty();
}

Vec2 Image::preferredSize() const
{
    if (!sprite_)
        return {};
    return { static_cast<float>(sprite_->rect.width), static_cast<float>(sprite_->rect.height) };
}

void Image::setNativeSize()
{
    if (sprite_)
        node().setSize(preferredSize());
}

Rect Image::drawnRect() const
{
    Rect area = rect();
    if (preserveAspect_ == PreserveAspect::No || !sprite_ || area.empty())
        return area;
    // A 200 by 100 picture has aspect 2. In a 100 by 100 area the ratio 1 is not above 2, so the
    // width stays and the height becomes 50; a pivot y of 0.5 leaves 25 free below and above.
    Vec2 picture = preferredSize();
    float aspect = picture.x / picture.y;
    Vec2 fitted = area.size();
    if (fitted.x / fitted.y > aspect)
        fitted.x = fitted.y * aspect;
    else
        fitted.y = fitted.x / aspect;
    // The spare room is shared as the pivot shares the rectangle, so the picture stays
    // anchored where the node is anchored.
    Vec2 pivot = node().pivot();
    return { area.x + (area.width - fitted.x) * pivot.x, area.y + (area.height - fitted.y) * pivot.y, fitted.x, fitted.y };
}

Rect Image::spriteUv() const
{
    if (!sprite_)
        return { 0, 0, 1, 1 };
    float w = static_cast<float>(sprite_->picture->width());
    float h = static_cast<float>(sprite_->picture->height());
    const PixelRect& r = sprite_->rect;
    // A sprite 32 pixels wide at x = 64 in a picture 256 wide gets u = 0.25 and width 0.125.
    return { r.x / w, r.y / h, r.width / w, r.height / h };
}

MeshTexture Image::texture() const
{
    if (!sprite_)
        return {};
    return { sprite_->picture, 0 };
}

void Image::populateMesh(Mesh& mesh)
{
    Rect area = drawnRect();
    if (area.empty())
        return;
    Rect uvRect = spriteUv();
    UvMap uv { uvRect.x, uvRect.x + uvRect.width, uvRect.y + uvRect.height, uvRect.y };
    Color c = color();

    // A full fill takes the plain quad whatever its method, so the code below deals with real
    // parts only.
    if (type_ == ImageType::Simple || fillAmount_ >= 1.0f) {
        mesh.addQuad(cornerAt(area, uv, 0, 0, c), cornerAt(area, uv, 1, 0, c), cornerAt(area, uv, 1, 1, c),
            cornerAt(area, uv, 0, 1, c));
        return;
    }
    if (fillAmount_ <= 0)
        return;

    // The part to draw, as fractions of the rectangle: an amount of 0.25 from the right keeps 0.75
    // to 1. An origin that does not belong to the method falls to the else branch, left or bottom.
    float f0x = 0, f1x = 1, f0y = 0, f1y = 1;
    switch (fillMethod_) {
    case FillMethod::Horizontal:
        if (fillOrigin_ == FillOrigin::Right)
            f0x = 1 - fillAmount_;
        else
            f1x = fillAmount_;
        break;
    case FillMethod::Vertical:
        if (fillOrigin_ == FillOrigin::Top)
            f0y = 1 - fillAmount_;
        else
            f1y = fillAmount_;
        break;
    case FillMethod::Radial360:
        addRadialFill(mesh, area, uvRect);
        return;
    }
    mesh.addQuad(cornerAt(area, uv, f0x, f0y, c), cornerAt(area, uv, f1x, f0y, c), cornerAt(area, uv, f1x, f1y, c),
        cornerAt(area, uv, f0x, f1y, c));
}

void Image::addRadialFill(Mesh& mesh, const Rect& area, const Rect& uvRect) const
{
    UvMap uv { uvRect.x, uvRect.x + uvRect.width, uvRect.y + uvRect.height, uvRect.y };
    Color c = color();
    // Angles in degrees, counter-clockwise from the right, on the rectangle seen as a square.
    float start = 90;
    switch (fillOrigin_) {
    case FillOrigin::Right: start = 0; break;
    case FillOrigin::Top: start = 90; break;
    case FillOrigin::Left: start = 180; break;
    case FillOrigin::Bottom: start = 270; break;
    }
    // Angles grow counter-clockwise, so a clockwise fill steps through them with a negative sign.
    float sign = fillDirection_ == FillDirection::Clockwise ? -1.0f : 1.0f;
    float sweep = fillAmount_ * 360.0f;

    // Stretches the ray until its longer component reaches the edge of the unit square: 0 degrees
    // gives (1, 0.5) and 45 degrees gives (1, 1).
    auto boundaryFraction = [](float degrees) {
        float r = degrees * DegToRad;
        float dx = std::cos(r), dy = std::sin(r);
        float reach = std::max(std::abs(dx), std::abs(dy));
        return Vec2 { 0.5f + 0.5f * dx / reach, 0.5f + 0.5f * dy / reach };
    };

    std::vector<float> steps { 0 };
    // The square's corners lie at 45 + 90k degrees; each one inside the sweep is a vertex.
    for (int k = 0; k < 8; ++k) {
        float corner = 45.0f + 90.0f * k;
        // How far the sweep travels before it meets this corner. From 90 clockwise, the corner at
        // 45 gives (45 - 90) * -1 = 45. Adding 720 keeps the value positive for fmod, even for
        // corner 675 with start 0.
        float along = std::fmod((corner - start) * sign + 720.0f, 360.0f);
        if (along > 0 && along < sweep)
            steps.push_back(along);
    }
    steps.push_back(sweep);
    std::sort(steps.begin(), steps.end());
    // Eight corners cover two turns, so each angle can appear twice; sorting has made the repeats
    // neighbours, and without this they would add triangles of no area.
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());

    std::uint32_t centre = mesh.addVertex(cornerAt(area, uv, 0.5f, 0.5f, c));
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Vec2 f = boundaryFraction(start + sign * steps[i]);
        std::uint32_t index = mesh.addVertex(cornerAt(area, uv, f.x, f.y, c));
        if (i > 0) {
            // Swapping the two outer vertices gives both fill directions the same winding.
            if (sign < 0)
                mesh.addTriangle(centre, index, previous);
            else
                mesh.addTriangle(centre, previous, index);
        }
        previous = index;
    }
}

} // namespace engine
