#pragma once

#include "engine/platform/Sprite.h"
#include "engine/ui/Graphic.h"

#include <optional>
#include <string>

namespace engine {

enum class PreserveAspect { No, Yes };
enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts: the edge a horizontal or vertical fill grows from, or the direction a
// radial fill starts from (Top is twelve o'clock).
enum class FillOrigin { Left, Right, Bottom, Top };
enum class FillDirection { Clockwise, CounterClockwise };

// A picture, or a plain coloured rectangle when it has none, drawn over the node's rectangle
// and multiplied by its colour. It can keep the picture's aspect (fitted inside the rectangle,
// placed by the node's pivot) and can show only a part of itself (a filled image, for timers
// and progress bars).
class Image : public Graphic {
public:
    const std::optional<Sprite>& sprite() const { return sprite_; }
    // The name is kept for code that asks which picture an image shows (emoji, avatars).
    void setSprite(std::optional<Sprite> sprite, std::string name = {});
    void setPicture(PicturePtr picture, std::string name = {});
    const std::string& spriteName() const { return spriteName_; }

    PreserveAspect preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(PreserveAspect keep);

    ImageType type() const { return type_; }
    void setType(ImageType type);
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(FillOrigin origin);
    FillDirection fillDirection() const { return fillDirection_; }
    void setFillDirection(FillDirection direction);
    // 0 shows nothing, 1 everything; clamped.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

    // The picture's size in pixels (one pixel per canvas unit); zero without a picture.
    Vec2 preferredSize() const;
    // Sizes the node to the picture.
    void setNativeSize();

    // The rectangle the picture covers: the node's rectangle, or the part of it that keeps the
    // picture's aspect.
    Rect drawnRect() const;
    // Where the sprite lies in its picture, in uv (v = 0 at the top row).
    Rect spriteUv() const;

    MeshTexture texture() const override;

protected:
    void populateMesh(Mesh& mesh) override;

private:
    void addRadialFill(Mesh& mesh, const Rect& area, const Rect& uv) const;

    std::optional<Sprite> sprite_;
    std::string spriteName_;
    PreserveAspect preserveAspect_ = PreserveAspect::No;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    FillDirection fillDirection_ = FillDirection::Clockwise;
    float fillAmount_ = 1;
};

} // namespace engine
