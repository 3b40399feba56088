#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Picture.h"

#include <string_view>

namespace engine {
class Resources;
}

namespace punto {

// The pictures of the dialog framework, generated in code and registered with the resources
// under these paths, so that a picture file of the same path replaces a generated one without
// a code change. Each picture is made at the size its element is laid out with (one pixel a
// canvas unit), so rounded corners keep their shape.
struct FrameworkArt {
    static constexpr std::string_view ConfirmPanel = "Framework/ConfirmPanel";
    static constexpr std::string_view MessagePanel = "Framework/MessagePanel";
    static constexpr std::string_view LoaderPanel = "Framework/LoaderPanel";
    static constexpr std::string_view BasicPanel = "Framework/BasicPanel";
    static constexpr std::string_view ToastPill = "Framework/Toast";
    static constexpr std::string_view GoldButton = "Framework/GoldButton";
    static constexpr std::string_view BurgundyButton = "Framework/BurgundyButton";
    static constexpr std::string_view CloseButton = "Framework/CloseButton";
    static constexpr std::string_view OuterRing = "Framework/LoaderRing1";
    static constexpr std::string_view MiddleRing = "Framework/LoaderRing2";
    static constexpr std::string_view InnerRing = "Framework/LoaderRing3";
    static constexpr std::string_view Divider = "Framework/Divider";

    // Panels carry a soft shadow this wide around their edge, inside the picture.
    static constexpr int ShadowMargin = 28;

    // Laid-out sizes (of the whole picture, shadow included for panels).
    static constexpr engine::Vec2 ConfirmPanelSize { 1100, 600 };
    static constexpr engine::Vec2 MessagePanelSize { 1100, 520 };
    static constexpr engine::Vec2 LoaderPanelSize { 640, 500 };
    static constexpr engine::Vec2 BasicPanelSize { 1500, 860 };
    static constexpr engine::Vec2 ToastSize { 1000, 120 };
    static constexpr engine::Vec2 ButtonSize { 340, 110 };
    static constexpr engine::Vec2 CloseButtonSize { 92, 92 };
    static constexpr engine::Vec2 DividerSize { 760, 14 };
    static constexpr float OuterRingSize = 260;
    static constexpr float MiddleRingSize = 196;
    static constexpr float InnerRingSize = 132;

    // Registers every picture above (once per resources object; later calls do nothing).
    static void registerWith(engine::Resources& resources);

    // The generators, for callers that want a picture without the resources.
    static engine::PicturePtr panel(int width, int height);
    enum class ButtonStyle { Gold, Burgundy };
    static engine::PicturePtr button(int width, int height, ButtonStyle style);
    static engine::PicturePtr closeButton(int size);
    // An arc of three quarters of a turn whose tail fades out, so its spin is easy to follow;
    // its bright head leads when the ring turns the given way on screen.
    enum class Spin { Clockwise, CounterClockwise };
    static engine::PicturePtr ring(int size, float thickness, engine::Color colour, Spin spin);
    static engine::PicturePtr toast(int width, int height);
    static engine::PicturePtr divider(int width, int height);
};

} // namespace punto
