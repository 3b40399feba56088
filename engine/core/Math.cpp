/*
 * Rotation and transform arithmetic for the scene: quaternions built from axes or Euler degrees,
 * blended and compared, and 4x4 matrices composed, applied and inverted. The functions hold no
 * state and return new values. Products of both kinds apply the right-hand factor first, so a
 * parent's transform goes on the left. Rotating, blending, comparing and building a matrix all
 * take quaternions to be of unit length; only slerp normalises its result.
 */
#include "engine/core/Math.h"

namespace engine {

// The axis may have any length but zero, for which a default Quaternion is returned instead of
// dividing by zero.
Quaternion Quaternion::axisAngle(Vec3 axis, float degrees)
{
    float len = axis.length();
    if (len == 0)
        return {};
    float half = degrees * DegToRad * 0.5f;
    // Dividing by the length here normalises the axis: (0, 2, 0) at 180 degrees gives s = 0.5 and
    // so y = 1, w = 0.
    float s = std::sin(half) / len;
    return { axis.x * s, axis.y * s, axis.z * s, std::cos(half) };
}

Quaternion Quaternion::euler(Vec3 d)
{
    Quaternion qx = axisAngle({ 1, 0, 0 }, d.x);
    Quaternion qy = axisAngle({ 0, 1, 0 }, d.y);
    Quaternion qz = axisAngle({ 0, 0, 1 }, d.z);
    // Turns about z first, then x, then y. toEuler() is derived for this order, so the two must
    // change together.
    return qy * qx * qz;
}

Quaternion operator*(Quaternion a, Quaternion b)
{
    return {
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
        a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
        a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
        a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
    };
}

// Needs a unit quaternion. A 90 degree turn about y takes (1, 0, 0) to (0, 0, -1).
Vec3 Quaternion::rotate(Vec3 v) const
{
    // v' = q v q*, expanded.
    Vec3 u { x, y, z };
    auto cross = [](Vec3 a, Vec3 b) { return Vec3 { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x }; };
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

static float wrap360(float degrees)
{
    float r = std::fmod(degrees, 360.0f);
    if (r < 0)
        r += 360.0f;
    // A tiny negative angle from rounding, such as -0.0001, has just become 359.9999; it is
    // reported as 0 so that an unturned axis doesn't read as almost a full turn.
    if (r >= 359.9995f)
        r = 0;
    return r;
}

// The angles may differ from those given to euler() while meaning the same rotation, since x comes
// from an arcsine: (100, 0, 0) comes back as (80, 180, 180).
Vec3 Quaternion::toEuler() const
{
    // Inverse of euler(): R = Ry * Rx * Rz.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.26 degrees of straight up or down, both atan2 arguments of the general case
    // shrink towards 0 and their ratio is mostly noise. Here x snaps to 90 or -90, and (90, 50,
    // 20) comes back as (90, 30, 0).
    if (std::abs(sinX) > 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        // Gimbal lock: the z turn folds into y.
        ez = 0;
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * RadToDeg;
    } else {
        ex = std::asin(sinX) * RadToDeg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * RadToDeg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * RadToDeg;
    }
    return { wrap360(ex), wrap360(ey), wrap360(ez) };
}

Quaternion slerp(Quaternion a, Quaternion b, float t)
{
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b makes the blend take the shorter way round.
    if (dot < 0) {
        b = { -b.x, -b.y, -b.z, -b.w };
        dot = -dot;
    }
    float wa, wb;
    // For nearly equal rotations sin(theta) nears 0 and the division below would break down, so
    // plain linear weights are used.
    if (dot > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(dot);
        float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quaternion q { a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb };
    // Linear weights leave the result slightly shorter than 1, so it is brought back to unit
    // length.
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return { q.x / n, q.y / n, q.z / n, q.w / n };
}

float angleBetween(Quaternion a, Quaternion b)
{
    // The absolute value makes q and -q count as 0 degrees apart and keeps the result within 0 to
    // 180; the min keeps rounding from giving acos a value above 1.
    float dot = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(dot, 1.0f)) * RadToDeg;
}

// Scale is applied first, then rotation, then translation. Storage is by columns: each scale
// factor multiplies one column, and the translation sits in elements 12 to 14.
Mat4 Mat4::trs(Vec3 t, Quaternion q, Vec3 s)
{
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = (2 * (xy + wz)) * s.x;
    r.m[2] = (2 * (xz - wy)) * s.x;
    r.m[3] = 0;
    r.m[4] = (2 * (xy - wz)) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = (2 * (yz + wx)) * s.y;
    r.m[7] = 0;
    r.m[8] = (2 * (xz + wy)) * s.z;
    r.m[9] = (2 * (yz - wx)) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b)
{
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            // Element (row, column) is at column * 4 + row, so this is row of a times column c of
            // b.
            for (int k = 0; k < 4; ++k)
                v += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = v;
        }
    return r;
}

// Takes the bottom row to be 0, 0, 0, 1, as trs() writes it; there is no perspective divide.
Vec3 Mat4::transformPoint(Vec3 p) const
{
    return { m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
        m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
        m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14] };
}

// Leaves out the translation, as suits directions and offsets; scale still changes the length.
Vec3 Mat4::transformVector(Vec3 v) const
{
    return { m[0] * v.x + m[4] * v.y + m[8] * v.z,
        m[1] * v.x + m[5] * v.y + m[9] * v.z,
        m[2] * v.x + m[6] * v.y + m[10] * v.z };
}

Mat4 Mat4::inverse() const
{
    // General 4x4 inverse (cofactors); affine transforms of the scene are small and few.
    const float* a = m;
    // Filled with the cofactors already transposed, so dividing by the determinant is all that
    // remains.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A scale of 0 on one axis zeroes a whole column and so the determinant; the caller then gets
    // a default Mat4, with no other sign of failure.
    if (det == 0)
        return r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] * invDet;
    return r;
}

} // namespace engine
