/*
 * Holds the shared colours of the drawn pictures and texts as compile-time constants, so a change
 * here reaches every layout that uses them. Being inline, each is a single object across all
 * sources that include it.
 */
#pragma once

#include "engine/core/Math.h"

namespace punto::palette {

// The colours of the game's look: deep felt greens, polished gold, ivory text.
inline constexpr engine::Color FeltLight = engine::Color::rgba8(0x1F, 0x7A, 0x4D);
// The light and dark or top and bottom members of a pair are the two ends of a shading; change
// them together.
inline constexpr engine::Color FeltDark = engine::Color::rgba8(0x06, 0x2E, 0x1D);
inline constexpr engine::Color PanelTop = engine::Color::rgba8(0x17, 0x5C, 0x3E);
inline constexpr engine::Color PanelBottom = engine::Color::rgba8(0x08, 0x2A, 0x1C);
inline constexpr engine::Color GoldLight = engine::Color::rgba8(0xFF, 0xE7, 0x9A);
inline constexpr engine::Color Gold = engine::Color::rgba8(0xD9, 0xAA, 0x45);
inline constexpr engine::Color GoldDark = engine::Color::rgba8(0x8E, 0x5F, 0x1A);
inline constexpr engine::Color Burgundy = engine::Color::rgba8(0x8A, 0x1B, 0x2C);
inline constexpr engine::Color BurgundyDark = engine::Color::rgba8(0x45, 0x08, 0x12);
inline constexpr engine::Color Ivory = engine::Color::rgba8(0xFB, 0xF3, 0xDC);
inline constexpr engine::Color Ink = engine::Color::rgba8(0x3A, 0x22, 0x05);
// The fourth byte is the opacity: 0xA6 is about 65 percent, and the toast's 0xE0 about 88.
inline constexpr engine::Color Backdrop = engine::Color::rgba8(0x00, 0x00, 0x00, 0xA6);
inline constexpr engine::Color ToastFill = engine::Color::rgba8(0x05, 0x14, 0x0D, 0xE0);

} // namespace punto::palette
