// Snapshots: a small tree drawn into the 800 x 480 picture, checked at chosen pixels; the PNG codec.
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "DrawingWorld.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/data/Data.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/LabelBMFont.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/TMXTiledMap.h"
#include "engine/draw/PngCodec.h"
#include "engine/draw/Snapshot.h"
#include "engine/draw/Sprite.h"

namespace drawingtest {
namespace {

using engine::Color3B;
using engine::Color4B;
using engine::RgbaImage;
using engine::Sprite;
using engine::Vec2;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
// At 200, not 255, so a sheet or tile green stays distinct from the full green that the tinted
// white sprite must show, even with the tolerance in near().
constexpr Color4B kGreen{0, 200, 0, 255};
constexpr Color4B kYellow{255, 255, 0, 255};
constexpr Color4B kCyan{0, 255, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kMagenta{255, 0, 255, 255};

// Zero bytes mean transparent black, so what a test does not paint stays see-through. The cast
// comes first so that the whole size product is worked out in size_t rather than int.
RgbaImage blankImage(int w, int h) {
    RgbaImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    return image;
}

// Overwrites all four channels without blending, so later calls win where rectangles overlap. Rows
// count down from the top of the image. Nothing is clipped: the rectangle must lie wholly inside,
// or the index runs past the vector or into the next row.
void paint(RgbaImage& image, int x, int y, int w, int h, const Color4B& c) {
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            // In the 64-wide sheet, column 10 of row 0 starts at byte 40, and column 0 of row 1 at
            // byte 256.
            uint8_t* p = &image.pixels[(static_cast<size_t>(row) * image.width + col) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
}

// The strings go into the XML unescaped, so they must hold no markup characters. The size in rect
// is that of the upright frame even when rotated is true: "{{20,0},{10,20}}" then covers 20 x 10
// pixels of the sheet.
std::string frameEntry(const char* rect, bool rotated, const char* offset, const char* source) {
    return std::string("<dict><key>frame</key><string>") + rect + "</string><key>offset</key><string>" + offset +
           "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" +
           source + "</string></dict>";
}

// Screen pixels are asked for in design coordinates (y up), as the tree places things.
Color4B at(const RgbaImage& picture, int x, int y) {
    // Image rows run downwards, so y is flipped: in a picture 480 high, y 0 reads row 479 and y
    // 479 reads row 0. The -1 keeps y 0 inside the picture.
    const uint8_t* p = picture.at(x, picture.height - 1 - y);
    return Color4B{p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult near(const Color4B& got, const Color4B& want);

// A design point, the colour wanted there, and a phrase that names the spot when the check fails.
struct Probe {
    const char* what;
    int x, y;
    Color4B want;
};

void expectAt(const RgbaImage& picture, std::initializer_list<Probe> probes) {
    // EXPECT rather than ASSERT, so one wrong pixel does not hide the results of the probes after
    // it.
    for (const Probe& p : probes) EXPECT_TRUE(near(at(picture, p.x, p.y), p.want)) << p.what;
}

::testing::AssertionResult near(const Color4B& got, const Color4B& want) {
    // Both bytes are widened to int before subtracting, so the difference can be negative and abs
    // gives the true distance.
    const auto off = [](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}); };
    // One step of slack per channel absorbs rounding in blends. Alpha is not compared, so a probe
    // says nothing about the picture's alpha.
    if (off(got.r, want.r) <= 1 && off(got.g, want.g) <= 1 && off(got.b, want.b) <= 1) {
        return ::testing::AssertionSuccess();
    }
    // The channels are widened to int here because a stream would print uint8_t values as
    // characters.
    return ::testing::AssertionFailure() << "got (" << int{got.r} << "," << int{got.g} << "," << int{got.b}
                                         << ") want (" << int{want.r} << "," << int{want.g} << ","
                                         << int{want.b} << ")";
}

// Each test starts from the same small sheet and digit strip, written as real PNG and plist files,
// so file decoding and frame lookup are exercised along with drawing. Flat colours with hard edges
// let a single pixel tell which part of a frame landed where.
class Snapshots : public DrawingWorld {
protected:
    void SetUp() override {
        DrawingWorld::SetUp();
        // One sheet: "pair" is red on the left and blue on the right; "tall" is green over yellow,
        // stored turned; "trim" is a cyan 6 x 6 trimmed out of 10 x 10; "white" takes a tint.
        RgbaImage sheet = blankImage(64, 20);
        paint(sheet, 0, 0, 10, 10, kRed);
        paint(sheet, 10, 0, 10, 10, kBlue);
        // Upright, "tall" is 10 x 20 with green above yellow. A quarter turn clockwise takes its
        // top to the right, so yellow is stored at x 20..30 and green at 30..40. The drawing has
        // to turn it back.
        paint(sheet, 20, 0, 10, 10, kYellow);  // the upright frame's bottom half, turned to the left
        paint(sheet, 30, 0, 10, 10, kGreen);
        // With offset {2,-1} in a 10 x 10 source, the centre of the cyan part sits at (5+2, 5-1) =
        // (7,4) from the source's lower-left corner. It therefore covers x 4..10 and y 1..7,
        // leaving a margin on the left and one row below.
        paint(sheet, 40, 0, 6, 6, kCyan);
        paint(sheet, 48, 0, 8, 8, kWhite);
        writeFile("fixture/sheet.png", engine::encodePng(sheet));
        writeFile("fixture/sheet.plist",
                  "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
                  "<key>pair.png</key>" + frameEntry("{{0,0},{20,10}}", false, "{0,0}", "{20,10}") +
                      "<key>tall.png</key>" + frameEntry("{{20,0},{10,20}}", true, "{0,0}", "{10,20}") +
                      "<key>trim.png</key>" + frameEntry("{{40,0},{6,6}}", false, "{2,-1}", "{10,10}") +
                      "<key>white.png</key>" + frameEntry("{{48,0},{8,8}}", false, "{0,0}", "{8,8}") +
                      "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                      "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>");
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to look up
        // frames that were not registered.
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("fixture/sheet.plist"));
        // Digits "0", "1", "2" as red, green and blue 4 x 4 cells.
        RgbaImage digits = blankImage(12, 4);
        paint(digits, 0, 0, 4, 4, kRed);
        paint(digits, 4, 0, 4, 4, kGreen);
        paint(digits, 8, 0, 4, 4, kBlue);
        writeFile("fixture/digits.png", engine::encodePng(digits));
    }

    // The position is the sprite's centre, as long as the anchor is left alone: a 20 x 10 "pair"
    // at (300,300) covers x 290..310 and y 295..305. The sprite is returned so that a caller can
    // chain one more setter.
    Sprite* put(const char* frame, float x, float y) {
        Sprite* s = Sprite::createWithSpriteFrameName(frame);
        EXPECT_NE(s, nullptr) << frame;
        s->setPosition(x, y);
        scene()->addChild(s);
        return s;
    }

    // The fixture tree: every kind the checks below look at, apart from each other.
    void buildTree() {
        // Placed by its lower-left corner, it covers x 0..200 and y 0..100. Depth -1 keeps it
        // behind the sprites at the default depth.
        auto* layer = engine::LayerColor::create(Color4B{0, 0, 200, 255}, 200, 100);
        scene()->addChild(layer, -1);
        // Opacity 128 gives red 255 * 128 / 255 = 128 and leaves the layer's blue at 200 * 127 /
        // 255, about 100. Over the blue half the two blues add up to about 228.
        put("pair.png", 50, 50)->setOpacity(128);  // over the layer
        put("pair.png", 300, 300);
        put("pair.png", 300, 200)->setScaleX(-1);
        // Positive angles turn clockwise, so the red left half ends on top. The box becomes 10
        // wide and 20 high, x 395..405 and y 290..310.
        put("pair.png", 400, 300)->setRotation(90);
        put("tall.png", 500, 300);
        put("pair.png", 600, 300)->setVisible(false);
        // A tint multiplies the texture, so white pixels take the tint colour exactly.
        put("white.png", 700, 300)->setColor(Color3B{0, 255, 0});
        Sprite* trimmed = put("trim.png", 700, 100);
        // With the anchor at the corner, the untrimmed 10 x 10 box starts at (700,100), and the
        // cyan should fill x 704..710 and y 101..107.
        trimmed->setAnchorPoint(Vec2(0, 0));
        // "210" runs against the order of the strip, so the glyphs come out blue, green, red in
        // steps of 4 pixels from x 100. A drawing that ignored the characters and copied the strip
        // would fail.
        auto* digits = engine::LabelAtlas::create("210", "fixture/digits.png", 4, 4, '0');
        digits->setPosition(100, 400);
        scene()->addChild(digits);
        auto* text = engine::LabelTTF::create("II", "Arial", 20);
        text->setColor(Color3B{255, 255, 0});
        text->setPosition(600, 400);
        scene()->addChild(text);
        tick(1);
    }
};

TEST_F(Snapshots, SpritesLayersAndLabelsLandWhereTheTreePutsThem) {
    buildTree();
    const RgbaImage picture = engine::renderRunningScene();
    // The sizes are asserted first because the probes index the picture by design coordinates and
    // would read elsewhere in a picture of another size.
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 480);
    expectAt(picture, {
        {"layer", 150, 20, {0, 0, 200, 255}},
        {"outside the layer", 210, 20, kBlack},
        {"half opacity, red half over the layer", 45, 50, {128, 0, 100, 255}},
        {"half opacity, blue half over the layer", 55, 50, {0, 0, 228, 255}},
        {"plain, left", 295, 300, kRed},
        {"plain, right", 305, 300, kBlue},
        {"plain, left of it", 288, 300, kBlack},
        {"plain, above it", 300, 306, kBlack},
        {"mirrored, left", 295, 200, kBlue},
        {"mirrored, right", 305, 200, kRed},
        {"turned clockwise, top", 400, 305, kRed},
        {"turned clockwise, bottom", 400, 295, kBlue},
        {"turned clockwise, beside", 407, 300, kBlack},
        {"rotated frame turned back, top", 500, 305, kGreen},
        {"rotated frame turned back, bottom", 500, 295, kYellow},
        {"rotated frame, beside", 507, 300, kBlack},
        {"hidden", 600, 300, kBlack},
        {"tinted", 700, 300, {0, 255, 0, 255}},
        {"trimmed, inside its offset rectangle", 707, 104, kCyan},
        {"trimmed, in the untrimmed margin", 702, 104, kBlack},
        {"trimmed, below", 707, 100, kBlack},
        {"atlas, first glyph", 102, 402, kBlue},
        {"atlas, second glyph", 106, 402, kGreen},
        {"atlas, third glyph", 110, 402, kRed},
        {"atlas, after the text", 114, 402, kBlack},
    });

    // The TrueType text: yellow pixels inside its box, none around it.
    int inside = 0;
    // The scan covers 60 x 60 pixels around the label's centre (600,400). Only pixels within one
    // step of full yellow count, so softened glyph edges enter neither total.
    int around = 0;
    for (int y = 370; y < 430; ++y) {
        for (int x = 570; x < 630; ++x) {
            if (!near(at(picture, x, y), kYellow)) continue;
            // Half-open bounds: the box is 20 pixels wide and 26 high, centred on the label. Exact
            // glyph shapes are left open, as they depend on the font.
            const bool inBox = x >= 590 && x < 610 && y >= 387 && y < 413;
            (inBox ? inside : around) += 1;
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(around, 0);
}

// No tick runs between the two renders, so the tree is unchanged and a difference can only come
// from rendering or encoding. Anything that varies from run to run in either, such as a time stamp
// in the file, would break this.
TEST_F(Snapshots, OneTreeGivesTheSameBytesTwice) {
    buildTree();
    const std::string first = engine::snapshotPng(engine::renderRunningScene());
    const std::string second = engine::snapshotPng(engine::renderRunningScene());
    EXPECT_EQ(first, second);
    std::string error;
    const auto decoded = engine::decodePng(first, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, 800);
    EXPECT_EQ(decoded->height, 480);
}

TEST_F(Snapshots, ADamagedImageDrawsMagentaWithOneLogLine) {
    // A readable header (so the sizes are right) over pixel data that is not zlib at all.
    std::string bytes = engine::encodePng(blankImage(16, 8));
    // The four letters of the chunk type are followed by its data, so idat + 4 is the first byte
    // of the zlib stream. The header chunk stays as it was and still gives 16 x 8.
    const size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    bytes[idat + 4] = 'x';
    // A zlib header must be a multiple of 31 when read as a 16-bit number. "xy" is 0x7879 = 30841,
    // which leaves 27. The chunk's checksum is not renewed either, so it no longer fits the data.
    bytes[idat + 5] = 'y';
    writeFile("fixture/broken.png", bytes);
    // Two sprites share one damaged file, to show that the complaint is logged once per image and
    // not once per sprite. Each covers 16 x 8 around its centre, so the first spans x 92..108 and
    // y 236..244.
    for (float x : {100.0f, 200.0f}) {
        Sprite* s = Sprite::create("fixture/broken.png");
        ASSERT_NE(s, nullptr);
        s->setPosition(x, 240);
        scene()->addChild(s);
    }
    Sprite* missing = Sprite::create("fixture/nowhere.png");
    // The size is set by hand because there is no file to take one from; without an area there
    // would be no pixels to turn magenta.
    missing->setTextureRect(engine::Rect(0, 0, 10, 10));
    missing->setPosition(300, 240);
    scene()->addChild(missing);
    tick(1);
    // Cleared after the nodes are built and ticked, so the counts below cover only what the render
    // itself logs.
    m_log.clear();
    const RgbaImage picture = engine::renderRunningScene();
    expectAt(picture, {
        {"damaged, centre", 100, 240, kMagenta},
        {"damaged, near its corner", 106, 243, kMagenta},
        {"the node is 16 wide, centred on 100", 109, 240, kBlack},
        {"the same damaged image again", 200, 240, kMagenta},
        {"missing image", 300, 240, kMagenta},
    });
    int broken = 0;
    int gone = 0;
    // Lines are matched by file name alone, so the wording of the message may change without
    // breaking the test.
    for (const auto& line : m_log) {
        if (line.text.find("broken.png") != std::string::npos) ++broken;
        if (line.text.find("nowhere.png") != std::string::npos) ++gone;
    }
    EXPECT_EQ(broken, 1);
    EXPECT_EQ(gone, 1);
}

TEST_F(Snapshots, TextInABoxFollowsItsAlignment) {
    // The three cases run along the diagonal of the box, so each alignment value on either axis is
    // used once. Row 0 is the top third.
    struct Case {
        engine::TextHAlignment h;
        engine::TextVAlignment v;
        int column;  // which third of the 120 x 60 box the text lands in, across and down
        int row;
    } cases[] = {
        {engine::TextHAlignment::Left, engine::TextVAlignment::Top, 0, 0},
        {engine::TextHAlignment::Center, engine::TextVAlignment::Center, 1, 1},
        {engine::TextHAlignment::Right, engine::TextVAlignment::Bottom, 2, 2},
    };
    for (const Case& c : cases) {
        // The label of the previous case has to go first, or its pixels would light a cell that
        // must be dark in this one.
        scene()->removeAllChildren();
        auto* label = engine::LabelTTF::create("MM", "Arial", 16, engine::Size(120, 60), c.h, c.v);
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(100, 100);
        scene()->addChild(label);
        tick(1);
        const RgbaImage picture = engine::renderRunningScene();
        int lit[3][3] = {};
        for (int y = 100; y < 160; ++y) {
            for (int x = 100; x < 220; ++x) {
                // The box splits into cells 40 wide and 20 high. y grows upwards while rows count
                // from the top, hence 2 minus: y 100 gives row 2 and y 159 gives 2 - 59/20 = 0.
                // Any pixel that is not black counts, faint glyph edges included.
                if (!near(at(picture, x, y), kBlack)) ++lit[2 - (y - 100) / 20][(x - 100) / 40];
            }
        }
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (row == c.row && col == c.column) {
                    EXPECT_GT(lit[row][col], 20) << "case " << c.column << ", " << row << "," << col;
                } else {
                    // Exactly zero is asked for, so the text must be small enough to fit one 40 x
                    // 20 cell; a larger font or a longer string would spill over.
                    EXPECT_EQ(lit[row][col], 0) << "case " << c.column << ", " << row << "," << col;
                }
            }
        }
    }
}

TEST_F(Snapshots, DepthDecidesWhatIsOnTop) {
    put("pair.png", 300, 300)->setZOrder(2);  // added first, drawn last
    put("white.png", 300, 300)->setZOrder(1);
    // The parent covers x 496..504 and y 296..304. Child positions count from its lower-left
    // corner, so (4,4) is its centre.
    Sprite* parent = put("white.png", 500, 300);
    Sprite* under = Sprite::createWithSpriteFrameName("pair.png");
    under->setPosition(4, 4);  // its centre on the parent's
    parent->addChild(under, -1);
    Sprite* over = Sprite::createWithSpriteFrameName("pair.png");
    // Four pixels above the parent's centre, this child covers y 299..309. The parent's lower rows
    // stay free of it, which is why the probe at y 297 can test the parent against the child below
    // it.
    over->setPosition(4, 8);
    parent->addChild(over, 0);
    tick(1);
    expectAt(engine::renderRunningScene(), {
        {"the higher depth over the one added later", 298, 300, kRed},
        {"a child below zero under its parent", 498, 297, kWhite},
        {"the same child where the parent is not", 492, 300, kRed},
        {"a child at zero over its parent", 498, 302, kRed},
    });
}

// Infinite, NaN and huge values must pass through the transform, the clipping and the outlines
// without a crash or a stray pixel at the probes.
TEST_F(Snapshots, NodesFlungOutOfRangeDrawNothingAndBreakNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    put("pair.png", inf, 100);
    put("pair.png", 100, -inf);
    // Finite, but beyond the 2147483647 an int can hold, so converting it to a pixel index without
    // a range check would be undefined behaviour.
    put("pair.png", 3e9f, 3e9f);
    put("pair.png", 200, 200)->setScale(nan);
    // Drawn literally, this one would cover the whole picture, red left of x 300 and blue right of
    // it. The black probes at x 200 and x 500 therefore also show that it is left out.
    put("pair.png", 300, 200)->setScale(1e30f);
    put("pair.png", 400, 200)->setRotation(inf);
    put("pair.png", 500, 200)->setScale(0);
    auto* text = engine::LabelTTF::create("far", "Arial", 20);
    text->setPosition(-inf, nan);
    scene()->addChild(text);
    tick(1);
    engine::SnapshotOptions options;
    options.outlines = true;
    // The outline pass meets the same wild values, and here only the picture's size is checked.
    // The colours are probed in a second render without outlines, where no frame line can cross a
    // probe.
    EXPECT_EQ(engine::renderRunningScene(options).pixels.size(), 800u * 480u * 4u);
    const RgbaImage picture = engine::renderRunningScene();
    expectAt(picture, {{"where the NaN-scaled one stands", 200, 200, kBlack},
                       {"where the zero-scaled one stands", 500, 200, kBlack}});
}

TEST_F(Snapshots, OutlinesFrameEveryNodeAndNameIt) {
    auto* holder = engine::Node::create();
    holder->setContentSize(engine::Size(100, 60));
    // A plain node is placed by its lower-left corner, so its box is x 300..400 and y 200..260,
    // and (300,230) lies halfway up the left edge.
    holder->setPosition(300, 200);
    scene()->addChild(holder);
    tick(1);
    EXPECT_TRUE(near(at(engine::renderRunningScene(), 300, 230), kBlack));  // draws nothing itself
    engine::SnapshotOptions options;
    options.outlines = true;
    const RgbaImage picture = engine::renderRunningScene(options);
    // The outline colour is read from the picture instead of being fixed here, so the test holds
    // whatever colour the outlines use.
    const Color4B edge = at(picture, 300, 230);
    EXPECT_FALSE(near(edge, kBlack));  // the left edge of its box
    EXPECT_TRUE(near(at(picture, 350, 230), kBlack));  // nothing inside
    int named = 0;  // "Node" written just under the top-left corner
    for (int y = 250; y < 260; ++y) {
        for (int x = 300; x < 330; ++x) named += near(at(picture, x, y), edge) ? 1 : 0;
    }
    EXPECT_GT(named, 30);
}

TEST_F(Snapshots, NineSlicesKeepTheirCornersAndStretchTheRest) {
    // Red corners, green edges and a blue middle, three pixels each.
    RgbaImage nine = blankImage(9, 9);
    // Order matters, since paint() overwrites: green fills everything, then the corners and the
    // middle are laid on top, and what stays green is the four edges.
    paint(nine, 0, 0, 9, 9, kGreen);
    for (int y : {0, 6}) {
        for (int x : {0, 6}) paint(nine, x, y, 3, 3, kRed);
    }
    paint(nine, 3, 3, 3, 3, kBlue);
    writeFile("fixture/nine.png", engine::encodePng(nine));
    auto* panel = engine::Scale9Sprite::create("fixture/nine.png", engine::Rect(0, 0, 9, 9), engine::Rect(3, 3, 3, 3));
    ASSERT_NE(panel, nullptr);
    // At 30 x 15 the corners stay 3 x 3 and the middle grows from 3 x 3 to 24 x 9. The right
    // corners then start at x 127 and the top ones at y 112, while x 103 is already the stretched
    // edge.
    panel->setPreferredSize(engine::Size(30, 15));
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(100, 100);
    scene()->addChild(panel);
    tick(1);
    const RgbaImage picture = engine::renderRunningScene();
    expectAt(picture, {
        {"bottom-left corner", 101, 101, kRed},   {"bottom-right corner", 128, 101, kRed},
        {"top-right corner", 128, 113, kRed},     {"corner keeps 3 pixels", 103, 101, kGreen},
        {"bottom edge", 115, 101, kGreen},        {"left edge", 101, 107, kGreen},
        {"middle", 115, 107, kBlue},              {"outside", 131, 107, kBlack},
    });
}

TEST_F(Snapshots, ProgressTimersShowOnlyTheirPart) {
    auto* radial = engine::ProgressTimer::create(Sprite::createWithSpriteFrameName("white.png"));
    // The type is left at its default, the radial sweep, which runs clockwise from the top. The 8
    // x 8 sprite is probed once in each quarter around (200,300), and only the upper right may
    // show.
    radial->setPercentage(25);  // twelve to three o'clock
    radial->setPosition(200, 300);
    scene()->addChild(radial);
    auto* bar = engine::ProgressTimer::create(Sprite::createWithSpriteFrameName("white.png"));
    bar->setType(engine::ProgressTimerType::Bar);
    // The midpoint is where the bar grows from, here the left edge, and the change rate of (1,0)
    // lets only the width vary. Half of 8 pixels leaves x 296..300 at full height.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);  // the left half
    bar->setPosition(300, 300);
    scene()->addChild(bar);
    tick(1);
    const RgbaImage picture = engine::renderRunningScene();
    expectAt(picture, {
        {"radial, the first quarter", 202, 302, kWhite},
        {"radial, the last quarter", 197, 302, kBlack},
        {"radial, the second quarter", 202, 297, kBlack},
        {"radial, the third quarter", 197, 297, kBlack},
        {"bar, left half low", 297, 297, kWhite},
        {"bar, left half high", 297, 302, kWhite},
        {"bar, right half", 302, 300, kBlack},
    });
}

TEST_F(Snapshots, NodesInsideScaledParentsFollowTheWholeTransform) {
    auto* holder = engine::Node::create();
    holder->setPosition(600, 100);
    // Doubling applies to the children's sizes and positions alike. The white sprite becomes 16 x
    // 16, x 592..608 and y 92..108. The layer's offset of 20 becomes 40, so it covers x 640..660
    // and y 100..120.
    holder->setScale(2);
    scene()->addChild(holder);
    Sprite* white = Sprite::createWithSpriteFrameName("white.png");  // 8 x 8, centred on the holder
    holder->addChild(white);
    auto* corner = engine::LayerColor::create(Color4B{255, 0, 0, 255}, 10, 10);  // placed by its corner
    corner->setPosition(20, 0);
    holder->addChild(corner);
    tick(1);
    const RgbaImage picture = engine::renderRunningScene();
    expectAt(picture, {
        {"scaled child, low corner", 593, 93, kWhite},
        {"scaled child, high corner", 607, 107, kWhite},
        {"scaled child, beside", 609, 100, kBlack},
        {"scaled layer, low corner", 641, 101, kRed},
        {"scaled layer, high corner", 659, 119, kRed},
        {"scaled layer, beside", 661, 110, kBlack},
    });
}

TEST_F(Snapshots, TileLayersDrawEachTileWithItsFlipsAndOpacity) {
    // Tile 1: red left, blue right; tile 2 green.
    RgbaImage tiles = blankImage(8, 4);
    paint(tiles, 0, 0, 2, 4, kRed);
    paint(tiles, 2, 0, 2, 4, kBlue);
    paint(tiles, 4, 0, 4, 4, kGreen);
    writeFile("fixture/tiles.png", engine::encodePng(tiles));
    // Tile numbers run row by row from the top, and 0 means no tile. 2147483649 is 0x80000000 + 1:
    // the top bit is the TMX flag for a horizontal flip, and what remains is tile 1. The "veil"
    // layer puts tile 2 at half opacity over an empty cell, so its green of 200 ends at 100 on
    // black.
    const std::string xml =
        "<?xml version=\"1.0\"?><map version=\"1.2\" orientation=\"orthogonal\" width=\"3\" height=\"2\" "
        "tilewidth=\"4\" tileheight=\"4\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"4\" tileheight=\"4\">"
        "<image source=\"fixture/tiles.png\" width=\"8\" height=\"4\"/></tileset>"
        "<layer name=\"ground\" width=\"3\" height=\"2\"><data encoding=\"csv\">1,2147483649,0,2,0,1</data></layer>"
        "<layer name=\"veil\" width=\"3\" height=\"2\" opacity=\"0.5\"><data encoding=\"csv\">0,0,2,0,0,0</data></layer>"
        "</map>";
    auto* map = engine::TMXTiledMap::createWithXML(xml, m_tempDir);
    ASSERT_NE(map, nullptr);
    // The map is placed by its lower-left corner and measures 12 x 8, so it covers x 400..412 and
    // y 200..208.
    map->setPosition(400, 200);
    scene()->addChild(map);
    tick(1);
    const RgbaImage picture = engine::renderRunningScene();
    // Row 0 (the top, y 204..208): tile 1, tile 1 mirrored, the half-opaque green alone.
    expectAt(picture, {
        {"tile 1, left", 400, 206, kRed},
        {"tile 1, right", 403, 206, kBlue},
        {"mirrored tile 1, left", 404, 206, kBlue},
        {"mirrored tile 1, right", 407, 206, kRed},
        {"half-opaque tile 2 alone", 409, 206, {0, 100, 0, 255}},
    });
    // Row 1 (y 200..204): green, nothing, tile 1.
    expectAt(picture, {
        {"tile 2", 401, 201, kGreen},
        {"no tile", 405, 201, kBlack},
        {"tile 1 again, left", 408, 201, kRed},
        {"tile 1 again, right", 411, 201, kBlue},
    });
}

TEST_F(Snapshots, BitmapLabelsAndParticlesDrawFromTheirFiles) {
    auto* text = engine::LabelBMFont::create("HI", "engine/sample.fnt");
    ASSERT_TRUE(text->isFontLoaded());
    text->setPosition(200, 240);
    scene()->addChild(text);
    auto* sparks = engine::ParticleSystem::create("engine/forever.plist");
    ASSERT_NE(sparks, nullptr);
    sparks->setPosition(600, 240);
    scene()->addChild(sparks);
    tick(20);
    // Asserted first, so that a dark picture below points to the drawing and not to an emitter
    // that has produced nothing yet.
    ASSERT_GT(sparks->getParticleCount(), 0u);
    const RgbaImage picture = engine::renderRunningScene();
    // Counts the pixels that are not black in a half-open rectangle, so x1 and y1 themselves are
    // left out and the full picture can be passed as 0, 0, 800, 480.
    auto lit = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += near(at(picture, x, y), kBlack) ? 0 : 1;
        }
        return n;
    };
    const engine::Rect box = text->getBoundingBox();
    const int inText = lit(static_cast<int>(box.getMinX()), static_cast<int>(box.getMinY()),
                           static_cast<int>(box.getMaxX()), static_cast<int>(box.getMaxY()));
    EXPECT_GT(inText, 10);
    // Whatever is lit in the whole picture must lie in the text's box or in the 200 x 200 square
    // around the emitter. The two areas must not overlap, or shared pixels would be taken off
    // twice.
    EXPECT_EQ(lit(0, 0, 800, 480) - inText - lit(500, 140, 700, 340), 0);  // nothing but the two
    EXPECT_GT(lit(560, 200, 640, 300), 0);  // the points, over the emitter
}

TEST_F(Snapshots, AFadeShowsTheSceneOfTheMomentUnderItsCover) {
    scene()->addChild(engine::LayerColor::create(Color4B{200, 0, 0, 255}));
    tick(1);
    engine::Scene* next = engine::Scene::create();
    next->addChild(engine::LayerColor::create(Color4B{0, 0, 200, 255}));
    auto* fade = engine::TransitionFade::create(1.0f, next);
    engine::Director::getInstance()->replaceScene(fade);
    tick(16);
    // The fade has two halves: the old scene goes under the cover, then the new one comes out of
    // it. The test needs a moment in the first half, so a change to the duration or the tick count
    // must keep this true.
    ASSERT_FALSE(fade->isShowingInScene());
    const unsigned cover = fade->getCoverOpacity();
    // The cover has to be strictly between clear and solid; at either end the pixel would be plain
    // red or plain black and prove no blend.
    ASSERT_GT(cover, 0u);
    ASSERT_LT(cover, 255u);
    // The red left under a black cover, rounded to the nearest step by the 127. With a cover of
    // 136 it is (200 * 119 + 127) / 255 = 93.
    const uint8_t red = static_cast<uint8_t>((200u * (255u - cover) + 127u) / 255u);
    EXPECT_TRUE(near(at(engine::renderRunningScene(), 400, 240), Color4B{red, 0, 0, 255}));
    tick(30);
    ASSERT_TRUE(fade->isShowingInScene());
    const Color4B later = at(engine::renderRunningScene(), 400, 240);
    // In the second half no red of the old scene may be left, and some blue must already show
    // through. How much is left open.
    EXPECT_EQ(later.r, 0);
    EXPECT_GT(later.b, 0);
}

// The generated pack is meant to be looked at: every sheet frame a flat colour of its own with a
// darker one-pixel border, so neighbours in a picture tell apart.
TEST_F(Snapshots, SamplePackFramesHaveColoursOfTheirOwnAndADarkerBorder) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("pic/text_ui1.plist"));
    std::vector<Color4B> seen;
    for (const char* name : {"kaishi1.png", "kaishi2.png", "fengmianzi1.png", "fanhui.png", "an_shezhi.png"}) {
        engine::SpriteFrame* frame = frames->getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        // The sheet file is read and decoded directly instead of being rendered, so scaling or
        // blending cannot alter the colours compared here.
        const engine::Data bytes = engine::FileUtils::getInstance()->getFileData(frame->getTexture()->getFullPath());
        std::string error;
        const auto sheet = engine::decodePng(bytes.bytes(), bytes.size(), &error);
        ASSERT_TRUE(sheet) << error;
        const int x = static_cast<int>(frame->getRect().origin.x);
        const int y = static_cast<int>(frame->getRect().origin.y);
        const uint8_t* border = sheet->at(x, y);
        // One pixel in from the corner is past the border. The frame's origin counts from the
        // top-left of the sheet, as the decoded rows do, so no flip is needed.
        const uint8_t* inside = sheet->at(x + 1, y + 1);
        // The last column of the frame is width - 1 and belongs to the border, so width - 2 is the
        // last one inside it.
        const uint8_t* far = sheet->at(x + static_cast<int>(frame->getRect().size.width) - 2, y + 1);
        EXPECT_EQ(inside[3], 255) << name;
        EXPECT_TRUE(std::equal(inside, inside + 3, far)) << name << ": one flat colour";
        // The bytes are promoted to int when added, so the sums cannot wrap and brightness
        // compares properly.
        EXPECT_LT(border[0] + border[1] + border[2], inside[0] + inside[1] + inside[2]) << name;
        const Color4B colour{inside[0], inside[1], inside[2], 255};
        EXPECT_EQ(std::count(seen.begin(), seen.end(), colour), 0) << name << ": a colour of its own";
        // Magenta is what a damaged or missing image draws, so a frame of that colour would look
        // like a failure in a picture.
        EXPECT_FALSE(near(colour, kMagenta)) << name;
        seen.push_back(colour);
    }
}

// ---- the codec ------------------------------------------------------------------------------

TEST(PngCodec, EncodedPixelsDecodeUnchanged) {
    RgbaImage image = blankImage(7, 5);
    // 37 is odd, so the pattern takes 256 steps to repeat and the 140 bytes here all differ; a
    // swapped channel or row cannot go unnoticed. The alpha bytes vary too, which shows that
    // colours under low alpha are kept as they are.
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    std::string error;
    const auto rgba = engine::decodePng(engine::encodePng(image, 4), &error);
    ASSERT_TRUE(rgba) << error;
    EXPECT_EQ(rgba->pixels, image.pixels);
    const auto rgb = engine::decodePng(engine::encodePng(image, 3), &error);
    ASSERT_TRUE(rgb) << error;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        // With three channels the alpha is dropped on encoding, and the decoder fills in 255 for
        // every fourth byte.
        EXPECT_EQ(rgb->pixels[i], i % 4 == 3 ? 255 : image.pixels[i]) << i;
    }
}

// A PNG of any form, from rows that already carry their filter byte.
std::string handMadePng(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType, const std::string& rows,
                        const std::string& palette = "", const std::string& transparency = "") {
    // PNG stores its numbers with the high byte first. Each cast keeps the low 8 bits of its
    // shift, so 258 becomes 00 00 01 02.
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    // The length counts the body alone, while the checksum covers the type and the body but not
    // the length. An empty body, as for IEND, still makes a chunk of 12 bytes.
    auto chunk = [&](const char* type, const std::string& body) {
        const std::string typed = std::string(type, 4) + body;
        return be32(static_cast<uint32_t>(body.size())) + typed +
               be32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                static_cast<uInt>(typed.size()))));
    };
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    // compress() takes the room available in packedSize and puts the size used there, so the
    // resize after it cuts off the unused tail. Without it, padding would end up inside IDAT.
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    packed.resize(packedSize);
    std::string out = "\x89PNG\r\n\x1a\n";
    // The three zeros are the compression method, the filter method and no interlacing. The rows
    // are not checked against w, h and depth; the caller has to make them fit.
    out += chunk("IHDR", be32(w) + be32(h) + std::string{static_cast<char>(depth), static_cast<char>(colorType), 0, 0, 0});
    // The format wants the palette before the transparency table, and both before the pixel data.
    // An empty string leaves the chunk out.
    if (!palette.empty()) out += chunk("PLTE", palette);
    if (!transparency.empty()) out += chunk("tRNS", transparency);
    return out + chunk("IDAT", packed) + chunk("IEND", "");
}

TEST(PngCodec, PaletteGreyAndFilteredFormsDecodeToRgba) {
    std::string error;
    // Two bits per pixel: indexes 0 1 2 3 across, the second entry half transparent.
    const std::string palette("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0\xb0\xc0", 12);
    // The leading zero is the row's filter byte, and 0x1b is 00 01 10 11 in bits, the indexes 0 to
    // 3. Lengths are passed explicitly because a zero byte would end a plain C string. The
    // transparency table has two entries, so the last two colours stay opaque.
    const auto indexed = engine::decodePng(handMadePng(4, 1, 2, 3, std::string("\x00\x1b", 2), palette,
                                                       std::string("\xff\x80", 2)),
                                           &error);
    ASSERT_TRUE(indexed) << error;
    EXPECT_EQ(indexed->pixels, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xff, 0x40, 0x50, 0x60, 0x80, 0x70, 0x80,
                                                      0x90, 0xff, 0xa0, 0xb0, 0xc0, 0xff}));
    // Sixteen-bit grey keeps the high byte.
    const auto grey = engine::decodePng(handMadePng(2, 1, 16, 0, std::string("\x00\x12\x34\xfe\xdc", 5)), &error);
    ASSERT_TRUE(grey) << error;
    EXPECT_EQ(grey->pixels, (std::vector<uint8_t>{0x12, 0x12, 0x12, 0xff, 0xfe, 0xfe, 0xfe, 0xff}));
    // RGB rows under the sub, up, average and Paeth filters.
    const std::string rows("\x01\x0a\x14\x1e\x01\x01\x01"   // sub: (10,20,30) (11,21,31)
                           "\x02\x01\x01\x01\x01\x01\x01"   // up: (11,21,31) (12,22,32)
                           "\x03\x02\x02\x02\x01\x01\x01"   // average
                           "\x04\x00\x00\x00\x00\x00\x00",  // Paeth
                           28);
    // Each of the four rows is a filter byte and two RGB pixels, 7 bytes, 28 in all.
    const auto filtered = engine::decodePng(handMadePng(2, 4, 8, 2, rows), &error);
    ASSERT_TRUE(filtered) << error;
    // Average adds half the sum of left and above, rounded down: the first red is 2 + (0 + 11) / 2
    // = 7, the next 1 + (7 + 12) / 2 = 10. In the Paeth row the byte above is the best guess each
    // time, so zero differences repeat the row before.
    const std::vector<uint8_t> want = {10, 20, 30, 255, 11, 21, 31, 255, 11, 21, 31, 255, 12, 22, 32, 255,
                                       7,  12, 17, 255, 10, 18, 25, 255, 7,  12, 17, 255, 10, 18, 25, 255};
    EXPECT_EQ(filtered->pixels, want);
    // A palette image whose pixel names an entry the palette lacks is damage, not a read past it.
    EXPECT_FALSE(engine::decodePng(handMadePng(1, 1, 8, 3, std::string("\x00\x09", 2), palette), &error));
    EXPECT_EQ(error, "palette index out of range");
}

TEST(PngCodec, DamagedFilesAreRefusedWithAReason) {
    const std::string good = engine::encodePng(blankImage(4, 4));
    std::string badCrc = good;
    // Two bytes into the header data is the third byte of the width, worth 256 per step. The flip
    // turns a width of 4 into 260, still a plausible number, so the checksum is what gives the
    // damage away.
    badCrc[good.find("IHDR") + 6] ^= 1;
    // The reasons are compared word for word, so a change to the decoder's messages has to be made
    // here as well. An IEND chunk is 12 bytes long: cutting 12 leaves whole chunks with no end
    // mark, while cutting 20 also takes 8 bytes from the chunk before it.
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a PNG"},
        {"not a PNG", "GIF89a....", "not a PNG"},
        {"cut inside a chunk", good.substr(0, good.size() - 20), "chunk runs past the end"},
        {"cut before IEND", good.substr(0, good.size() - 12), "file cut short"},
        {"checksum", badCrc, "chunk checksum wrong"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::decodePng(c.bytes, &error)) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
    }
}

}  // namespace
}  // namespace drawingtest
