/*
 * Checks the save file's byte layout, and what loading and saving do with good, cut, altered and
 * missing files. Most tests boot a new game, which writes a save, then patch bytes of that file
 * and load it back into the shared UISetLayerb, or block the write and look at what is left on
 * disk. GameRecord::encode yields the same bytes as the file, so comparing two encodings compares
 * all the saved state at once. The fixed offsets fit a new game's file; a test that lengthens an
 * earlier text or list has to shift them itself. The cloud test follows the checksum of the last
 * bytes PlayfabHelper was given.
 */
#include <cstring>
#include <functional>
#include <limits>

#include "StateFixture.h"
#include "cloud/PlayfabHelper.h"
#include "state/GameRecord.h"
#include "state/ProjReader.h"
#include "state/RecordStore.h"
#include "state/crc32.h"

namespace statetest {
namespace {

// Decodes through the same cursor the game loads with, so the tests don't assume a byte order of
// their own. The offset must not be past the end of b, because the remaining length is an unsigned
// difference.
int32_t intAt(const std::vector<uint8_t>& b, size_t offset) {
    ProjReader::Cursor c(b.data() + offset, b.size() - offset);
    return c.readInt();
}
// Overwrites four bytes in place, so the file keeps its length and later offsets stay valid. There
// is no bounds check: offset + 4 must not exceed b.size().
void putInt(std::vector<uint8_t>& b, size_t offset, int32_t v) {
    std::vector<uint8_t> enc;
    ProjReader::WriteInt(enc, v);
    std::memcpy(b.data() + offset, enc.data(), 4);
}

// Offsets of a new game's items in its 2909-byte file.
constexpr size_t kCoinsAt = 30;        // item 10
// Two currency texts come before this item, each a four-byte length followed by its characters: 30
// + 4 + 8 + 4 + 4 = 50. A balance whose text has another length moves this offset and those after
// it.
constexpr size_t kEquipAt = 50;        // item 12
// From 50: six loadout ints (24 bytes), four more ints (16 bytes), then 18 guns with 8 grades each
// (576 bytes), which gives 666.
constexpr size_t kBoughtAt = 666;      // item 15
// The bought list is a count and two ids in a new game, 12 bytes. Each further bought gun moves
// this offset and the later ones by four.
constexpr size_t kUnlockedAt = 678;    // item 16
constexpr size_t kFirstPlayAt = 2618;  // item 22
constexpr size_t kDayNumAt = 2754;     // item 30
// A single byte, so the int of the next reserved item starts at an odd offset. Reading and writing
// through ProjReader and memcpy avoids any need for alignment.
constexpr size_t kReserved1At = 2878;  // item 32
constexpr size_t kReserved2At = 2879;  // item 33
constexpr size_t kReserved3At = 2887;  // item 35
constexpr size_t kPasswordAt = 2901;   // item 40

using SaveFile = StateTest;

// Pins absolute offsets and values, which a round trip can't do: if the writer and the reader
// changed together, a round trip would still pass while files already on disk stopped loading.
TEST_F(SaveFile, NewGameFileHasTheFixedLayout) {
    bootNewGame();
    const std::vector<uint8_t> b = readSave();
    ASSERT_EQ(b.size(), 2909u);
    EXPECT_EQ(intAt(b, 0), 1);      // bombs
    EXPECT_EQ(intAt(b, 4), 1);      // freezes
    EXPECT_EQ(intAt(b, 24), 5700);  // creation day
    EXPECT_EQ(intAt(b, kCoinsAt), 8);
    EXPECT_EQ(std::string(b.begin() + kCoinsAt + 4, b.begin() + kCoinsAt + 12), "MjAwMA==");
    EXPECT_EQ(intAt(b, kCoinsAt + 12), 4);
    EXPECT_EQ(std::string(b.begin() + kCoinsAt + 16, b.begin() + kCoinsAt + 20), "NQ==");
    // Slots 4 and 5 hold models 16 and 17, the two values that loading also enforces whatever the
    // file says.
    const int32_t equipped[6] = {0, 1, 22, 22, 16, 17};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(intAt(b, kEquipAt + 4 * i), equipped[i]) << "slot " << i;
    // Both lists are stored as a count followed by the ids, here a count of 2 and then guns 0 and
    // 1.
    for (const size_t at : {kBoughtAt, kUnlockedAt}) {
        EXPECT_EQ(intAt(b, at), 2);
        EXPECT_EQ(intAt(b, at + 4), 0);
        EXPECT_EQ(intAt(b, at + 8), 1);
    }
    EXPECT_EQ(intAt(b, kFirstPlayAt), 0);
    EXPECT_EQ(intAt(b, kFirstPlayAt + 8), 1);  // first-gatling flag
    EXPECT_EQ(intAt(b, kDayNumAt), 5700);
    EXPECT_EQ(intAt(b, kDayNumAt + 4), 9);  // first task id
    EXPECT_EQ(intAt(b, kPasswordAt), 0);
    EXPECT_TRUE(logContains("file isOK"));
}

// Values that differ from a new game's are set first, so that a field left out of either the
// writer or the reader shows up as a mismatch.
TEST_F(SaveFile, NewGameRoundTripsThroughSaveAndLoad) {
    UISetLayerb* s = bootNewGame();
    s->m_sLoginName = "walker";
    s->m_sEmail = "walker@example.org";
    s->m_bAccountRegistered = true;
    // Above the largest int32, so it shows that the unsigned version survives being stored in four
    // bytes without being clamped or changed in sign.
    s->m_uDataVersion = 0xFFFFFFF0u;
    // A third id makes the list four bytes longer than in a new game, so the items after it must
    // be found by reading in order and not by fixed offset.
    s->m_vBoughtGuns = {0, 1, 5};
    // Model 17 belongs to slot 5, so the pair passes the range checks made on load and has to come
    // back unchanged.
    s->m_nCurGunType = 17;
    s->m_nCurGunSlot = 5;
    GameRecord::SaveGameProgress();
    const std::vector<uint8_t> saved = GameRecord::encode(*s);
    EXPECT_EQ(readSave(), saved);

    // Drops the state in memory, so the values checked below can come only from the file.
    purgeGame();
    UISetLayerb* fresh = UISetLayerb::shared();
    // Proves that the fresh state differs before the load; without this, the equality after the
    // load could hold even if loading did nothing.
    EXPECT_NE(GameRecord::encode(*fresh), saved);
    GameRecord::LoadGameProgress();
    EXPECT_EQ(GameRecord::encode(*fresh), saved);
    // Equal encodings alone could hide a mistake made the same way in encoding and decoding, so
    // single fields are checked as well.
    EXPECT_EQ(fresh->getCoinsValue(), 2000);
    EXPECT_EQ(fresh->getGemsValue(), 5);
    EXPECT_EQ(fresh->m_vBoughtGuns, (std::vector<int32_t>{0, 1, 5}));
    EXPECT_EQ(fresh->m_sEmail, "walker@example.org");
    EXPECT_EQ(fresh->m_sLoginName, "walker");
    EXPECT_TRUE(fresh->m_bAccountRegistered);
    EXPECT_EQ(fresh->m_uDataVersion, 0xFFFFFFF0u);
    // The third stage entry starts at -1, not 0, and this start value must survive the trip. A cut
    // file gives 0 here instead.
    EXPECT_EQ(fresh->m_aStages[0][0][2].m_nHeroHurtNum, -1);
    EXPECT_EQ(fresh->m_vTeachingComplete.size(), 12u);
    EXPECT_EQ(fresh->getGunTypeOfID(1), 1);
    EXPECT_EQ(fresh->m_nCurGunType, 17);
    EXPECT_EQ(fresh->m_nCurGunSlot, 5);
}

// A stored flag is four bytes wide and is compared with 1, not tested for being nonzero: 2 and -1
// both load as false.
TEST_F(SaveFile, FlagsAreTrueOnlyForOne) {
    bootNewGame();
    std::vector<uint8_t> b = readSave();
    putInt(b, kFirstPlayAt, 2);       // first-play flag
    putInt(b, kFirstPlayAt + 4, 1);   // coin magnet
    putInt(b, kFirstPlayAt + 8, -1);  // first-gatling flag
    writeSave(b);
    GameRecord::LoadGameProgress();
    const UISetLayerb* s = UISetLayerb::shared();
    EXPECT_FALSE(s->m_bFirstPlay);
    EXPECT_TRUE(s->m_bHasXijin);
    EXPECT_FALSE(s->m_bFirstJiatelin);
}

// The reserved items have to be written back as they were read, or one load and save would wipe
// them. The password is the exception: it is read past, so the items after it still line up, but
// is saved as an empty text.
TEST_F(SaveFile, ReservedItemsCarryThroughAndPasswordIsDropped) {
    UISetLayerb* s = bootNewGame();
    s->m_sLoginName = "walker";
    std::vector<uint8_t> b = GameRecord::encode(*s);
    b[kReserved1At] = 7;
    putInt(b, kReserved2At, 123456);
    b[kReserved3At] = 9;
    // Splice a password into item 40 (after the 6-byte login name).
    const size_t passwordAt = kPasswordAt + 6;
    // Confirms that the shifted offset points at an empty text's zero length before bytes are cut
    // out there. If the layout moves, the test stops here and doesn't splice into some other item.
    ASSERT_EQ(intAt(b, passwordAt), 0);
    std::vector<uint8_t> password;
    ProjReader::WriteString(password, "hunter2");
    // An empty text is just its four-byte length, so those four bytes go and the encoded password,
    // with its own length, takes their place.
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(passwordAt),
            b.begin() + static_cast<std::ptrdiff_t>(passwordAt + 4));
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(passwordAt), password.begin(), password.end());
    writeSave(b);

    GameRecord::LoadGameProgress();
    EXPECT_EQ(s->m_cReserved1, 7);
    EXPECT_EQ(s->m_nReserved2, 123456);
    EXPECT_EQ(s->m_cReserved3, 9);
    // The login name stands before the password, so it also shows that the splice left the earlier
    // items intact.
    EXPECT_EQ(s->m_sLoginName, "walker");
    GameRecord::SaveGameProgress();
    const std::vector<uint8_t> again = readSave();
    EXPECT_EQ(again[kReserved1At], 7);
    EXPECT_EQ(intAt(again, kReserved2At), 123456);
    EXPECT_EQ(again[kReserved3At], 9);
    // The password's length is zero again. The text search below covers the rest of the file, in
    // case the password were written somewhere else.
    EXPECT_EQ(intAt(again, passwordAt), 0);
    const std::string text(again.begin(), again.end());
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
}

// Items missing from a short file become zero or empty, and neither keep their values in memory
// nor fall back to new-game defaults. Items before the cut load as usual.
TEST_F(SaveFile, FileCutAfterCurrenciesLoadsThemAndZeroesTheRest) {
    bootNewGame();
    std::vector<uint8_t> b = readSave();
    b.resize(kEquipAt);  // ends after item 11
    writeSave(b);
    UISetLayerb* s = UISetLayerb::shared();
    // Put in place so that the check for an empty list below proves that loading clears old
    // entries.
    s->m_vTeachingComplete = {1, 2};
    GameRecord::LoadGameProgress();
    EXPECT_EQ(s->getCoinsValue(), 2000);
    EXPECT_EQ(s->getGemsValue(), 5);
    EXPECT_EQ(s->m_nBombNum, 1);
    EXPECT_EQ(s->m_aStages[0][0][0].m_nUnClock, 0);
    EXPECT_EQ(s->m_aStages[0][0][2].m_nHeroHurtNum, 0);  // {0, 0, 0}, not {0, -1, 0}
    EXPECT_TRUE(s->m_vBoughtGuns.empty());
    EXPECT_TRUE(s->m_vTeachingComplete.empty());
    EXPECT_FALSE(s->m_bFirstJiatelin);
    EXPECT_EQ(s->m_lDayNum, 0);
    EXPECT_EQ(s->m_aSkillGrades[0], 0);
    // The missing skill grade loads as 0, for which the lookup gives 0 instead of reading outside
    // the table.
    EXPECT_EQ(s->getSkillUpdateInfo(0, 2, s->getGradeOfSkillUpdate(0)), 0.0f);
    // The fixed slots survive any file.
    EXPECT_EQ(s->getGunTypeOfID(4), 16);
    EXPECT_EQ(s->getGunTypeOfID(5), 17);
    // A clean end on an item boundary still ends before the last item.
    EXPECT_TRUE(logContains("save file damaged: ends after item 11"));
}

// A count from the file must be checked against the bytes that remain before anything is allocated
// or read. On a bad count the read stops, the damage is logged and the later items stay empty.
TEST_F(SaveFile, AbsurdCountsEndTheReadWithoutCrashing) {
    bootNewGame();
    const std::vector<uint8_t> good = readSave();
    struct Case {
        const char* name;
        size_t offset;
        int32_t value;
    };
    // 560 is the smallest count that no longer fits: after the count at 666 there are 2909 - 670 =
    // 2239 bytes left, room for 559 ints, while 560 ints need 2240.
    for (const Case& k :
         {Case{"coin text huge", kCoinsAt, 0x7FFFFFFF}, Case{"coin text negative", kCoinsAt, -8},
          Case{"bought list huge", kBoughtAt, 0x7FFFFFFF}, Case{"bought list negative", kBoughtAt, -1},
          Case{"bought list just too long", kBoughtAt, 560}}) {
        std::vector<uint8_t> b = good;
        putInt(b, k.offset, k.value);
        writeSave(b);
        // Without this, the "damaged" line logged by an earlier case would satisfy the check for
        // the next one.
        clearLog();
        GameRecord::LoadGameProgress();
        const UISetLayerb* s = UISetLayerb::shared();
        EXPECT_TRUE(logContains("damaged")) << k.name;
        EXPECT_TRUE(s->m_vUnClockGuns.empty()) << k.name;  // everything after the damage is missing
        EXPECT_TRUE(s->m_sEmail.empty()) << k.name;
        EXPECT_EQ(s->getGunTypeOfID(4), 16) << k.name;
        EXPECT_EQ(s->getGunTypeOfID(5), 17) << k.name;
    }
}

// Numbers from the file later index arrays, so loading replaces those outside their range. A task
// id is not replaced; it is checked where the table is read.
TEST_F(SaveFile, IndicesFromTheFileAreRangeChecked) {
    bootNewGame();
    std::vector<uint8_t> b = readSave();
    // Models run from 0 to 17, so 18 is the nearest bad value above them and would catch a check
    // that is off by one.
    putInt(b, 16, 18);               // current gun: one past the last model
    putInt(b, 20, 99);               // current slot
    putInt(b, kEquipAt, 1000);       // loadout slot 0
    putInt(b, kEquipAt + 16, 3);     // slot 4 must stay the gatling
    putInt(b, kEquipAt + 20, -7);    // slot 5 must stay the rocket launcher
    putInt(b, kDayNumAt + 4, 4000);  // a task id past the table
    writeSave(b);
    GameRecord::LoadGameProgress();
    UISetLayerb* s = UISetLayerb::shared();
    EXPECT_EQ(s->m_nCurGunSlot, 0);
    EXPECT_EQ(s->m_nCurGunType, 0);
    // A bad loadout entry becomes 22, the value that slots 2 and 3 hold in a new game, and not gun
    // 0.
    EXPECT_EQ(s->getGunTypeOfID(0), 22);
    EXPECT_EQ(s->getGunTypeOfID(4), 16);
    EXPECT_EQ(s->getGunTypeOfID(5), 17);
    // The getter checks its own arguments too, and answers 0 for a gun or attribute outside the
    // table.
    EXPECT_EQ(s->getGradeOfGunAttribute(1000, 0), 0);
    EXPECT_EQ(s->getGradeOfGunAttribute(-1, 9), 0);
    s->fillTaskInfo(0, 4000);  // refused, logged
    // The slot still holds 4000 after the refused call, so code that looks up a row by m_nTaskID
    // has to check the id first.
    EXPECT_EQ(s->m_aTasks[0].m_nTaskID, 4000);
    EXPECT_TRUE(logContains("out of range"));
}

// The field has 64 bits in memory but 32 in the file. The upper half is lost on saving: 2^32 + 5
// is stored as 5.
TEST_F(SaveFile, DayNumberTakesFourBytesSignExtended) {
    UISetLayerb* s = bootNewGame();
    s->m_lDayNum = (int64_t{1} << 32) + 5;
    GameRecord::SaveGameProgress();
    EXPECT_EQ(readSave().size(), 2909u);
    EXPECT_EQ(intAt(readSave(), kDayNumAt), 5);
    // The low 32 bits are all ones. They are read back as the int32 value -1 and then widened, so
    // the result is -1 and not 4294967295.
    s->m_lDayNum = 0xFFFFFFFFll;
    GameRecord::SaveGameProgress();
    GameRecord::LoadGameProgress();
    EXPECT_EQ(s->m_lDayNum, -1);
}

// No game is booted, so there is no save on disk. The load must then return before it clears
// anything, unlike a load of a short file, which zeroes what is missing.
TEST_F(SaveFile, MissingFileLeavesStateUnchanged) {
    UISetLayerb* s = UISetLayerb::shared();
    const std::vector<uint8_t> before = GameRecord::encode(*s);
    GameRecord::LoadGameProgress();
    EXPECT_EQ(GameRecord::encode(*s), before);
    EXPECT_TRUE(logContains("ProjReader::ReadInt(FILE *pfile)-pfile is null!"));
}

TEST_F(SaveFile, UnopenableTemporaryLeavesPreviousFile) {
    UISetLayerb* s = bootNewGame();
    const std::vector<uint8_t> before = readSave();
    // A folder with the temporary file's name makes opening that file for writing fail. As the new
    // bytes go there first, the previous save is not touched.
    std::filesystem::create_directory(dir() / "emberfold_db.tmp");
    s->setCoinsValue(99);
    GameRecord::SaveGameProgress();
    EXPECT_TRUE(logContains("file isNULL"));
    EXPECT_EQ(readSave(), before);
}

// Here the temporary file is written in full and the last step fails. The save has to report the
// system's error text and delete the temporary file.
TEST_F(SaveFile, FailedRenameLogsWriteErrorAndLeavesNoTemporary) {
    UISetLayerb* s = bootNewGame();
    std::filesystem::remove(savePath());
    // The inner folder keeps the target from being empty, so a plain remove could not clear it out
    // of the way either.
    std::filesystem::create_directories(savePath() / "keep");  // a folder cannot be replaced by a file
    s->setCoinsValue(99);
    GameRecord::SaveGameProgress();
    EXPECT_TRUE(logContains("write error: emberfold_db: Is a directory"));
    EXPECT_FALSE(std::filesystem::exists(dir() / "emberfold_db.tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(savePath() / "keep"));
}

// The cloud sync as the save sees it: listening (sync on) but never signed in, so what it was
// handed stays pending and its checksum names the last bytes it got.
class SaveFileCloud : public StateTest {
protected:
    // The order matters: the old instance goes first, then the platform facts are replaced, and
    // only then does getInstance build the helper that uses them.
    void SetUp() override {
        StateTest::SetUp();
        PlayfabHelper::purgeInstance();
        PlayfabHelper::PlatformFacts facts;
        facts.unixTime = [] { return static_cast<uint32_t>(kNoon); };
        facts.deviceId = [] { return std::string(); };  // no sign-in goes out
        facts.deviceName = [] { return std::string(); };
        facts.osVersion = [] { return std::string(); };
        PlayfabHelper::setPlatformFacts(std::move(facts));
        PlayfabHelper::getInstance()->LoginWithDeviceID();
    }
    // Mirrors SetUp: the helper is dropped before its facts are reset, and the base fixture is
    // torn down last.
    void TearDown() override {
        PlayfabHelper::purgeInstance();
        PlayfabHelper::resetPlatformFacts();
        StateTest::TearDown();
    }
    static uint32_t crcOf(const std::vector<uint8_t>& b) { return crc32::Compute(b.data(), b.size()); }
};

// The cloud copy must match a file that is really on disk, so the bytes may be handed over only
// after the rename has succeeded. Both ways to fail are tried, then a successful save.
TEST_F(SaveFileCloud, OnlyAWholeSaveIsHandedToTheCloudSync) {
    PlayfabHelper* cloud = PlayfabHelper::getInstance();
    ASSERT_TRUE(cloud->getm_bSyncEnabled());
    ASSERT_FALSE(cloud->hasPendingCopy());
    UISetLayerb* s = bootNewGame();
    const std::vector<uint8_t> good = readSave();
    EXPECT_TRUE(cloud->hasPendingCopy());
    EXPECT_EQ(cloud->getm_uLastChecksum(), crcOf(good));

    // The temporary cannot be opened: nothing reaches the cloud.
    std::filesystem::create_directory(dir() / "emberfold_db.tmp");
    s->setCoinsValue(99);
    GameRecord::SaveGameProgress();
    EXPECT_TRUE(logContains("file isNULL"));
    // An unchanged checksum shows that the save with 99 coins was not handed over, since its bytes
    // would give a different one.
    EXPECT_EQ(cloud->getm_uLastChecksum(), crcOf(good));
    std::filesystem::remove(dir() / "emberfold_db.tmp");

    // The rename fails: nothing reaches the cloud either.
    std::filesystem::remove(savePath());
    std::filesystem::create_directories(savePath() / "keep");
    GameRecord::SaveGameProgress();
    EXPECT_TRUE(logContains("write error: emberfold_db: "));
    EXPECT_EQ(cloud->getm_uLastChecksum(), crcOf(good));

    // Once the save goes through again, its bytes do.
    std::filesystem::remove_all(savePath());
    // The coins were set before the first failure and are still in memory, so this save carries
    // them without being told again.
    GameRecord::SaveGameProgress();
    const std::vector<uint8_t> now = readSave();
    EXPECT_EQ(UISetLayerb::decodeCurrency(s->m_sCoins), 99);
    EXPECT_NE(crcOf(now), crcOf(good));
    EXPECT_EQ(cloud->getm_uLastChecksum(), crcOf(now));
}

TEST_F(SaveFile, RecordStoreNamesAndOpensTheFile) {
    EXPECT_EQ(RecordStore::getFilename("emberfold"), (dir() / "emberfold_db").string());
    EXPECT_FALSE(RecordStore::isFileExists("emberfold"));
    EXPECT_EQ(RecordStore::OpenFile("emberfold", FileOpenMode_Read), nullptr);
    {
        RecordStore::FilePtr f = RecordStore::OpenFile("emberfold", FileOpenMode_Write);
        // The handle closes at the end of this block, so the file exists with zero bytes when it
        // is read below.
        ASSERT_NE(f, nullptr);
    }
    EXPECT_TRUE(RecordStore::isFileExists("emberfold"));
    // Starts at a value that can't be right, so the check for 0 proves that _readFile sets the
    // size for an empty file too.
    size_t size = 99;
    std::unique_ptr<uint8_t[]> data = GameRecord::_readFile(savePath().string(), &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    // An empty file still gives a buffer with a zero byte in it. A null result is thus left to
    // mean that the file could not be read.
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(GameRecord::_readFile((dir() / "nothing").string(), &size), nullptr);
}

// Grades outside a table are limited to its range when read. Without a table there is no upper
// limit, but negatives still rise to the lowest grade, 0 for guns and 1 for skills. Skill grade 0
// is the exception and stays, because a cut save leaves it.
TEST_F(SaveFile, StoredGradesReadAsTheNearestGradeTheTablesHold) {
    // 50 + 24 + 16 = 90. Gun 9's first grade is then at 90 + 4 * 72 = 378.
    constexpr size_t kGunGradesAt = kEquipAt + 6 * 4 + 4 * 4;  // item 14
    constexpr size_t kSkillGradesAt = kUnlockedAt + 3 * 4;     // item 17 (two unlocked guns)
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    auto gunAt = [](int gun, int attribute) { return kGunGradesAt + 4 * size_t(gun * 8 + attribute); };
    // Skill 0 has 3 grades, skill 1 two, skill 5 none in the table; gun 0's hurt has grades 0-2,
    // its shootNum is not graded, gun 9 has no table entry.
    struct Case {
        const char* name;
        size_t offset;
        int32_t stored;
        std::function<int(const UISetLayerb&)> read;
        int expected;
    };
    auto skill = [](int k) { return [k](const UISetLayerb& s) { return s.getGradeOfSkillUpdate(k); }; };
    auto gun = [](int g, int a) {
        return [g, a](const UISetLayerb& s) { return s.getGradeOfGunAttribute(g, a); };
    };
    const Case cases[] = {
        {"skill lowest int", kSkillGradesAt, kMin, skill(0), 1},
        {"skill negative", kSkillGradesAt, -4, skill(0), 1},
        {"skill zero, a cut save's value, kept", kSkillGradesAt, 0, skill(0), 0},
        {"skill inside", kSkillGradesAt, 3, skill(0), 3},
        {"skill above its table", kSkillGradesAt, 9, skill(0), 3},
        {"skill highest int", kSkillGradesAt + 4, kMax, skill(1), 2},
        {"skill without a table range", kSkillGradesAt + 20, kMax, skill(5), kMax},
        {"skill without a table, negative", kSkillGradesAt + 20, kMin, skill(5), 1},
        {"gun grade lowest int", gunAt(0, 0), kMin, gun(0, 0), 0},
        {"gun grade above its table", gunAt(0, 0), 77, gun(0, 0), 2},
        {"gun grade inside", gunAt(0, 1), 1, gun(0, 1), 1},
        {"ungraded attribute kept", gunAt(0, 4), -9, gun(0, 4), -9},
        {"gun without a table, negative", gunAt(9, 0), -3, gun(9, 0), 0},
        {"gun without a table, high", gunAt(9, 0), kMax, gun(9, 0), kMax},
    };
    bootNewGame();
    const std::vector<uint8_t> good = readSave();
    for (const Case& k : cases) {
        std::vector<uint8_t> b = good;
        putInt(b, k.offset, k.stored);
        writeSave(b);
        GameRecord::LoadGameProgress();
        const UISetLayerb& s = *UISetLayerb::shared();
        EXPECT_EQ(k.read(s), k.expected) << k.name;
        // Every grade the game computes with stays in reach of the tables' arithmetic.
        for (int i = 0; i < UISetLayerb::kSkillNum; ++i) (void)s.getCurSkillUpdateValue(i);
    }
    // A lowest-int skill grade upgrades from grade 1 and shows grade 1's value.
    std::vector<uint8_t> b = good;
    putInt(b, kSkillGradesAt, kMin);
    writeSave(b);
    GameRecord::LoadGameProgress();
    UISetLayerb* s = UISetLayerb::shared();
    EXPECT_EQ(s->getCurSkillUpdateValue(0), s->getSkillUpdateInfo(0, 2, 1));
    // The result of 2 shows that the upgrade counts from the limited grade. Adding 1 to the stored
    // number would still give a value far below zero, which reads as 1.
    s->updateGradeOfSkillUpdate(0);
    EXPECT_EQ(s->getGradeOfSkillUpdate(0), 2);
    // A grade handed in from anywhere reads no entry instead of reaching below the lowest int.
    EXPECT_EQ(s->getSkillUpdateInfo(0, 0, kMin), 0.0f);
    EXPECT_EQ(s->getSkillUpdateInfoStrOfCURVALUE(0, 2, kMin), "");
}

}  // namespace
}  // namespace statetest
