/*
 * Supplies the arithmetic behind node placement, touch mapping and tinting, all in the header and
 * passed by value. AffineTransform carries the weight: concat chains a child's map onto its
 * parent's, inverse leads back, and applyToRect gives the upright box around a mapped Rect.
 * Equality on the float types is exact, and Vec2::fuzzyEquals is the one comparison with a
 * tolerance.
 */
#pragma once
// Plain value types of the 2D engine: points, sizes, rectangles, colours, blend factors and
// the affine transform nodes use to map between spaces. Design space is y-up, origin bottom-left.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The caller keeps s away from zero; there is no check here, unlike in normalized().
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    bool equals(const Vec2& o) const { return *this == o; }
    // The tolerance holds for each axis by itself, a square and not a circle: with variance 1, (0,
    // 0) and (1, 1) match although they are about 1.41 apart.
    bool fuzzyEquals(const Vec2& o, float variance) const {
        return std::fabs(x - o.x) <= variance && std::fabs(y - o.y) <= variance;
    }
    float length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root when only comparing: a vector is no longer than 5 when this is at
    // most 25.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // Zero for perpendicular vectors, positive when they point less than 90 degrees apart.
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector: (1, 0) cross (0, 1) is 1, and
    // swapping the two gives -1.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // (3, 4) has length 5 and gives (0.6, 0.8). The zero vector has no direction and comes back as
    // zero instead of dividing by zero.
    Vec2 normalized() const {
        const float len = length();
        return len > 0.0f ? Vec2{x / len, y / len} : Vec2{};
    }
    // Angle of the vector in radians, counter-clockwise from +x.
    float angle() const { return std::atan2(y, x); }
    // t is not clamped: from (0, 0) to (10, 20), t = 0.25 gives (2.5, 5) and t = 1.5 runs on to
    // (15, 30).
    Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
};

inline constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    bool equals(const Size& o) const { return *this == o; }
};

// Stored as the lower-left corner and a size; the far edges are computed on each call. The tests
// below expect a size that is not negative, so that min is not above max.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges are inside: a point on the border counts as contained.
    bool containsPoint(const Vec2& p) const {
        // For Rect(0, 0, 10, 10) both (0, 0) and (10, 10) are inside, so two rects that share an
        // edge both claim the points on it.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Touching edges count as intersecting.
    bool intersectsRect(const Rect& r) const {
        // Looks for a gap instead of an overlap: this rect wholly left of, right of, below or
        // above the other. If none of the four holds, they meet.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // (0, 0, 2, 2) with (5, 1, 1, 4) gives (0, 0, 6, 5). An empty rect still counts as a point, so
    // starting from a default Rect pulls (0, 0) into the result.
    Rect unionWithRect(const Rect& r) const {
        const float minX = std::min(getMinX(), r.getMinX());
        const float minY = std::min(getMinY(), r.getMinY());
        const float maxX = std::max(getMaxX(), r.getMaxX());
        const float maxY = std::max(getMaxY(), r.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
    bool equals(const Rect& o) const { return *this == o; }
};

// Starts as white, which describe() in Node.cpp treats as the default and leaves out.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t ar, uint8_t ag, uint8_t ab) : r(ar), g(ag), b(ab) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
    static constexpr Color3B red() { return {255, 0, 0}; }
    static constexpr Color3B green() { return {0, 255, 0}; }
    static constexpr Color3B blue() { return {0, 0, 255}; }
    static constexpr Color3B yellow() { return {255, 255, 0}; }
    static constexpr Color3B gray() { return {166, 166, 166}; }
};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa) : r(ar), g(ag), b(ab), a(aa) {}
    constexpr Color4B(const Color3B& c, uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
    // Drops the alpha; LayerColor keeps that separately as its opacity.
    constexpr Color3B rgb() const { return {r, g, b}; }
};

struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
    // Maps 0..255 onto 0..1, so 255 becomes 1.0 and 51 becomes 0.2. Explicit, so that the change
    // of scale is visible where it happens.
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }
};

// Blend factors carry the GL constants so that values read from particle files keep their meaning.
namespace blend {
inline constexpr uint32_t kZero = 0;
inline constexpr uint32_t kOne = 1;
inline constexpr uint32_t kSrcColor = 0x0300;
inline constexpr uint32_t kOneMinusSrcColor = 0x0301;
inline constexpr uint32_t kSrcAlpha = 0x0302;
inline constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
inline constexpr uint32_t kDstAlpha = 0x0304;
inline constexpr uint32_t kOneMinusDstAlpha = 0x0305;
inline constexpr uint32_t kDstColor = 0x0306;
inline constexpr uint32_t kOneMinusDstColor = 0x0307;
}  // namespace blend

// In GL blending the result is source * src + destination * dst. With the default pair and a
// source alpha of 0.25, that is a quarter of the new colour and three quarters of the old.
struct BlendFunc {
    uint32_t src = blend::kSrcAlpha;
    uint32_t dst = blend::kOneMinusSrcAlpha;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static constexpr BlendFunc alphaNonPremultiplied() {
        return {blend::kSrcAlpha, blend::kOneMinusSrcAlpha};
    }
    // The colour has been multiplied by its alpha beforehand, so the source factor is one;
    // kSrcAlpha would apply the alpha twice.
    static constexpr BlendFunc alphaPremultiplied() { return {blend::kOne, blend::kOneMinusSrcAlpha}; }
    // The destination is kept whole and the source added on top, so overlapping draws only get
    // brighter.
    static constexpr BlendFunc additive() { return {blend::kSrcAlpha, blend::kOne}; }
    // The source replaces what was there, whatever its alpha.
    static constexpr BlendFunc disable() { return {blend::kOne, blend::kZero}; }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    // The defaults are the identity, which identity() and the early return in inverse() rely on.
    // (a, b) is where the x axis goes and (c, d) where the y axis goes.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after other: result(p) = this(other(p)).
    AffineTransform concat(const AffineTransform& other) const {
        // Order matters: moving by 10 after scaling by 2 takes x = 1 to 12, while scaling by 2
        // after moving by 10 takes it to 22.
        AffineTransform r;
        r.a = a * other.a + c * other.b;
        r.b = b * other.a + d * other.b;
        r.c = a * other.c + c * other.d;
        r.d = b * other.c + d * other.d;
        // The other's translation passes through this one's scale and turn before tx and ty are
        // added.
        r.tx = a * other.tx + c * other.ty + tx;
        r.ty = b * other.tx + d * other.ty + ty;
        return r;
    }
    AffineTransform inverse() const {
        const float det = a * d - b * c;
        if (det == 0.0f) return {};  // a node scaled to zero maps nothing back; identity keeps callers sane
        AffineTransform r;
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        // Undoes the translation in the scaled space: for scale 2 and tx = 10, det is 4 and this
        // gives (0 - 2 * 10) / 4 = -5, so x = 12 maps back to 12 * 0.5 - 5 = 1.
        r.tx = (c * ty - d * tx) / det;
        r.ty = (b * tx - a * ty) / det;
        return r;
    }
    Rect applyToRect(const Rect& rect) const {
        // All four corners are needed, since a turn can make any of them the outermost. A 10 x 10
        // square turned by 45 degrees gets a box about 14.14 wide.
        const Vec2 p1 = apply({rect.getMinX(), rect.getMinY()});
        const Vec2 p2 = apply({rect.getMaxX(), rect.getMinY()});
        const Vec2 p3 = apply({rect.getMinX(), rect.getMaxY()});
        const Vec2 p4 = apply({rect.getMaxX(), rect.getMaxY()});
        const float minX = std::min({p1.x, p2.x, p3.x, p4.x});
        const float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
        const float minY = std::min({p1.y, p2.y, p3.y, p4.y});
        const float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

inline constexpr float kPi = 3.14159265358979323846f;
inline float degreesToRadians(float deg) {
    return deg * kPi / 180.0f;
}
inline float radiansToDegrees(float rad) {
    return rad * 180.0f / kPi;
}

}  // namespace engine
