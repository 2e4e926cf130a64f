// The animation files, the reader, the copy step and the cache.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "AnimationTestSupport.h"
#include "animation/MigAnimationLoader.h"
#include "support/Paths.h"

namespace animtest {
namespace {

// Checks the path from an animation file on disk to the records that sprite nodes play from. Bytes
// come from encodeDat, hand-written XML or packed files; some go straight to parseBin or parseXml,
// others through MigSpriteNode::create or a loader, which also bring in the copy in the writable
// folder and the shared cache. The binary and XML readers are held to the same records by
// comparing text dumps, and damaged input must end in no clips. Tests reuse keys such as
// anim/box.dat and count cache entries, so they rely on both caches starting empty.
const bool kResetHooked = (testsupport::addResetHook([] {
                               // The comma expression calls addResetHook while the statics are
                               // initialised and then yields true, so the variable exists only to
                               // force the registration.
                               MigAnimationCache::purgeAll();
                               // The sheet frames live in a cache of their own, so emptying the
                               // animation cache's entries alone would not be a full reset for the
                               // hasSpriteFrame checks below.
                               engine::SpriteFrameCache::destroyInstance();
                           }),
                           true);

// A file that can't be opened gives an empty vector, not an error. That is why callers that
// compare contents first assert that the result isn't empty: two missing files would otherwise
// compare equal.
std::vector<uint8_t> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Parses bytes into a fresh record; the test owns it.
struct Parsed {
    // The member initialisers have run by the time the body starts, so damage is already a
    // constructed string when parseBin gets its address. Only the record is filled here; nothing
    // is put in the shared cache.
    explicit Parsed(const std::vector<uint8_t>& bytes) : record(AnimationCache::make()) {
        ok = MigAnimationLoader::parseBin(bytes.data(), bytes.size(), record, &damage);
    }
    // Gives back the reference that make() handed out, so pointers read from the record should be
    // used only while the Parsed object is in scope.
    ~Parsed() { record->release(); }
    AnimationCache* record;
    bool ok = false;
    std::string damage;
};

// Uses EXPECT for each part so that one wrong value doesn't hide the others, and compares with the
// few-ULP tolerance of EXPECT_FLOAT_EQ.
void expectRect(const engine::Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.origin.x, x);
    EXPECT_FLOAT_EQ(r.origin.y, y);
    EXPECT_FLOAT_EQ(r.size.width, w);
    EXPECT_FLOAT_EQ(r.size.height, h);
}

// Everything a record holds, as one comparable text.
std::string describe(const AnimationCache* a) {
    std::string s = "name=" + a->getName() + " key=" + a->getKey() + " plist=" + a->getPlistName() +
                    " texture=" + a->getTextureName() + "\n";
    for (const SpriteCache* c : a->getSprites()) {
        s += " clip " + c->getName() + "\n";
        for (const FrameCache* f : c->getFrames()) {
            auto rect = [](const engine::Rect& r) {
                return std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + "," +
                       std::to_string(r.size.width) + "," + std::to_string(r.size.height);
            };
            s += "  frame d=" + std::to_string(f->getDuration()) + " f=" + std::to_string(f->getFlag()) +
                 " red=" + rect(f->getRectRed()) + " green=" + rect(f->getRectGreen()) + "\n";
            for (const ModuleCache* m : f->getModules())
                s += "   module " + m->getName() + " " + std::to_string(m->getX()) + " " +
                     std::to_string(m->getY()) + " " + std::to_string(m->getFlip()) + " " +
                     std::to_string(m->getRotate()) + "\n";
        }
    }
    return s;
}

using LoaderTest = AnimationTest;

TEST_F(LoaderTest, GeneratorAndReaderAgreeOnTheWorkedExampleByteForByte) {
    const std::vector<uint8_t> packed = readWhole(workedExampleDir() + "anim/worked.dat");
    ASSERT_FALSE(packed.empty());
    EXPECT_EQ(packed, encodeDat(workedExample()));
}

// The file gives a box as x, y, width, height with y pointing down, and the record stores the
// lower edge as -(y + height). For the red box that is -(20 + 40) = -60, and for the green box (1,
// 2, 3, 4) it is -(2 + 4) = -6. Width and height stay as they are.
TEST_F(LoaderTest, WorkedExampleBytesBecomeRecordsWithBoxesStoredYUp) {
    Parsed p(encodeDat(workedExample()));
    ASSERT_TRUE(p.ok) << p.damage;
    EXPECT_EQ(p.record->getName(), "worked");
    ASSERT_EQ(p.record->getSprites().size(), 8u);
    const SpriteCache* modules = p.record->getSprites()[0];
    EXPECT_EQ(modules->getName(), "modules");
    ASSERT_EQ(modules->getFrames().size(), 1u);
    const FrameCache* f = modules->getFrames()[0];
    // File box (10, 20, 30, 40) is stored as (10, -60, 30, 40).
    expectRect(f->getRectRed(), 10, -60, 30, 40);
    expectRect(f->getRectGreen(), 1, -6, 3, 4);
    ASSERT_EQ(f->getModules().size(), 6u);
    EXPECT_EQ(f->getModules()[1]->getName(), "worked_wide.png");
    EXPECT_EQ(f->getModules()[1]->getRotate(), 90);
    EXPECT_EQ(f->getModules()[4]->getFlip(), 1);
    // A frame with no modules still has both boxes.
    const FrameCache* empty = p.record->getSprites()[1]->getFrames()[0];
    EXPECT_TRUE(empty->getModules().empty());
    expectRect(empty->getRectRed(), 10, -60, 30, 40);
    const SpriteCache* timing = p.record->getSprites()[2];
    ASSERT_EQ(timing->getFrames().size(), 3u);
    // The stored duration and flag are the raw file values; the reader neither scales nor clamps
    // them.
    EXPECT_EQ(timing->getFrames()[0]->getDuration(), 2);
    EXPECT_EQ(timing->getFrames()[0]->getFlag(), 291);
}

TEST_F(LoaderTest, BinaryAndXmlFormsOfOneFileGiveIdenticalCaches) {
    MigAnimationLoader* bin = new MigAnimationLoader("anim/");
    // The first argument is null, so no node takes part and only the cache entry is of interest.
    // The loader can be released at once because the record is then fetched from the shared cache,
    // under the folder prefix plus the file name.
    bin->loadBin(nullptr, "worked.dat", "worked.plist", true);
    bin->release();
    MigAnimationLoader* xml = new MigAnimationLoader("anim/");
    xml->load(nullptr, "worked.xml", "worked.plist", true);
    xml->release();
    const AnimationCache* a = MigAnimationCache::getShared()->getAnimationCache("anim/worked.dat");
    const AnimationCache* b = MigAnimationCache::getShared()->getAnimationCache("anim/worked.xml");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Each form has its own cache entry, since the extension is part of the key. Replacing the
    // first match is enough because the key is the only place where the file name with its
    // extension should occur; a second one would make the comparison fail.
    std::string da = describe(a), db = describe(b);
    // Only the key differs.
    const auto pos = db.find("worked.xml");
    ASSERT_NE(pos, std::string::npos);
    db.replace(pos, std::strlen("worked.xml"), "worked.dat");
    EXPECT_EQ(da, db);
    // The texture path is checked apart from the dump comparison, which would also pass if both
    // readers gave the same wrong path.
    EXPECT_EQ(a->getTextureName(), "anim/worked.png");
    EXPECT_EQ(a->getPlistName(), "anim/worked.plist");
}

// The fixture "crate.xml" is written by hand; these are the same records in the binary form.
AnimFile crateSpec() {
    AnimFile a;
    a.name = "crate";
    a.clips.push_back(
        {"shut", {{3, 0, {{"crate_0.png", -24, -40, 0, 0}}, {0, 0, 0, 0}, {-20, -36, 40, 36}}}});
    a.clips.push_back({"break",
                       {{2,
                         0,
                         {{"crate_1.png", -24, -40, 1, 0}, {"crate_chip.png", 5, -7, 2, 90}},
                         {-30, -50, 60, 50},
                         {-20, -36, 40, 36}},
                        {1, 291, {{"crate_2.png", -24, -40, 0, 270}}, {-30, -50, 60, 50}, {-20, -36, 40, 36}},
                        {4, -3, {}, {7, 9, 11, 13}, {0, 0, 0, 0}}}});
    return a;
}

// Both files name the same sheet, box.plist, so the plist and texture parts of the two dumps match
// and the key is the only expected difference.
TEST_F(LoaderTest, HandWrittenXmlFixtureAndItsBinaryTwinGiveIdenticalCaches) {
    const std::vector<uint8_t> xml = readWhole(testsupport::fixturesDir() + "/animation/crate.xml");
    ASSERT_FALSE(xml.empty());
    writeResource("anim/crate.xml", xml);
    writeResource("anim/crate.dat", encodeDat(crateSpec()));
    for (const char* file : {"crate.xml", "crate.dat"}) {
        MigAnimationLoader* loader = new MigAnimationLoader("anim/");
        // The two forms have separate entry points, load for XML and loadBin for binary, so the
        // test picks one by the extension.
        if (std::string(file).ends_with(".xml"))
            loader->load(nullptr, file, "box.plist", true);
        else
            loader->loadBin(nullptr, file, "box.plist", true);
        loader->release();
    }
    const AnimationCache* fromXml = MigAnimationCache::getShared()->getAnimationCache("anim/crate.xml");
    const AnimationCache* fromBin = MigAnimationCache::getShared()->getAnimationCache("anim/crate.dat");
    ASSERT_NE(fromXml, nullptr);
    ASSERT_NE(fromBin, nullptr);
    std::string dx = describe(fromXml);
    const auto pos = dx.find("crate.xml");
    ASSERT_NE(pos, std::string::npos);
    dx.replace(pos, std::strlen("crate.xml"), "crate.dat");
    EXPECT_EQ(dx, describe(fromBin));

    // And the values themselves, so that both readers cannot be wrong the same way.
    ASSERT_EQ(fromXml->getSprites().size(), 2u);
    const SpriteCache* breaking = fromXml->getSprites()[1];
    EXPECT_EQ(breaking->getName(), "break");
    ASSERT_EQ(breaking->getFrames().size(), 3u);
    const FrameCache* first = breaking->getFrames()[0];
    // The file box (-30, -50, 60, 50) ends exactly at y = 0, so its stored y is -(-50 + 50) = 0.
    // In the same way the green box gives -(-36 + 36) = 0.
    expectRect(first->getRectRed(), -30, 0, 60, 50);
    expectRect(first->getRectGreen(), -20, 0, 40, 36);
    ASSERT_EQ(first->getModules().size(), 2u);
    const ModuleCache* chip = first->getModules()[1];
    EXPECT_EQ(chip->getName(), "crate_chip.png");
    EXPECT_EQ(chip->getX(), 5);
    EXPECT_EQ(chip->getY(), -7);
    EXPECT_EQ(chip->getFlip(), 2);
    EXPECT_EQ(chip->getRotate(), 90);
    EXPECT_EQ(breaking->getFrames()[1]->getFlag(), 291);
    EXPECT_EQ(breaking->getFrames()[1]->getModules()[0]->getRotate(), 270);
    const FrameCache* last = breaking->getFrames()[2];
    EXPECT_EQ(last->getDuration(), 4);
    EXPECT_EQ(last->getFlag(), -3);
    EXPECT_TRUE(last->getModules().empty());
    // A positive y shows that the height is added before the sign is changed: -(9 + 13) = -22.
    expectRect(last->getRectRed(), 7, -22, 11, 13);
    expectRect(last->getRectGreen(), 0, 0, 0, 0);
}

TEST_F(LoaderTest, ASecondNodeBuildsFromTheCacheEvenWhenTheFileIsGone) {
    writeResource("anim/own.dat", encodeDat(workedExample()));
    MigSpriteNode* first = MigSpriteNode::create("own.dat", "worked.plist", "anim/", true, "timing", 0.1f);
    ASSERT_EQ(first->getSpriteCount(), 8);
    // The copy lies flat in the writable folder, with the slash of anim/own.dat turned into an
    // underscore.
    const std::string copy = writablePath("anim_own.dat");
    ASSERT_TRUE(std::filesystem::exists(copy));
    // Neither the packaged file nor the copy is there any more: only the cache can serve.
    removeResource("anim/own.dat");
    std::filesystem::remove(copy);
    clearLog();
    MigSpriteNode* second = MigSpriteNode::create("own.dat", "worked.plist", "anim/", true, "timing", 0.1f);
    EXPECT_EQ(second->getSpriteCount(), 8);
    ASSERT_NE(second->getCurrentFrame(), nullptr);
    EXPECT_EQ(second->getCurrentSprite()->getName(), "timing");
    // A copy that came back would mean the second create had gone through the copy step instead of
    // the cache. The single cache entry below shows that both nodes share one record.
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_EQ(logCount("copy data"), 0) << logText();
    EXPECT_EQ(MigAnimationCache::getShared()->getCount(), 1u);
}

TEST_F(LoaderTest, BinaryFileIsCopiedOnceAndASecondNodeNeitherCopiesNorReadsIt) {
    MigSpriteNode* first = MigSpriteNode::create("box.dat", "box.plist", "anim/", true, "posui", 0.15f);
    ASSERT_NE(first, nullptr);
    const std::string copy = writablePath("anim_box.dat");
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(readWhole(copy), readWhole(resources() + "/anim/box.dat"));
    EXPECT_EQ(logCount("copy data from ["), 1);
    EXPECT_EQ(first->getSpriteCount(), 1);

    // Removing the copy and clearing the log give the second create a clean start, so a new copy
    // or a new log line could come only from it.
    std::filesystem::remove(copy);
    clearLog();
    MigSpriteNode* second = MigSpriteNode::create("box.dat", "box.plist", "anim/", true, "posui", 0.15f);
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_EQ(logCount("copy data from ["), 0);
    EXPECT_EQ(logCount("MigAnimationLoader::loadBin-0"), 0);
    EXPECT_EQ(second->getSpriteCount(), 1);
    // The nodes share the cached record but not the children built from it, so each node can hold
    // its own playing state.
    EXPECT_NE(second->getSpriteChildByIndex(0), first->getSpriteChildByIndex(0));
    EXPECT_EQ(MigAnimationCache::getShared()->getCount(), 1u);
}

// With the copy impossible, the clip and its five frames can come only from the packaged bytes.
// The folder has to exist before create, because that call is what attempts the copy.
TEST_F(LoaderTest, CopyThatCannotBeWrittenDoesNotBlankTheAnimation) {
    // A folder where the copy should go makes the write fail.
    std::filesystem::create_directories(writablePath("anim_box.dat"));
    MigSpriteNode* node = MigSpriteNode::create("box.dat", "box.plist", "anim/", true, "posui", 0.15f);
    EXPECT_TRUE(logContains("cannot write the copy"));
    EXPECT_EQ(node->getSpriteCount(), 1);
    ASSERT_NE(node->getSpriteChildByName("posui"), nullptr);
    EXPECT_EQ(node->getSpriteChildByName("posui")->getFrameCount(), 5u);
}

TEST_F(LoaderTest, UnreadablePackagedFileLeavesAnEarlierCopyAndRegistersNoClips) {
    // Three bytes are no valid animation, so they serve only as a mark: if the failed load
    // overwrote or emptied the earlier copy, the comparison below would show it.
    const std::vector<uint8_t> earlier = {1, 2, 3};
    ASSERT_TRUE(
        engine::FileUtils::getInstance()->writeFileAtomically(writablePath("anim_gone.dat"), earlier));
    MigSpriteNode* node = MigSpriteNode::create("gone.dat", "gone.plist", "anim/", false, "", 0.1f);
    EXPECT_EQ(readWhole(writablePath("anim_gone.dat")), earlier);
    EXPECT_EQ(node->getSpriteCount(), 0);
    EXPECT_EQ(node->getCurrentFrame(), nullptr);
    // An unreadable binary file still leaves an entry in the cache, one without clips. Unusable
    // XML differs: XmlWithoutAnAnimationRootRegistersNothing expects no entry at all.
    ASSERT_NE(MigAnimationCache::getShared()->getAnimationCache("anim/gone.dat"), nullptr);
    EXPECT_TRUE(logContains("MigAnimationLoader::loadBin: cannot read [anim/gone.dat]"));
    EXPECT_TRUE(logContains("ProjReader::readString(FILE *pfile)-pfile is null!"));
    EXPECT_TRUE(logContains("ProjReader::ReadInt(FILE *pfile)-pfile is null!"));
}

// Damaged files: each case is a valid file with one thing broken.
struct DamageCase {
    const char* what;
    std::vector<uint8_t> bytes;
};

std::vector<DamageCase> damageCases() {
    AnimFile file;
    file.name = "bad";
    FrameSpec frame{1, 0, {{"m.png", 1, 2, 0, 0}}, {1, 2, 3, 4}, {5, 6, 7, 8}};
    file.clips.push_back({"walk", {frame, frame}});
    const std::vector<uint8_t> good = encodeDat(file);
    // Byte offsets in `good`: header string, name string, clip count, clip name string, frame count, ...
    const size_t header = 4 + file.header.size();
    const size_t name = header + 4 + 3;
    const size_t clipCount = name;
    const size_t clipName = clipCount + 4;
    const size_t frameCount = clipName + 4 + 4;
    const size_t moduleCount = frameCount + 4 + 8;
    const size_t moduleName = moduleCount + 4;
    // Overwrites four bytes in place, so the file keeps its length and everything after the
    // changed value stays where it was. Each case thus has just one thing wrong.
    auto with = [&](size_t at, int32_t v) {
        std::vector<uint8_t> b = good;
        std::vector<uint8_t> enc;
        ProjReader::WriteInt(enc, v);
        std::copy(enc.begin(), enc.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    std::vector<uint8_t> cut = good;
    // The last 16 bytes are the second frame's green box. Dropping 6 leaves 10 of them: two whole
    // values and half of the third.
    cut.resize(good.size() - 6);
    std::vector<uint8_t> cutAtRecord = good;
    cutAtRecord.resize(good.size() - 16);  // ends exactly before the second frame's body box
    // The good file is 181 bytes long, and the large values are chosen against what follows them:
    // 150 bytes remain after the clip count, 138 after the frame count and 126 after the module
    // count. A count of 1000 frames or 100000 modules can't fit, so it has to be refused.
    return {
        {"negative header length", with(0, -1)},
        {"header length past the end", with(0, 1 << 30)},
        {"negative clip count", with(clipCount, -5)},
        {"clip count larger than the bytes left", with(clipCount, 0x7fffffff)},
        {"negative clip name length", with(clipName, -2)},
        {"negative frame count", with(frameCount, -1)},
        {"frame count larger than the bytes left", with(frameCount, 1000)},
        {"negative module count", with(moduleCount, std::numeric_limits<int32_t>::min())},
        {"module count larger than the bytes left", with(moduleCount, 100000)},
        {"module name length past the end", with(moduleName, 5000)},
        {"file cut inside a value", cut},
        {"file cut between two values of a record", cutAtRecord},
        {"empty file", {}},
    };
}

// Each case runs twice: straight through parseBin, to see the result and the damage text, and then
// through a node, to see the log and the cache.
TEST_F(LoaderTest, DamagedFilesRegisterWithNoClipsAndOneLogLine) {
    int index = 0;
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.what);
        {
            Parsed p(c.bytes);
            EXPECT_FALSE(p.ok);
            EXPECT_FALSE(p.damage.empty());
            // Damage anywhere leaves no clips at all, not the part read so far. In the two cut
            // files the whole first frame is intact, yet it must not show up.
            EXPECT_TRUE(p.record->getSprites().empty());
        }
        // A new name for each case keeps the cache from answering with the empty record of the
        // case before it.
        const std::string file = "bad" + std::to_string(index++) + ".dat";
        writeResource("anim/" + file, c.bytes);
        // Cleared for each case, so that the count below is one line per damaged file and not a
        // running total.
        clearLog();
        MigSpriteNode* node = MigSpriteNode::create(file, "box.plist", "anim/", true, "", 0.1f);
        EXPECT_EQ(node->getSpriteCount(), 0);
        EXPECT_EQ(node->getCurrentSprite(), nullptr);
        EXPECT_EQ(logCount("is damaged"), 1) << logText();
        ASSERT_NE(MigAnimationCache::getShared()->getAnimationCache("anim/" + file), nullptr);
    }
}

TEST_F(LoaderTest, UndamagedVariantsStillRead) {
    // Trailing bytes are ignored; a NUL inside a text ends its value; a count of 0 is fine.
    AnimFile file;
    // The explicit length 5 keeps the NUL and the two letters after it. The reader must still step
    // over all five bytes, although the value is just "ab", or the clip count after it would be
    // read from the wrong place.
    file.name = std::string("ab\0cd", 5);
    file.clips.push_back({"c", {}});
    std::vector<uint8_t> bytes = encodeDat(file);
    bytes.push_back(0xEE);
    Parsed p(bytes);
    ASSERT_TRUE(p.ok) << p.damage;
    EXPECT_EQ(p.record->getName(), "ab");
    ASSERT_EQ(p.record->getSprites().size(), 1u);
    EXPECT_TRUE(p.record->getSprites()[0]->getFrames().empty());
}

// The sum y + height doesn't fit in 32 bits here, so it has to be formed in a wider type. Twice
// the minimum is -4294967296, which gives 4294967296 when negated; twice the maximum is
// 4294967294, which gives -4294967294, rounded to the nearest float on both sides of the check.
TEST_F(LoaderTest, ExtremeBoxValuesConvertWithoutOverflow) {
    AnimFile file;
    file.name = "x";
    FrameSpec f;
    f.red[1] = std::numeric_limits<int32_t>::min();
    f.red[3] = std::numeric_limits<int32_t>::min();
    f.green[1] = std::numeric_limits<int32_t>::max();
    f.green[3] = std::numeric_limits<int32_t>::max();
    file.clips.push_back({"c", {f}});
    Parsed p(encodeDat(file));
    ASSERT_TRUE(p.ok);
    const FrameCache* frame = p.record->getSprites()[0]->getFrames()[0];
    EXPECT_FLOAT_EQ(frame->getRectRed().origin.y, 4294967296.0f);
    EXPECT_FLOAT_EQ(frame->getRectGreen().origin.y, -4294967294.0f);
}

// A frame outside a sprite, a module outside a frame, a sprite inside a frame and anything inside
// an unknown element are dropped. What remains is one clip with one frame and one module.
// Attributes that aren't known, such as junk, are skipped without harm.
TEST_F(LoaderTest, XmlElementsOutOfPlaceAreLeftOutWithTheirContent) {
    const std::string xml = R"(<?xml version="1.0"?>
<animation name="odd">
  <frame duration="9"/>
  <module name="stray.png"/>
  <sprite name="a">
    <module name="stray2.png"/>
    <frame duration=" -7" flag="+12abc" junk="1">
      <module name="m.png" x="3" y="x4" flip="1" rotate="90"/>
      <wrapper><module name="deep.png"/></wrapper>
      <red_rect x="10" y="20" width="30" height="40"/>
      <sprite name="nested"/>
    </frame>
  </sprite>
  <unknown><sprite name="hidden"/></unknown>
</animation>)";
    MigAnimationLoader* loader = new MigAnimationLoader("anim/");
    AnimationCache* record = loader->parseXml(xml, "odd.xml");
    // The record outlives the loader that parsed it, and the test holds its own reference, which
    // it gives back at the end.
    loader->release();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getName(), "odd");
    ASSERT_EQ(record->getSprites().size(), 1u);
    const SpriteCache* clip = record->getSprites()[0];
    EXPECT_EQ(clip->getName(), "a");
    ASSERT_EQ(clip->getFrames().size(), 1u);
    const FrameCache* frame = clip->getFrames()[0];
    EXPECT_EQ(frame->getDuration(), -7);
    // "+12abc" reads as 12, because digits count up to the first other character, while "x4" for
    // the module's y has no leading digits and reads as 0.
    EXPECT_EQ(frame->getFlag(), 12);
    ASSERT_EQ(frame->getModules().size(), 1u);
    EXPECT_EQ(frame->getModules()[0]->getName(), "m.png");
    EXPECT_EQ(frame->getModules()[0]->getX(), 3);
    EXPECT_EQ(frame->getModules()[0]->getY(), 0);
    EXPECT_EQ(frame->getModules()[0]->getRotate(), 90);
    expectRect(frame->getRectRed(), 10, -60, 30, 40);
    record->release();
}

// Here the flag of note lands on the frame, giving 6, and the y of tag lands on the module, giving
// 9. The module after note is still added to the frame, which shows that the end of note did not
// close it.
TEST_F(LoaderTest, XmlUnknownElementsLeaveTheSectionAsItWas) {
    // An unknown element's attributes go to the section open around it, and its end closes nothing.
    const std::string xml = R"(<animation name="u">
  <sprite name="s">
    <frame duration="4">
      <note flag="6"/>
      <module name="a.png" x="1"><tag y="9"/></module>
    </frame>
  </sprite>
</animation>)";
    MigAnimationLoader* loader = new MigAnimationLoader("anim/");
    AnimationCache* record = loader->parseXml(xml, "u.xml");
    loader->release();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->getSprites().size(), 1u);
    ASSERT_EQ(record->getSprites()[0]->getFrames().size(), 1u);
    const FrameCache* frame = record->getSprites()[0]->getFrames()[0];
    EXPECT_EQ(frame->getDuration(), 4);
    EXPECT_EQ(frame->getFlag(), 6);
    ASSERT_EQ(frame->getModules().size(), 1u);
    EXPECT_EQ(frame->getModules()[0]->getX(), 1);
    EXPECT_EQ(frame->getModules()[0]->getY(), 9);
    record->release();
}

// Two ways to fail: well-formed XML whose animation element is not the root, and XML whose tags
// don't match. In both cases create still returns a node, just without clips.
TEST_F(LoaderTest, XmlWithoutAnAnimationRootRegistersNothing) {
    writeResource("anim/none.xml", std::string("<other><animation name=\"inner\"/></other>"));
    writeResource("anim/broken.xml", std::string("<animation name=\"x\"><sprite></animation>"));
    for (const char* file : {"none.xml", "broken.xml"}) {
        SCOPED_TRACE(file);
        MigSpriteNode* node = MigSpriteNode::create(file, "box.plist", "anim/", true, "", 0.1f);
        EXPECT_EQ(node->getSpriteCount(), 0);
        EXPECT_EQ(MigAnimationCache::getShared()->getAnimationCache(std::string("anim/") + file), nullptr);
    }
}

// Leading spaces and one sign are accepted, then digits up to the first other character. "- 3"
// gives 0 because a space follows the sign. Values beyond 32 bits stop at the nearest limit
// instead of wrapping, and a null text counts as 0.
TEST_F(LoaderTest, XmlNumbersReadLikeDecimalIntegers) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"12", 12},
                 {"  -8", -8},
                 {"+5x", 5},
                 {"abc", 0},
                 {"", 0},
                 {"- 3", 0},
                 {"99999999999", std::numeric_limits<int32_t>::max()},
                 {"-99999999999", std::numeric_limits<int32_t>::min()},
                 {"-2147483648", std::numeric_limits<int32_t>::min()}};
    for (const Case& c : cases) EXPECT_EQ(MigAnimationLoader::parseXmlInt(c.text), c.value) << c.text;
    EXPECT_EQ(MigAnimationLoader::parseXmlInt(nullptr), 0);
}

// The sheet's metadata holds only a format number. A batch node draws through a texture, so
// without a texture name it gets no draw node; a node made with batch off gets one from the same
// files.
TEST_F(LoaderTest, SheetWithoutTextureNameGivesNoTexturePathAndNoBatchDrawNode) {
    writeResource("anim/notex.plist", std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)"));
    writeResource("anim/notex.dat", encodeDat(workedExample()));
    EXPECT_EQ(MigAnimationLoader::getTextureNameFromPlist("anim/notex.plist"), "");
    MigSpriteNode* batched = MigSpriteNode::create("notex.dat", "notex.plist", "anim/", true, "timing", 0.1f);
    EXPECT_EQ(batched->getTextureName(), "");
    EXPECT_EQ(batched->getDrawNode(), nullptr);
    EXPECT_TRUE(logContains("names no texture"));
    // It still plays: frames and boxes are there for the actors' hit tests.
    ASSERT_NE(batched->getCurrentFrame(), nullptr);
    EXPECT_EQ(batched->getCurrentSprite()->getName(), "timing");
    MigSpriteNode* plain = MigSpriteNode::create("notex.dat", "notex.plist", "anim/", false, "timing", 0.1f);
    EXPECT_NE(plain->getDrawNode(), nullptr);
}

TEST_F(LoaderTest, CacheLookupRemovalAndPurge) {
    MigAnimationCache* cache = MigAnimationCache::getShared();
    MigSpriteNode::create("worked.dat", "worked.plist", "anim/", true, "", 0.1f);
    MigSpriteNode::create("box.dat", "box.plist", "anim/", true, "", 0.1f);
    EXPECT_EQ(cache->getCount(), 2u);
    EXPECT_EQ(cache->getAnimationCache("anim/worked.dat")->getName(), "worked");
    // One character short of a real key: lookup compares whole keys, not prefixes.
    EXPECT_EQ(cache->getAnimationCache("anim/worked.da"), nullptr);
    EXPECT_EQ(cache->getLastAnimationCache(), cache->getAnimationCache("anim/box.dat"));
    cache->removeAnimationCache("anim/box.dat");
    EXPECT_EQ(cache->getAnimationCache("anim/box.dat"), nullptr);
    // Removing the most recent entry leaves no last entry; it doesn't fall back to worked.dat,
    // which is still cached.
    EXPECT_EQ(cache->getLastAnimationCache(), nullptr);
    // Shows that the frame was loaded and that removing one entry leaves other sheets alone.
    // Without this check, its absence after removeAllCache would prove nothing.
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("worked_small.png"));
    cache->removeAllCache();
    EXPECT_EQ(cache->getCount(), 0u);
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("worked_small.png"));
    MigAnimationCache::purgeAll();
    // Fetched anew, as the old pointer must not be relied on after purgeAll.
    MigAnimationCache* fresh = MigAnimationCache::getShared();
    EXPECT_EQ(fresh->getCount(), 0u);
}

// Reads the packed files directly from the resource folder, without the copy step or the cache, so
// a damaged file is reported under its own name. Each .dat file also needs a sheet of the same
// stem that names a texture.
TEST_F(LoaderTest, EveryPackedAnimationReadsWhole) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(resources() + "/anim")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".dat") continue;
        SCOPED_TRACE(name);
        ++files;
        Parsed p(readWhole(entry.path().string()));
        EXPECT_TRUE(p.ok) << p.damage;
        EXPECT_FALSE(p.record->getSprites().empty());
        const std::string sheet = "anim/" + entry.path().stem().string() + ".plist";
        EXPECT_FALSE(MigAnimationLoader::getTextureNameFromPlist(sheet).empty());
    }
    // The exact count keeps the test from passing on an empty or partly packed folder, so it has
    // to change whenever an animation is added to or removed from the pack.
    EXPECT_EQ(files, 4 + 16 + 2);  // hero and guns twice, enemies, turret, box
    EXPECT_FALSE(std::filesystem::exists(resources() + "/anim/worked.dat"));  // a fixture, not the game's
}

}  // namespace
}  // namespace animtest
