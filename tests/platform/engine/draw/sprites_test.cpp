// Textures, the sprite-frame cache (residency, reference counting, removal) and sprites.
#include "DrawingWorld.h"
#include "engine/core/Actions.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteBatchNode.h"

namespace drawingtest {

// Builds the start of a PNG file: the signature and the header chunk, with no pixel data behind
// it. That is enough for code that takes an image's size from its header, and it lets a test
// declare a size of any 32 bits without storing a picture. tmx_test.cpp uses it too, for images
// larger than a texture may be.
std::string pngBytes(uint32_t w, uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The length is passed because the literal starts with a zero byte; without it the string
    // would be taken to end there and nothing would be added.
    b += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {w, h}) {
        // PNG stores numbers with the highest byte first, so the shift runs 24, 16, 8, 0: a width
        // of 300 (0x12c) is written as 00 00 01 2c.
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<char>((v >> s) & 0xff));
    }
    b += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return b;
}

namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrameCache;
using engine::TextureCache;

// Adds nothing to the shared fixture; the class gives these tests a suite name of their own.
class Sprites : public DrawingWorld {};

TEST_F(Sprites, TextureSizesComeFromTheImageHeaderAndMissingImagesAreSizeZero) {
    auto* cache = TextureCache::getInstance();
    engine::Texture2D* t = cache->addImage("engine/whole.png");
    EXPECT_EQ(t->getPixelsWide(), 40);
    EXPECT_EQ(t->getPixelsHigh(), 24);
    EXPECT_EQ(cache->addImage("engine/whole.png"), t);  // cached by path

    engine::Texture2D* missing = cache->addImage("nowhere/missing.png");
    // A missing image gives a texture object that is not valid, rather than null, so a caller can
    // tell the failure by isValid() or by the zero size.
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->isValid());
    EXPECT_EQ(missing->getContentSize(), Size());
    EXPECT_TRUE(logContains("image not found: nowhere/missing.png"));

    // This file exists but its bytes are no known image header. The texture is as invalid as a
    // missing one, yet the log line differs, so the two causes can be told apart.
    writeFile("junk.png", "this is no image");
    EXPECT_FALSE(cache->addImage("junk.png")->isValid());
    EXPECT_TRUE(logContains("not a readable image: junk.png"));

    // A JPEG cut down to its headers. The reader has to step over the first segment (ff e0, length
    // 4) to reach the frame header (ff c0), where the height 01 e0 = 480 comes before the width 03
    // 20 = 800. The length 21 is given because the data holds zero bytes.
    const std::string jpeg("\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xc0\x00\x0b\x08\x01\xe0\x03\x20\x01\x01\x11\x00", 21);
    writeFile("bg.jpg", jpeg);
    EXPECT_EQ(cache->addImage("bg.jpg")->getContentSize(), Size(800, 480));
}

TEST_F(Sprites, RemoveUnusedTexturesKeepsOnlyTexturesInUse) {
    auto* cache = TextureCache::getInstance();
    Sprite* kept = Sprite::create("engine/whole.png");
    scene()->addChild(kept);
    cache->addImage("engine/panel.png");
    // No sprite uses the panel, so the cache alone keeps it resident until unused textures are
    // removed.
    ASSERT_TRUE(cache->isTextureResident("engine/panel.png"));
    tick(1);  // the pool lets go of what create() handed it
    cache->removeUnusedTextures();
    EXPECT_TRUE(cache->isTextureResident("engine/whole.png"));
    EXPECT_FALSE(cache->isTextureResident("engine/panel.png"));
    // With the sprite out of the scene nothing needs whole.png any longer, so the second removal
    // empties the cache; a count of 0 also shows that no other texture was left behind.
    kept->removeFromParent();
    tick(1);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

// Covers what a sheet load takes from the file for a rotated and for a trimmed frame, and that the
// load can be repeated without replacing frames that sprites may already hold.
TEST_F(Sprites, SheetLoadRegistersEveryFrameOnceWithItsGeometry) {
    auto* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("engine/sheet_a.plist"));
    EXPECT_TRUE(frames->isSheetLoaded("engine/sheet_a.plist"));
    EXPECT_EQ(frames->getSpriteFrameCount(), 4u);
    engine::SpriteFrame* tall = frames->getSpriteFrameByName("icon_tall.png");
    ASSERT_NE(tall, nullptr);
    EXPECT_TRUE(tall->isRotated());
    // A sprite that shows this frame is 30 x 20 as well, as the animation test below checks, so
    // width and height here are those of the frame as it is shown.
    EXPECT_EQ(tall->getRect(), Rect(0, 30, 30, 20));
    EXPECT_EQ(tall->getTexture()->getPath(), "engine/sheet_a.png");  // beside the sheet
    engine::SpriteFrame* trim = frames->getSpriteFrameByName("icon_trim.png");
    // The trimmed frame covers 20 x 20 in the sheet, but counts as 24 x 24 for layout; the offset
    // tells how far the trimmed part sits from where it would be if centred.
    EXPECT_EQ(trim->getOriginalSize(), Size(24, 24));
    EXPECT_EQ(trim->getOffset(), engine::Vec2(2, -1));

    // Loading again changes nothing: the same frame objects stay.
    ASSERT_TRUE(frames->addSpriteFramesWithFile("engine/sheet_a.plist"));
    // Compares pointers, not contents: an equal but new object would leave older sprites on a
    // frame that the cache no longer knows.
    EXPECT_EQ(frames->getSpriteFrameByName("icon_tall.png"), tall);
    EXPECT_EQ(frames->getSpriteFrameCount(), 4u);
    const std::vector<std::string> names = {"btn_ok.png", "btn_ok_down.png", "icon_tall.png", "icon_trim.png"};
    // Comparing vectors checks the order too; the expected names are in alphabetical order, where
    // '.' sorts before '_'.
    EXPECT_EQ(frames->frameNamesOfSheet("engine/sheet_a.plist"), names);

    ASSERT_TRUE(frames->addSpriteFramesWithFile("engine/sheet_b.plist"));  // the newer key form
    EXPECT_EQ(frames->getSpriteFrameByName("coin.png")->getRect(), Rect(16, 0, 16, 16));
}

TEST_F(Sprites, MissingOrDamagedSheetsRegisterNothing) {
    auto* frames = SpriteFrameCache::getInstance();
    EXPECT_FALSE(frames->addSpriteFramesWithFile("pic/none.plist"));
    EXPECT_TRUE(logContains("sprite sheet not found: pic/none.plist"));

    // The text breaks off after the first frame's key, so a.png has been named but the document
    // never closes. Such a sheet must not count as loaded.
    writeFile("broken.plist", "<plist><dict><key>frames</key><dict><key>a.png</key>");
    EXPECT_FALSE(frames->addSpriteFramesWithFile("broken.plist"));
    EXPECT_FALSE(frames->isSheetLoaded("broken.plist"));

    // A sheet whose picture is missing leaves its frames unregistered.
    writeFile("nopic.plist",
              "<plist><dict><key>frames</key><dict><key>x.png</key><dict><key>frame</key>"
              "<string>{{0,0},{4,4}}</string></dict></dict><key>metadata</key><dict>"
              "<key>textureFileName</key><string>nopic.png</string></dict></dict></plist>");
    // This sheet is well formed and describes x.png completely; the missing picture alone makes
    // the load fail, so no frame without a texture gets into the cache.
    EXPECT_FALSE(frames->addSpriteFramesWithFile("nopic.plist"));
    EXPECT_FALSE(frames->hasSpriteFrame("x.png"));
    // A count of zero covers the broken sheet's a.png as well as x.png.
    EXPECT_EQ(frames->getSpriteFrameCount(), 0u);

    EXPECT_EQ(frames->getSpriteFrameByName("nothing.png"), nullptr);
    EXPECT_TRUE(logContains("sprite frame not found: nothing.png"));
    // An unknown frame name gives no sprite at all, whereas Sprite::create() with a missing file
    // still returns one, as SpriteReportsWhatItShows checks. Callers that go by frame name need a
    // null check.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
}

TEST_F(Sprites, RemoveUnusedSpriteFramesKeepsFramesSpritesHoldAndReloadRestoresTheRest) {
    auto* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("engine/sheet_a.plist"));
    Sprite* shown = Sprite::createWithSpriteFrameName("btn_ok.png");
    ASSERT_NE(shown, nullptr);
    scene()->addChild(shown);
    // Kept so that the later checks can compare the object itself: after the reload the cache must
    // still hand out this very frame.
    engine::SpriteFrame* okFrame = frames->getSpriteFrameByName("btn_ok.png");
    EXPECT_EQ(okFrame->getReferenceCount(), 2u);  // the cache and the sprite
    tick(1);

    frames->removeUnusedSpriteFrames();
    EXPECT_TRUE(frames->hasSpriteFrame("btn_ok.png"));
    EXPECT_FALSE(frames->hasSpriteFrame("btn_ok_down.png"));
    EXPECT_EQ(frames->getSpriteFrameCount(), 1u);
    // One of the four frames is left, so a sheet that still counted as loaded would promise three
    // frames that are gone. The load below brings them back.
    EXPECT_FALSE(frames->isSheetLoaded("engine/sheet_a.plist"));  // no longer whole

    ASSERT_TRUE(frames->addSpriteFramesWithFile("engine/sheet_a.plist"));
    EXPECT_EQ(frames->getSpriteFrameCount(), 4u);
    EXPECT_EQ(frames->getSpriteFrameByName("btn_ok.png"), okFrame);  // the one in use was kept

    // The swap order: frames first, then textures. The sheet's texture stays while a frame is shown.
    shown->removeFromParent();
    tick(1);
    // A frame refers to its texture, so the order matters: if the textures went first, the cached
    // frames would still keep sheet_a.png in use and it would stay resident.
    frames->removeUnusedSpriteFrames();
    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
    EXPECT_FALSE(TextureCache::getInstance()->isTextureResident("engine/sheet_a.png"));
}

// Removal by sheet differs from removeUnusedSpriteFrames(): it takes a frame out of the cache even
// while a sprite shows it, and leaves the frames of other sheets alone.
TEST_F(Sprites, RemoveFramesOfOneSheet) {
    auto* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("engine/sheet_a.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("engine/sheet_b.plist"));
    Sprite* user = Sprite::createWithSpriteFrameName("icon_trim.png");
    // The sprite is never added to a parent that would hold it, so the test takes its own
    // reference and gives it back with release() at the end.
    user->retain();
    frames->removeSpriteFramesFromFile("engine/sheet_a.plist");
    EXPECT_FALSE(frames->isSheetLoaded("engine/sheet_a.plist"));
    EXPECT_FALSE(frames->hasSpriteFrame("icon_trim.png"));
    EXPECT_TRUE(frames->hasSpriteFrame("gem.png"));
    EXPECT_EQ(user->getFrameName(), "icon_trim.png");  // the sprite keeps its frame alive
    EXPECT_EQ(user->getContentSize(), Size(24, 24));
    user->release();
}

TEST_F(Sprites, WholeImageFramesAreIdempotent) {
    auto* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFrameWithImage("whole_frame.png", "engine/whole.png"));
    engine::SpriteFrame* f = frames->getSpriteFrameByName("whole_frame.png");
    EXPECT_EQ(f->getRect(), Rect(0, 0, 40, 24));
    // The name decides, not the picture: the frame exists already, so the call succeeds, ignores
    // panel.png and leaves the frame on whole.png.
    EXPECT_TRUE(frames->addSpriteFrameWithImage("whole_frame.png", "engine/panel.png"));
    EXPECT_EQ(frames->getSpriteFrameByName("whole_frame.png"), f);
    EXPECT_FALSE(frames->addSpriteFrameWithImage("gone.png", "extension/gone.png"));
    EXPECT_FALSE(frames->hasSpriteFrame("gone.png"));
}

// Runs one check over the ways to make a sprite: by frame name, by file, by a file that is
// missing, and with nothing. describeExtra() names the source as "frame=", "file=" or not at all.
TEST_F(Sprites, SpriteReportsWhatItShows) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("engine/sheet_a.plist"));
    Sprite* s = Sprite::createWithSpriteFrameName("icon_trim.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(24, 24));  // the untrimmed size
    // The texture rect is the 20 x 20 area in the sheet, so it must not be used for layout; the
    // content size above includes the trimmed border.
    EXPECT_EQ(s->getTextureRect(), Rect(40, 30, 20, 20));
    EXPECT_EQ(s->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->describeExtra(), "frame=icon_trim.png");

    EXPECT_TRUE(s->setDisplayFrameWithName("btn_ok.png"));
    EXPECT_EQ(s->getFrameName(), "btn_ok.png");
    EXPECT_EQ(s->getContentSize(), Size(60, 30));
    // A failed switch reports false and keeps the old frame, so the sprite goes on showing
    // something.
    EXPECT_FALSE(s->setDisplayFrameWithName("no_such.png"));
    EXPECT_EQ(s->getFrameName(), "btn_ok.png");  // unchanged

    Sprite* file = Sprite::create("engine/whole.png");
    EXPECT_EQ(file->getContentSize(), Size(40, 24));
    EXPECT_EQ(file->getFrameName(), "");
    EXPECT_EQ(file->describeExtra(), "file=engine/whole.png");
    file->setTextureRect(Rect(4, 4, 10, 12));
    // For a sprite made from a file, the content size follows the chosen part of the texture and
    // not the whole 40 x 24 image.
    EXPECT_EQ(file->getContentSize(), Size(10, 12));
    file->setFlipX(true);
    EXPECT_TRUE(file->isFlipX());
    EXPECT_FALSE(file->isFlipY());
    file->setBlendFunc(engine::BlendFunc::additive());
    EXPECT_EQ(file->getBlendFunc(), engine::BlendFunc::additive());

    Sprite* missing = Sprite::create("pic/not_there.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size());
    // The path is kept even though nothing could be loaded from it, so the sprite can still tell
    // which picture it was meant to show.
    EXPECT_EQ(missing->getFileName(), "pic/not_there.png");

    Sprite* empty = Sprite::create();
    EXPECT_EQ(empty->getContentSize(), Size());
    EXPECT_EQ(empty->describeExtra(), "");
}

TEST_F(Sprites, ColourAndOpacityCascadeFromASpriteThatPassesThemOn) {
    Sprite* parent = Sprite::create("engine/whole.png");
    Sprite* child = Sprite::create("engine/whole.png");
    parent->addChild(child);
    parent->setColor({255, 0, 0});
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 255, 255));
    // Switched on after the colour and opacity were set and the child was added, so the switch
    // itself has to pass the current values down; waiting for the next setColor() would be too
    // late.
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 0));
    // The displayed value combines both nodes: the child's own 255 under the parent's 128 gives
    // 128, while the child's own opacity stays 255. White under red gives red in the same way.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getOpacity(), 255);
    // Starts from a Node pointer because code that walks the tree has no other type at hand; the
    // cast then has to find the colour interface at run time.
    EXPECT_NE(dynamic_cast<engine::RGBAProtocol*>(static_cast<engine::Node*>(child)), nullptr);
}

TEST_F(Sprites, FrameAnimationShowsEachFrameInTurn) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("engine/sheet_a.plist"));
    Sprite* s = Sprite::createWithSpriteFrameName("btn_ok.png");
    scene()->addChild(s);
    auto* animation = engine::Animation::create({"btn_ok_down.png", "icon_tall.png"}, 0.1f);
    s->runAction(engine::Animate::create(animation));
    tick(1);
    // The sprite began on btn_ok.png, which is not part of the animation, so the new name shows
    // that the action has set a frame.
    EXPECT_EQ(s->getFrameName(), "btn_ok_down.png");
    // One more step than needed to reach 0.1 s: 6 frames in total would land right on the border
    // between the two pictures, where rounding could decide either way.
    tick(6);  // 7 frames = 0.1167 s: into the second frame
    EXPECT_EQ(s->getFrameName(), "icon_tall.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
}

TEST_F(Sprites, BatchNodeKeepsTextureCapacityAndItsSprites) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("engine/sheet_a.plist"));
    auto* batch = engine::SpriteBatchNode::create("engine/sheet_a.png", 29);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 29u);
    EXPECT_EQ(batch->getTexture()->getPath(), "engine/sheet_a.png");
    scene()->addChild(batch);
    Sprite* a = Sprite::createWithSpriteFrameName("btn_ok.png");
    batch->addChild(a, 3, 7);
    // Adding to the batch sets the sprite's link back to it, and removal below must clear that
    // link, or the sprite would point at a batch it no longer belongs to.
    EXPECT_EQ(a->getBatchNode(), batch);
    EXPECT_EQ(batch->getChildByTag(7), a);
    Sprite* stranger = Sprite::create("engine/whole.png");
    batch->addChild(stranger);
    EXPECT_TRUE(logContains("sprite uses another texture"));
    // The batch may hold the last reference, so the sprite is retained to be still there when its
    // batch link is read after the removal.
    a->retain();
    a->removeFromParent();
    EXPECT_EQ(a->getBatchNode(), nullptr);
    a->release();
    // The capacity given at creation is a starting size and not a limit: 40 more sprites go past
    // 29, so the batch has to grow. The check is a lower bound because growth may leave room to
    // spare.
    for (int i = 0; i < 40; ++i) batch->addChild(Sprite::createWithSpriteFrameName("btn_ok.png"));
    EXPECT_GE(batch->getCapacity(), 41u);
}

}  // namespace
}  // namespace drawingtest
