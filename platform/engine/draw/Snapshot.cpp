/*
 * Paints a node tree into an RGBA picture in plain memory, without a graphics device, and turns
 * such pictures into PNG data or files. A Painter walks the tree, picks a drawing method by node
 * type, and nearly everything drawn ends in fillLocal, which maps screen pixels back into node
 * space and asks a shader for a colour. Node space and screen space have y up while picture rows
 * run down, so the row is flipped just before blending. Outlines are gathered during the walk and
 * drawn by finish, which therefore has to come last.
 */
#include "engine/draw/Snapshot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/RGBAProtocol.h"
#include "engine/core/Scene.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Utf8.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/LabelBMFont.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/PixelFont.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TMXLayer.h"
#include "engine/system/Log.h"

namespace engine {
namespace {

// Stands in for pictures that could not be loaded. Only its colour is used; the alpha comes from
// the node's tint, so a faded node stays faded.
constexpr Color4B kMagenta{255, 0, 255, 255};
constexpr Color4B kOutline{255, 230, 0, 255};

// Product of two 0..255 values scaled back to 0..255 and rounded to nearest: 255 leaves the other
// value unchanged, and 1 times 200 gives 327 / 255 = 1, where plain truncation would give 0.
uint8_t mul255(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127u) / 255u); }

// Where a sprite-like quad takes its pixels: a rectangle of an image, as a sheet frame describes it.
struct FrameMap {
    // Borrowed from the painter's image cache. sample() reads through it unchecked, so a map is
    // built only once the image is known to exist.
    const RgbaImage* image = nullptr;
    Rect rect;            // in the image, top-left origin; the size is the frame's upright size
    bool rotated = false;  // stored turned a quarter clockwise in the image
    Rect quad;            // where the frame's pixels sit in the node's space (y up)
    bool flipX = false;
    bool flipY = false;

    // The image pixel under a point of the node's space; null outside the trimmed pixels.
    const uint8_t* sample(const Vec2& p) const {
        if (quad.size.width <= 0 || quad.size.height <= 0) return nullptr;
        float fx = (p.x - quad.origin.x) / quad.size.width;
        float fy = (p.y - quad.origin.y) / quad.size.height;
        // Half-open like the fill itself: a point on the right or top edge belongs to the next
        // quad.
        if (fx < 0 || fx >= 1 || fy < 0 || fy >= 1) return nullptr;
        // The flips mirror the position inside the quad before rotation is looked at, so they act
        // on the upright picture, however the frame is stored.
        if (flipX) fx = 1 - fx;
        if (flipY) fy = 1 - fy;
        float tx = 0;
        float ty = 0;
        // After a clockwise quarter turn the upright top lies on the right and the upright left
        // lies on top. So height runs along image x and width along image y: for a 20 by 10 frame,
        // the point fx 0.5, fy 0.5 reads 5 pixels across and 10 down.
        if (rotated) {
            tx = rect.origin.x + fy * rect.size.height;
            ty = rect.origin.y + fx * rect.size.width;
        } else {
            tx = rect.origin.x + fx * rect.size.width;
            // Image rows count down while fy counts up, hence 1 - fy.
            ty = rect.origin.y + (1 - fy) * rect.size.height;
        }
        // floor rather than a bare cast: a cast would turn -0.5 into 0 and read a pixel that lies
        // outside the image, while floor gives -1, which the next test rejects.
        const int ix = static_cast<int>(std::floor(tx));
        const int iy = static_cast<int>(std::floor(ty));
        if (ix < 0 || iy < 0 || ix >= image->width || iy >= image->height) return nullptr;
        return image->at(ix, iy);
    }
};

struct Tint {
    Color3B color{255, 255, 255};
    uint8_t opacity = 255;
};

// A node without the RGBA interface gets white at full opacity, which leaves texels unchanged. The
// displayed values are taken as they are; the walk itself passes no colour or opacity down from
// parent to child.
Tint tintOf(const Node* node) {
    Tint t;
    if (const auto* rgba = dynamic_cast<const RGBAProtocol*>(node)) {
        t.color = rgba->getDisplayedColor();
        t.opacity = rgba->getDisplayedOpacity();
    }
    return t;
}

// Tint colour scales the texel's colour and tint opacity scales only its alpha. Colour is not
// multiplied by alpha here because blend() does that; doing it twice would darken soft edges.
Color4B modulate(const uint8_t* texel, const Tint& tint) {
    return Color4B{mul255(texel[0], tint.color.r), mul255(texel[1], tint.color.g), mul255(texel[2], tint.color.b),
                   mul255(texel[3], tint.opacity)};
}

// The four corners are in screen space, in order around the rectangle, so joining each to the next
// closes the shape.
struct Outline {
    Vec2 corners[4];
    std::string name;
};

// Good for one picture: construct, call drawScene at most once, then finish. It holds the pixels,
// the decoded images and the pending outlines, and only reads the nodes.
class Painter {
public:
    explicit Painter(const SnapshotOptions& options) : m_options(options) {
        // At least one pixel each way, so zero or negative options still give a valid picture.
        m_picture.width = std::max(1, options.width);
        m_picture.height = std::max(1, options.height);
        // The cast comes first so that the product is computed in size_t and not in int.
        m_picture.pixels.assign(static_cast<size_t>(m_picture.width) * m_picture.height * 4, 0);
        // Alpha starts at 255 and blend() never writes it, so the picture begins as opaque black
        // and stays opaque whatever is drawn on it.
        for (size_t i = 3; i < m_picture.pixels.size(); i += 4) m_picture.pixels[i] = 255;
    }

    // The root must not be null; renderSnapshot checks that.
    void drawScene(const Node* root) {
        // A transition is replaced by the one scene it currently shows; the transition node itself
        // and its own children are not visited. A fade then lays its cover colour over the whole
        // picture, so it has to come after the scene.
        if (const auto* transition = dynamic_cast<const TransitionScene*>(root)) {
            const Scene* shown = transition->isShowingInScene() ? transition->getInScene() : transition->getOutScene();
            if (shown) visit(shown, AffineTransform::identity());
            if (const auto* fade = dynamic_cast<const TransitionFade*>(root)) {
                const Color4B cover(fade->getCoverColor(), fade->getCoverOpacity());
                fillLocal(AffineTransform::identity(),
                          Rect(0, 0, static_cast<float>(m_picture.width), static_cast<float>(m_picture.height)),
                          [&](const Vec2&) { return std::optional<Color4B>(cover); });
            }
            return;
        }
        visit(root, AffineTransform::identity());
    }

    // Outlines go on last, over all nodes, so later siblings cannot hide them. The pixels are
    // moved out, so the painter must not be used afterwards.
    RgbaImage finish() {
        for (const Outline& o : m_outlines) drawOutline(o);
        return std::move(m_picture);
    }

private:
    // Children below zero first, then the node, then the rest: the engine's drawing order.
    void visit(const Node* node, const AffineTransform& parentToWorld) {
        // A hidden node takes its whole subtree with it, outlines included.
        if (!node->isVisible()) return;
        const AffineTransform toWorld = parentToWorld.concat(node->nodeToParentTransform());
        const std::vector<Node*> children = node->getChildren();
        size_t i = 0;
        // Stops at the first child that is not below zero, and the second loop carries on from the
        // same index. This relies on the list being sorted by z-order: with -2, -1, 0, 3 the first
        // two go behind the node and the others in front.
        for (; i < children.size() && children[i]->getZOrder() < 0; ++i) visit(children[i], toWorld);
        drawNode(node, toWorld);
        if (m_options.outlines) remember(node, toWorld);
        for (; i < children.size(); ++i) visit(children[i], toWorld);
    }

    // The first matching type wins, so a class that derives from one listed here needs its own
    // test placed earlier if it is to be drawn differently. A node that matches nothing draws
    // nothing itself, but its children are still visited.
    void drawNode(const Node* node, const AffineTransform& toWorld) {
        if (const auto* sprite = dynamic_cast<const Sprite*>(node)) return drawSprite(sprite, toWorld);
        if (const auto* layer = dynamic_cast<const LayerColor*>(node)) return drawColorLayer(layer, toWorld);
        if (const auto* atlas = dynamic_cast<const LabelAtlas*>(node)) return drawAtlasLabel(atlas, toWorld);
        if (const auto* font = dynamic_cast<const LabelBMFont*>(node)) return drawBitmapLabel(font, toWorld);
        if (const auto* text = dynamic_cast<const LabelTTF*>(node)) return drawTextLabel(text, toWorld);
        if (const auto* nine = dynamic_cast<const Scale9Sprite*>(node)) return drawNineSlice(nine, toWorld);
        if (const auto* timer = dynamic_cast<const ProgressTimer*>(node)) return drawProgress(timer, toWorld);
        if (const auto* particles = dynamic_cast<const ParticleSystem*>(node)) return drawParticles(particles, toWorld);
        if (const auto* tiles = dynamic_cast<const TMXLayer*>(node)) return drawTiles(tiles, toWorld);
    }

    // ---- the one primitive: a rectangle of a node's space, shaded pixel by pixel ----------------

    // Every screen pixel whose centre falls inside `local` (half-open, so neighbours never share a
    // pixel) takes the colour the shader gives for its centre in node space.
    template <class Shader>
    void fillLocal(const AffineTransform& toWorld, const Rect& local, Shader&& shade) {
        if (local.size.width <= 0 || local.size.height <= 0) return;
        const float det = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
        // A zero determinant has no inverse to map back with. NaN is not equal to 0, so it needs
        // the separate isfinite test.
        if (det == 0.0f || !std::isfinite(det)) return;  // scaled to nothing
        const Rect screen = toWorld.applyToRect(local);
        const int height = m_picture.height;
        // Clamped before the conversion: a node flung far off (or to infinity) covers nothing here.
        const auto cell = [](float v, int limit) {
            // Converting a float outside the int range is undefined behaviour, so the limits apply
            // while the value is still a float. NaN would slip through clamp and becomes 0; if
            // both edges are NaN the range is empty and the fill stops.
            return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit)));
        };
        const int x0 = cell(std::floor(screen.getMinX()), m_picture.width);
        const int x1 = cell(std::ceil(screen.getMaxX()), m_picture.width);
        const int y0 = cell(std::floor(screen.getMinY()), height);
        const int y1 = cell(std::ceil(screen.getMaxY()), height);
        if (x0 >= x1 || y0 >= y1) return;
        const AffineTransform back = toWorld.inverse();
        const float minX = local.getMinX();
        const float maxX = local.getMaxX();
        const float minY = local.getMinY();
        const float maxY = local.getMaxY();
        for (int y = y0; y < y1; ++y) {
            const float cy = static_cast<float>(y) + 0.5f;
            for (int x = x0; x < x1; ++x) {
                // Testing the centre is what makes neighbours meet exactly: at scale 1, a
                // rectangle from 0 to 10 takes pixels 0 to 9 and one starting at 10 takes pixel
                // 10. A strip from 0.6 to 1.4 contains no centre and draws nothing.
                const Vec2 p = back.apply(Vec2(static_cast<float>(x) + 0.5f, cy));
                if (p.x < minX || p.x >= maxX || p.y < minY || p.y >= maxY) continue;
                const std::optional<Color4B> c = shade(p);
                // Screen y counts up from the bottom and rows count down from the top: in a
                // picture 320 high, y 0 is row 319.
                if (c) blend(x, height - 1 - y, *c);
            }
        }
    }

    // Source over an opaque screen.
    void blend(int x, int row, const Color4B& c) {
        if (c.a == 0) return;
        uint8_t* d = &m_picture.pixels[(static_cast<size_t>(row) * m_picture.width + x) * 4];
        if (c.a == 255) {
            d[0] = c.r;
            d[1] = c.g;
            d[2] = c.b;
            return;
        }
        const unsigned a = c.a;
        // Weighted mean rounded to nearest. The sum is at most 255 * 255 + 127, so it cannot
        // overflow; red 255 at alpha 128 over black gives 32767 / 255 = 128.
        d[0] = static_cast<uint8_t>((c.r * a + d[0] * (255u - a) + 127u) / 255u);
        d[1] = static_cast<uint8_t>((c.g * a + d[1] * (255u - a) + 127u) / 255u);
        d[2] = static_cast<uint8_t>((c.b * a + d[2] * (255u - a) + 127u) / 255u);
    }

    void fillFlat(const AffineTransform& toWorld, const Rect& local, const Color4B& color) {
        fillLocal(toWorld, local, [&](const Vec2&) { return std::optional<Color4B>(color); });
    }

    // `local` is the area to fill and map.quad is where the pixels sit; the two may differ, and
    // points outside the quad stay untouched.
    void drawMapped(const AffineTransform& toWorld, const Rect& local, const FrameMap& map, const Tint& tint) {
        fillLocal(toWorld, local, [&](const Vec2& p) -> std::optional<Color4B> {
            const uint8_t* texel = map.sample(p);
            if (!texel) return std::nullopt;
            return modulate(texel, tint);
        });
    }

    // Fills the node's full content size, so the gap shows where the node is and how big. The
    // tint's colour is left out to keep the magenta recognisable.
    void drawMissing(const Node* node, const AffineTransform& toWorld, const Tint& tint) {
        const Size& size = node->getContentSize();
        fillFlat(toWorld, Rect(0, 0, size.width, size.height), Color4B(kMagenta.rgb(), tint.opacity));
    }

    // ---- images ------------------------------------------------------------------------------

    // The decoded image of a texture; null (reported once per image) when it is missing or damaged.
    const RgbaImage* imageOf(const Texture2D* texture) {
        if (texture == nullptr) return nullptr;
        // The resolved path is the cache key. Without one, the plain path serves as key, mainly so
        // that the log can name the image, and no read is tried.
        const std::string key = texture->getFullPath().empty() ? texture->getPath() : texture->getFullPath();
        return imageAt(key, texture->getFullPath().empty());
    }

    // Failures are cached too, as an empty optional: a bad image is read and logged once, however
    // many nodes use it. Map entries do not move when others are added, so the returned pointer
    // stays valid as long as the painter lives.
    const RgbaImage* imageAt(const std::string& key, bool knownMissing) {
        auto found = m_images.find(key);
        if (found != m_images.end()) return found->second ? &*found->second : nullptr;
        // Creates the empty entry before loading; leaving it empty is what marks the image as
        // failed.
        std::optional<RgbaImage>& slot = m_images[key];
        std::string why;
        if (knownMissing || key.empty()) {
            why = "not found";
        } else {
            const Data bytes = FileUtils::getInstance()->getFileData(key);
            if (bytes.isNull()) {
                why = "cannot be read";
            } else {
                slot = decodePng(bytes.bytes(), bytes.size(), &why);
                // Looks at the first two bytes only after PNG decoding has failed, to put a
                // clearer reason in the log.
                if (!slot && bytes.size() >= 2 && bytes.bytes()[0] == 0xFF && bytes.bytes()[1] == 0xD8) {
                    why = "JPEG pictures are not decoded";
                }
            }
        }
        if (!slot) logf(LogLevel::Warn, "snapshot", "image %s drawn magenta: %s", key.c_str(), why.c_str());
        return slot ? &*slot : nullptr;
    }

    // ---- the drawable kinds ------------------------------------------------------------------

    void drawSprite(const Sprite* sprite, const AffineTransform& toWorld) {
        const Texture2D* texture = sprite->getTexture();
        if (texture == nullptr) return;  // an empty sprite draws nothing
        const Tint tint = tintOf(sprite);
        const RgbaImage* image = imageOf(texture);
        if (image == nullptr) return drawMissing(sprite, toWorld, tint);
        const Size& content = sprite->getContentSize();
        FrameMap map = frameMapFor(image, sprite->getTextureRect(), sprite->isTextureRectRotated(),
                                   sprite->getOffsetPosition(), content, sprite->isFlipX(), sprite->isFlipY());
        // Only the trimmed quad is filled, so the transparent border that was cut off the frame
        // costs no pixels.
        drawMapped(toWorld, map.quad, map, tint);
    }

    // The trimmed rectangle sits by its offset from the centre of the untrimmed size; a flip
    // mirrors the offset too.
    static FrameMap frameMapFor(const RgbaImage* image, const Rect& rect, bool rotated, Vec2 offset,
                                const Size& untrimmed, bool flipX, bool flipY) {
        FrameMap map;
        map.image = image;
        map.rect = rect;
        map.rotated = rotated;
        map.flipX = flipX;
        map.flipY = flipY;
        if (flipX) offset.x = -offset.x;
        if (flipY) offset.y = -offset.y;
        map.quad = Rect(offset.x + (untrimmed.width - rect.size.width) / 2,
                        offset.y + (untrimmed.height - rect.size.height) / 2, rect.size.width, rect.size.height);
        return map;
    }

    void drawColorLayer(const LayerColor* layer, const AffineTransform& toWorld) {
        const Tint tint = tintOf(layer);
        const Size& size = layer->getContentSize();
        fillFlat(toWorld, Rect(0, 0, size.width, size.height), Color4B(tint.color, tint.opacity));
    }

    // Characters sit on a fixed grid: the one at index i starts at i times the item width, counted
    // in bytes of the string.
    void drawAtlasLabel(const LabelAtlas* label, const AffineTransform& toWorld) {
        const Tint tint = tintOf(label);
        const RgbaImage* image = imageOf(label->getTexture());
        if (image == nullptr) return drawMissing(label, toWorld, tint);
        const float w = static_cast<float>(label->getItemWidth());
        const float h = static_cast<float>(label->getItemHeight());
        for (size_t i = 0; i < label->getString().size(); ++i) {
            const Rect cell = label->glyphRectAt(i);
            // A character without a glyph is skipped but keeps its column, since the position
            // comes from the index and not from a running pen.
            if (cell.size.width <= 0) continue;
            FrameMap map = frameMapFor(image, cell, false, Vec2(), cell.size, false, false);
            map.quad.origin = Vec2(static_cast<float>(i) * w, 0);
            drawMapped(toWorld, Rect(map.quad.origin, Size(w, h)), map, tint);
        }
    }

    // `room` is the box width less the line width. It goes negative when the line is wider than
    // its box: centred text then sticks out on both sides and right-aligned text on the left.
    static float alignOffset(TextHAlignment alignment, float room) {
        switch (alignment) {
            case TextHAlignment::Left:
                return 0;
            case TextHAlignment::Center:
                return room / 2;
            case TextHAlignment::Right:
                return room;
        }
        return 0;
    }

    // Each line is walked twice: once to add up its width for the alignment, once to draw. Both
    // passes must count advances and kerning alike, or centred and right-aligned lines would
    // shift.
    void drawBitmapLabel(const LabelBMFont* label, const AffineTransform& toWorld) {
        const BMFontConfig* font = label->getConfiguration();
        if (font == nullptr) return;  // no font: size 0, nothing to show
        const Tint tint = tintOf(label);
        const Size& content = label->getContentSize();
        const float lineHeight = static_cast<float>(font->lineHeight());
        const std::vector<std::string> lines = label->getLines();
        for (size_t n = 0; n < lines.size(); ++n) {
            const std::u32string text = decodeUtf8(lines[n]);
            float width = 0;
            for (size_t i = 0; i < text.size(); ++i) {
                const BMFontGlyph* g = font->glyph(text[i]);
                // A missing glyph adds no advance, but its kerning is still looked up, just as in
                // the drawing pass below.
                width += static_cast<float>((g ? g->xAdvance : 0) + (i ? font->kerning(text[i - 1], text[i]) : 0));
            }
            float pen = alignOffset(label->getAlignment(), content.width - width);
            // Lines hang from the top of the content box: with height 64 and line height 32, the
            // second line's top is at 32.
            const float top = content.height - static_cast<float>(n) * lineHeight;
            for (size_t i = 0; i < text.size(); ++i) {
                if (i) pen += static_cast<float>(font->kerning(text[i - 1], text[i]));
                const BMFontGlyph* g = font->glyph(text[i]);
                if (!g) continue;
                const RgbaImage* page = pageImage(label, font, g->page);
                // yOffset counts down from the line's top, while the quad needs its lower edge:
                // top 32, offset 4 and height 20 put it at 8.
                const Rect quad(pen + static_cast<float>(g->xOffset),
                                top - static_cast<float>(g->yOffset) - static_cast<float>(g->height),
                                static_cast<float>(g->width), static_cast<float>(g->height));
                if (page == nullptr) {
                    fillFlat(toWorld, quad, Color4B(kMagenta.rgb(), tint.opacity));
                } else {
                    const Rect cell(static_cast<float>(g->x), static_cast<float>(g->y), quad.size.width,
                                    quad.size.height);
                    FrameMap map = frameMapFor(page, cell, false, Vec2(), cell.size, false, false);
                    // frameMapFor centred the cell at the origin; the quad moves it to the pen.
                    // Cell and quad have the same size, so glyphs are not stretched.
                    map.quad = quad;
                    drawMapped(toWorld, quad, map, tint);
                }
                pen += static_cast<float>(g->xAdvance);
            }
        }
    }

    // Page 0, or a page number the font does not list, uses the label's own texture. Other pages
    // are looked up beside the atlas: with "fonts/a.png" as atlas, a page named "b.png" becomes
    // "fonts/b.png".
    const RgbaImage* pageImage(const LabelBMFont* label, const BMFontConfig* font, int page) {
        if (page == 0 || page < 0 || static_cast<size_t>(page) >= font->pages().size()) {
            return imageOf(label->getTexture());
        }
        const std::string& atlas = font->atlasPath();
        const size_t slash = atlas.rfind('/');
        const std::string name = (slash == std::string::npos ? std::string() : atlas.substr(0, slash + 1)) +
                                 font->pages()[static_cast<size_t>(page)];
        const std::string full = FileUtils::getInstance()->fullPathForFilename(name);
        // Follows the same key rule as imageOf, so a page that is also used as a texture under the
        // same full path is decoded once.
        return imageAt(full.empty() ? name : full, full.empty());
    }

    // Text in the pixel font: a glyph cell is as wide as the label's advance for a narrow
    // character and made of square font pixels, centred in the line.
    void drawTextLabel(const LabelTTF* label, const AffineTransform& toWorld) {
        const Tint tint = tintOf(label);
        const Color4B ink(tint.color, tint.opacity);
        const float size = label->getFontSize();
        const float lineHeight = LabelTTF::lineHeightFor(size);
        // Size of one font pixel in node units. It follows the advance of a narrow letter, so the
        // drawn text fits the widths the label was measured with.
        const float dot = LabelTTF::advanceFor(U'a', size) / pixelfont::kCellWidth;
        const Size& content = label->getContentSize();
        const std::vector<std::string> lines = label->getLines();
        const float block = lineHeight * static_cast<float>(lines.size());
        float top = content.height;
        // Vertical alignment matters only with a fixed box height; otherwise text starts at the
        // top. For a box of 100 and a block of 40, centring gives a top of 70, with 30 free above
        // and below, and bottom alignment gives 40.
        if (label->getDimensions().height > 0) {
            if (label->getVerticalAlignment() == TextVAlignment::Center) top = (content.height + block) / 2;
            if (label->getVerticalAlignment() == TextVAlignment::Bottom) top = block;
        }
        for (size_t n = 0; n < lines.size(); ++n) {
            const std::u32string text = decodeUtf8(lines[n]);
            float width = 0;
            for (char32_t c : text) width += LabelTTF::advanceFor(c, size);
            float pen = alignOffset(label->getHorizontalAlignment(), content.width - width);
            const float lineTop = top - static_cast<float>(n) * lineHeight;
            const float cellTop = lineTop - (lineHeight - dot * pixelfont::kCellHeight) / 2;
            for (char32_t c : text) {
                const float advance = LabelTTF::advanceFor(c, size);
                // A character with a larger advance still gets a glyph of the normal cell width,
                // centred in its wider space.
                const float left = pen + (advance - dot * pixelfont::kCellWidth) / 2;
                drawGlyph(toWorld, c, left, cellTop, dot, ink);
                pen += advance;
            }
        }
    }

    // `top` is the glyph's upper edge and rows go down from it: with top 20 and dot 2, row 0
    // covers y 18 to 20. Each lit font pixel is a fill of its own; as fills never share a screen
    // pixel, half-transparent ink is not blended twice along the seams.
    void drawGlyph(const AffineTransform& toWorld, char32_t c, float left, float top, float dot, const Color4B& ink) {
        for (int gy = 0; gy < pixelfont::kGlyphHeight; ++gy) {
            for (int gx = 0; gx < pixelfont::kGlyphWidth; ++gx) {
                if (!pixelfont::pixel(c, gx, gy)) continue;
                fillFlat(toWorld,
                         Rect(left + static_cast<float>(gx) * dot, top - static_cast<float>(gy + 1) * dot, dot, dot),
                         ink);
            }
        }
    }

    // Corners keep their size, edges stretch one way, the middle both ways.
    void drawNineSlice(const Scale9Sprite* nine, const AffineTransform& toWorld) {
        const SpriteFrame* frame = nine->getSpriteFrame();
        if (frame == nullptr) return;
        const Tint tint = tintOf(nine);
        const RgbaImage* image = imageOf(frame->getTexture());
        if (image == nullptr) return drawMissing(nine, toWorld, tint);
        const Size source = nine->getOriginalSize();
        const Size dest = nine->getContentSize();
        const Rect caps = nine->getCapInsets();  // top-left origin, as in the image
        // Uses the original size and not the stretched one, so the map samples in the space of the
        // unstretched sprite. The shader below converts each point into that space.
        const FrameMap map = frameMapFor(image, frame->getRect(), frame->isRotated(), frame->getOffset(), source,
                                         false, false);
        const float sx[4] = {0, caps.getMinX(), caps.getMaxX(), source.width};
        // The insets count down from the top and are turned into cuts counting up: height 30 with
        // insets from 10 to 22 gives 0, 8, 20, 30.
        const float sy[4] = {0, source.height - caps.getMaxY(), source.height - caps.getMinY(), source.height};
        float dx[4];
        float dy[4];
        splitEdges(sx, dest.width, dx);
        splitEdges(sy, dest.height, dy);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const Rect part(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
                const float sw = sx[col + 1] - sx[col];
                const float sh = sy[row + 1] - sy[row];
                // An empty strip on either side is skipped: with no source there is nothing to
                // stretch, and a destination size of zero would be a divisor below.
                if (part.size.width <= 0 || part.size.height <= 0 || sw <= 0 || sh <= 0) continue;
                fillLocal(toWorld, part, [&](const Vec2& p) -> std::optional<Color4B> {
                    // Linear map from the destination part to its source part. Where both have the
                    // same size, as in unshrunk corners, it only shifts.
                    const Vec2 s(sx[col] + (p.x - part.origin.x) * sw / part.size.width,
                                 sy[row] + (p.y - part.origin.y) * sh / part.size.height);
                    const uint8_t* texel = map.sample(s);
                    if (!texel) return std::nullopt;
                    return modulate(texel, tint);
                });
            }
        }
    }

    // The destination's cuts: the two caps keep their size unless they do not fit, then both shrink.
    static void splitEdges(const float source[4], float length, float out[4]) {
        const float low = std::max(0.0f, source[1]);
        const float high = std::max(0.0f, source[3] - source[2]);
        const float scale = low + high > length && low + high > 0 ? length / (low + high) : 1.0f;
        out[0] = 0;
        out[1] = low * scale;
        out[2] = length - high * scale;
        out[3] = length;
    }

    void drawProgress(const ProgressTimer* timer, const AffineTransform& toWorld) {
        const Sprite* sprite = timer->getSprite();
        if (sprite == nullptr || sprite->getTexture() == nullptr) return;
        Tint tint = tintOf(sprite);
        // Opacity is the product of sprite and timer, while colour comes from the sprite alone.
        tint.opacity = mul255(tint.opacity, tintOf(timer).opacity);
        const RgbaImage* image = imageOf(sprite->getTexture());
        if (image == nullptr) return drawMissing(timer, toWorld, tint);
        const Size& content = timer->getContentSize();
        // The shader divides by both sides to get fractions of the timer's size.
        if (content.width <= 0 || content.height <= 0) return;
        const FrameMap map = frameMapFor(image, sprite->getTextureRect(), sprite->isTextureRectRotated(),
                                         sprite->getOffsetPosition(), sprite->getContentSize(), sprite->isFlipX(),
                                         sprite->isFlipY());
        const float share = timer->getPercentage() / 100.0f;
        const Vec2 mid = timer->getMidpoint();
        const Vec2 rate = timer->getBarChangeRate();
        const bool radial = timer->getType() == ProgressTimerType::Radial;
        const bool reverse = timer->isReverseProgress();
        // The bar shows a rectangle around the midpoint that grows along the rate's axes.
        const Vec2 half((1 - rate.x + share * rate.x) / 2, (1 - rate.y + share * rate.y) / 2);
        const float barMinX = std::max(0.0f, mid.x - half.x);
        const float barMaxX = std::min(1.0f, mid.x + half.x);
        const float barMinY = std::max(0.0f, mid.y - half.y);
        const float barMaxY = std::min(1.0f, mid.y + half.y);
        fillLocal(toWorld, map.quad, [&](const Vec2& p) -> std::optional<Color4B> {
            const float fx = p.x / content.width;
            const float fy = p.y / content.height;
            bool shown = false;
            if (radial) {
                // Clockwise from twelve o'clock (counter-clockwise when reversed).
                float angle = std::atan2(fx - mid.x, fy - mid.y);
                if (reverse) angle = -angle;
                // atan2 gives -pi to pi; the left half is moved up so that the angle grows
                // steadily through the full turn.
                if (angle < 0) angle += 2 * kPi;
                // A full timer skips the angle test, since rounding in the wrap above could
                // otherwise drop a thin sliver next to twelve o'clock.
                shown = share >= 1.0f || angle < share * 2 * kPi;
            } else {
                shown = fx >= barMinX && fx < barMaxX && fy >= barMinY && fy < barMaxY;
                if (reverse) shown = !shown;
            }
            if (!shown) return std::nullopt;
            const uint8_t* texel = map.sample(p);
            if (!texel) return std::nullopt;
            return modulate(texel, tint);
        });
    }

    // No particle positions are kept headless, so each live particle is put where its age would
    // carry it along the emitter's mean direction, spread by a fixed pattern: stable pictures.
    void drawParticles(const ParticleSystem* system, const AffineTransform& toWorld) {
        const unsigned count = system->getParticleCount();
        if (count == 0) return;
        const ValueMap& config = system->getConfig();
        const Tint tint = tintOf(system);
        // A floor on the lifetime, so that a zero or negative one still gives ages above zero.
        const float life = std::max(0.01f, system->getLife());
        const float angle = config.floatFor("angle", 90.0f);
        const float spread = config.floatFor("angleVariance", 0.0f);
        const float speed = config.floatFor("speed", 0.0f);
        const Vec2 gravity(config.floatFor("gravityx", 0.0f), config.floatFor("gravityy", 0.0f));
        const Vec2 source = system->getSourcePosition();
        // A colour part given as 0..1 becomes 0..255. Clamping comes first because values outside
        // the range would wrap in the cast to a byte.
        auto channel = [&](const char* key, float def) {
            return static_cast<uint8_t>(std::lround(std::clamp(config.floatFor(key, def), 0.0f, 1.0f) * 255.0f));
        };
        const Color4B start(mul255(channel("startColorRed", 1), tint.color.r),
                            mul255(channel("startColorGreen", 1), tint.color.g),
                            mul255(channel("startColorBlue", 1), tint.color.b),
                            mul255(channel("startColorAlpha", 1), tint.opacity));
        for (unsigned k = 0; k < count; ++k) {
            // Ages are spread evenly over the lifetime, each in the middle of its slot: 4
            // particles with life 2 get 0.25, 0.75, 1.25 and 1.75.
            const float age = life * (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
            // Steps of the golden ratio scatter neighbours over -1..1 without random numbers:
            // particles 0, 1 and 2 get about -1, 0.24 and -0.53. The same input therefore gives
            // the same picture.
            const float pattern = std::fmod(static_cast<float>(k) * 0.618034f, 1.0f) * 2.0f - 1.0f;
            const float rad = degreesToRadians(angle + spread * pattern);
            const Vec2 at = source + Vec2(std::cos(rad), std::sin(rad)) * (speed * age) + gravity * (0.5f * age * age);
            const Vec2 screen = toWorld.apply(at);
            // The position goes through the node's transform but the mark does not: each particle
            // is a 2 by 2 pixel square on the screen, whatever the node's scale.
            fillFlat(AffineTransform::identity(), Rect(std::floor(screen.x) - 1, std::floor(screen.y) - 1, 2, 2),
                     start);
        }
    }

    void drawTiles(const TMXLayer* layer, const AffineTransform& toWorld) {
        const TMXTilesetInfo* tileset = layer->getTileSet();
        if (tileset == nullptr) return;
        const Tint tint = tintOf(layer);
        const RgbaImage* image = imageOf(layer->getTexture());
        const float tw = static_cast<float>(tileset->tileWidth);
        const float th = static_cast<float>(tileset->tileHeight);
        if (tw <= 0 || th <= 0) return;
        const int imageWidth = image ? image->width : tileset->imageWidth;
        const int step = tileset->tileWidth + tileset->spacing;
        // The last column has no spacing after it, so one spacing is added back: width 138, margin
        // 2, spacing 2 and tile 32 give 136 / 34 = 4. At least 1, because the tile number is
        // divided by it.
        const int columns = std::max(1, (imageWidth - 2 * tileset->margin + tileset->spacing) / std::max(1, step));
        const int across = static_cast<int>(layer->getLayerSize().width);
        const int down = static_cast<int>(layer->getLayerSize().height);
        const std::vector<uint32_t>& tiles = layer->getTiles();
        // Checked once here, so the loops can index row by row without testing each access.
        if (tiles.size() < static_cast<size_t>(across) * static_cast<size_t>(down)) return;
        for (int row = 0; row < down; ++row) {
            for (int col = 0; col < across; ++col) {
                const uint32_t raw = tiles[static_cast<size_t>(row) * across + col];
                // The top flags only say how the tile is turned and must be removed before the
                // number is compared. 0 is an empty cell, and numbers below firstGid do not belong
                // to this tileset.
                const uint32_t gid = raw & ~kTMXFlipMask;
                if (gid == 0 || gid < tileset->firstGid) continue;
                const Vec2 corner = layer->positionAt(Vec2(static_cast<float>(col), static_cast<float>(row)));
                const Rect quad(corner, Size(tw, th));
                if (image == nullptr) {
                    fillFlat(toWorld, quad, Color4B(kMagenta.rgb(), tint.opacity));
                    continue;
                }
                const uint32_t id = gid - tileset->firstGid;
                // With 4 columns, tile id 5 is in column 1 of row 1; margin 2 and step 34 put its
                // left edge at 36.
                const float srcX = static_cast<float>(tileset->margin + static_cast<int>(id % columns) * step);
                const float srcY = static_cast<float>(tileset->margin +
                                                      static_cast<int>(id / columns) * (tileset->tileHeight + tileset->spacing));
                fillLocal(toWorld, quad, [&](const Vec2& p) -> std::optional<Color4B> {
                    float u = (p.x - quad.origin.x) / tw;         // across, from the left
                    float v = 1 - (p.y - quad.origin.y) / th;     // down, from the top
                    // This maps a drawn point back to the stored tile, so the mirrors are undone
                    // first and the diagonal swap last. With only the diagonal flag, the upper
                    // right corner (1, 0) reads the lower left (0, 1).
                    if (raw & kTMXFlippedHorizontally) u = 1 - u;
                    if (raw & kTMXFlippedVertically) v = 1 - v;
                    if (raw & kTMXFlippedDiagonally) std::swap(u, v);
                    // A mirrored u of 0 becomes 1, which would read the first pixel of whatever
                    // lies beside the tile; the clamp keeps it on the tile's last pixel.
                    const int ix = static_cast<int>(std::floor(srcX + std::clamp(u, 0.0f, 0.9999f) * tw));
                    const int iy = static_cast<int>(std::floor(srcY + std::clamp(v, 0.0f, 0.9999f) * th));
                    if (ix < 0 || iy < 0 || ix >= image->width || iy >= image->height) return std::nullopt;
                    return modulate(image->at(ix, iy), tint);
                });
            }
        }
    }

    // ---- outlines ----------------------------------------------------------------------------

    void remember(const Node* node, const AffineTransform& toWorld) {
        const Size& s = node->getContentSize();
        Outline o;
        o.corners[0] = toWorld.apply(Vec2(0, 0));
        o.corners[1] = toWorld.apply(Vec2(s.width, 0));
        o.corners[2] = toWorld.apply(Vec2(s.width, s.height));
        o.corners[3] = toWorld.apply(Vec2(0, s.height));
        o.name = node->getClassName();
        m_outlines.push_back(std::move(o));
    }

    // Takes y counted up from the bottom, as lines are worked out in screen space, and drops
    // points outside the picture, so a line may start or end beyond it.
    void plot(int x, int y, const Color4B& c) {
        if (x < 0 || y < 0 || x >= m_picture.width || y >= m_picture.height) return;
        blend(x, m_picture.height - 1 - y, c);
    }

    // Bresenham's line in whole pixels, both ends included. dy is kept negative so that one error
    // term serves both directions; a line with equal ends plots a single dot.
    void line(Vec2 a, Vec2 b, const Color4B& c) {
        int x0 = static_cast<int>(std::floor(a.x));
        int y0 = static_cast<int>(std::floor(a.y));
        const int x1 = static_cast<int>(std::floor(b.x));
        const int y1 = static_cast<int>(std::floor(b.y));
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1;
        const int sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        // Bounds the work for corners far outside the picture, which may be up to a million units
        // away; a line stops after 8192 points even if its end is not reached.
        for (int guard = 0; guard < 8192; ++guard) {
            plot(x0, y0, c);
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }

    void drawOutline(const Outline& o) {
        for (const Vec2& p : o.corners) {
            // One corner out of range drops the whole outline and its name. line() converts the
            // corners to int, which is defined only for finite values within its range.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e6f || std::fabs(p.y) > 1e6f) return;
        }
        for (int i = 0; i < 4; ++i) line(o.corners[i], o.corners[(i + 1) % 4], kOutline);
        // The name just inside the corner that is highest on the left.
        Vec2 at = o.corners[0];
        for (const Vec2& p : o.corners) {
            // Screen y counts up, so the largest y is the highest; among equally high corners the
            // leftmost wins. This also finds the right corner when the node is rotated or
            // mirrored.
            if (p.y > at.y || (p.y == at.y && p.x < at.x)) at = p;
        }
        const float left = std::floor(at.x) + 2;
        const float top = std::floor(at.y) - 1;
        const std::u32string text = decodeUtf8(o.name);
        for (size_t i = 0; i < text.size(); ++i) {
            // A dot of 1 and the identity transform keep the name upright at one screen pixel per
            // font pixel, whatever the node's scale or rotation.
            drawGlyph(AffineTransform::identity(), text[i], left + static_cast<float>(i * pixelfont::kCellWidth), top,
                      1.0f, kOutline);
        }
    }

    SnapshotOptions m_options;
    RgbaImage m_picture;
    // Keyed by resolved path; an empty optional records an image that could not be loaded.
    std::map<std::string, std::optional<RgbaImage>> m_images;
    std::vector<Outline> m_outlines;
};

}  // namespace

// A null root is allowed and gives a black picture of the requested size.
RgbaImage renderSnapshot(const Node* root, const SnapshotOptions& options) {
    Painter painter(options);
    if (root) painter.drawScene(root);
    return painter.finish();
}

RgbaImage renderRunningScene(const SnapshotOptions& options) {
    // Without a director the root is null as well, so the caller gets a black picture instead of
    // an error.
    const Director* director = Director::existingInstance();
    return renderSnapshot(director ? director->getRunningScene() : nullptr, options);
}

std::string snapshotPng(const RgbaImage& picture) { return encodePng(picture, 3); }

// `error` may be null and is written only on failure, so a caller should go by the returned flag
// and not by the text.
bool writeSnapshot(const RgbaImage& picture, const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error) *error = "no file name";
        return false;
    }
    if (!FileUtils::getInstance()->writeFileAtomically(path, snapshotPng(picture))) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
