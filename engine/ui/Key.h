#pragma once

#include <cstdint>

namespace engine {

// Keys the UI reacts to. Escape is also the phone's back key.
enum class Key {
    Unknown,
    Escape,
    Enter,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

enum class KeyModifier : std::uint8_t { None = 0, Shift = 1, Control = 2, Alt = 4 };

// A set of modifier keys held with a key.
class KeyModifiers {
public:
    constexpr KeyModifiers() = default;
    constexpr KeyModifiers(KeyModifier m) : bits_(static_cast<std::uint8_t>(m)) { }
    constexpr bool has(KeyModifier m) const { return (bits_ & static_cast<std::uint8_t>(m)) != 0; }
    constexpr KeyModifiers with(KeyModifier m) const
    {
        KeyModifiers r = *this;
        r.bits_ |= static_cast<std::uint8_t>(m);
        return r;
    }
    friend constexpr bool operator==(KeyModifiers, KeyModifiers) = default;

private:
    std::uint8_t bits_ = 0;
};

} // namespace engine
