/*
 * Supplies the value types for vectors, colours, rotations and affine transforms, with their
 * arithmetic and interpolation. They are plain aggregates passed mostly by value, and their
 * defaults are neutral: zero vectors, opaque white, the identity rotation and the identity matrix.
 * Angles cross this interface in degrees.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float Pi = 3.14159265358979323846f;
constexpr float DegToRad = Pi / 180.0f;
constexpr float RadToDeg = 180.0f / Pi;

struct Vec2 {
    float x = 0, y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return { a.x + b.x, a.y + b.y }; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return { a.x - b.x, a.y - b.y }; }
    friend Vec2 operator*(Vec2 a, float s) { return { a.x * s, a.y * s }; }
    // Compares exactly, with no tolerance, so two results that differ by rounding are unequal.
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vec3 one() { return { 1, 1, 1 }; }
    static constexpr Vec3 all(float v) { return { v, v, v }; }

    friend Vec3 operator+(Vec3 a, Vec3 b) { return { a.x + b.x, a.y + b.y, a.z + b.z }; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return { a.x - b.x, a.y - b.y, a.z - b.z }; }
    friend Vec3 operator*(Vec3 a, float s) { return { a.x * s, a.y * s, a.z * s }; }
    // Multiplies component by component, as for applying a scale; this is neither a dot nor a
    // cross product.
    friend Vec3 operator*(Vec3 a, Vec3 b) { return { a.x * b.x, a.y * b.y, a.z * b.z }; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    friend bool operator==(Vec3, Vec3) = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Colour with components from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color white() { return { 1, 1, 1, 1 }; }
    static constexpr Color black() { return { 0, 0, 0, 1 }; }
    static constexpr Color clear() { return { 0, 0, 0, 0 }; }
    static constexpr Color rgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
    {
        // Dividing by 255 rather than 256 makes the ends exact: 0 gives 0 and 255 gives 1, while
        // 51 gives about 0.2.
        return { r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f };
    }
    Color withAlpha(float alpha) const { return { r, g, b, alpha }; }

    // Alpha is multiplied like the other components, so two half-transparent colours give an alpha
    // of 0.25.
    friend Color operator*(Color a, Color b) { return { a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a }; }
    friend bool operator==(Color, Color) = default;
};

// t is not clamped, so values outside 0 to 1 extrapolate: lerp(2, 4, 1.5) is 5.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return { lerp(a.x, b.x, t), lerp(a.y, b.y, t) }; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return { lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t) }; }
inline Color lerp(Color a, Color b, float t)
{
    return { lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t) };
}

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static Quaternion identity() { return {}; }
    static Quaternion axisAngle(Vec3 axis, float degrees);
    // Rotation by Euler angles in degrees, applied about z, then x, then y.
    static Quaternion euler(Vec3 degrees);

    Vec3 toEuler() const; // degrees, each in [0, 360)
    // This is the conjugate, which equals the inverse only for a unit quaternion; nothing here
    // normalises.
    Quaternion inverse() const { return { -x, -y, -z, w }; }
    Vec3 rotate(Vec3 v) const;

    friend Quaternion operator*(Quaternion a, Quaternion b);
};

Quaternion slerp(Quaternion a, Quaternion b, float t);
float angleBetween(Quaternion a, Quaternion b); // degrees

// Column-major affine transform.
struct Mat4 {
    float m[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

    static Mat4 trs(Vec3 translation, Quaternion rotation, Vec3 scale);
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformVector(Vec3 v) const;
    // Columns lie one after another, so the fourth, holding the translation, starts at index 12.
    Vec3 translation() const { return { m[12], m[13], m[14] }; }
    Mat4 inverse() const;

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

// The shortest signed difference from one angle to another, in (-180, 180].
inline float deltaAngle(float from, float to)
{
    // fmod keeps the sign of its first argument and stays within 360 of zero, so one correction is
    // enough. From 350 to 10 gives -340, then 20; from 10 to 350 gives 340, then -20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    else if (d <= -180.0f)
        d += 360.0f;
    return d;
}

} // namespace engine
