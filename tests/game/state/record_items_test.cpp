// The save record item by item: a round trip where every item holds a value of its own, checked
// against a writer kept here that follows the layout table, and saves that end early.
#include <unistd.h>

#include <cstring>
#include <functional>

#include "StateFixture.h"
#include "state/GameRecord.h"
#include "state/ProjReader.h"
#include "state/RecordStore.h"
#include "state/base64.h"

namespace statetest {
namespace {

using W = ProjReader;

// Coins and gems are stored as base64 of their decimal digits, so "12345" is held as "MTIzNDU=".
std::string b64(const std::string& text) {
    return base64_encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
}

// A state whose items all differ from each other, from a new game and from the start values.
void fillDistinct(UISetLayerb& s) {
    s.m_nBombNum = 11;
    s.m_nFrozenNum = 12;
    s.m_nChoujiangNum = 13;
    s.m_nFuhuoNum = 14;
    s.m_nCurGunType = 9;
    s.m_nCurGunSlot = 3;
    s.m_nCreateDay = 5701;
    s.m_cSpareByte = 0x5A;
    s.m_bNewSave = true;
    s.m_sCoins = b64("12345");
    s.m_sGems = b64("678");
    // All six slots need an entry, because byTheTable reads them with at(), which throws when one
    // is missing.
    s.m_mEquipGuns = {{0, 2}, {1, 5}, {2, 15}, {3, 22}, {4, 16}, {5, 17}};
    for (int i = 0; i < UISetLayerb::kOfferFlagNum; ++i) s.m_aOfferFlags[i] = 21 + i;
    // Every grade is cleared first, so that only the two set below differ from zero.
    for (auto& gun : s.m_aGunGrades)
        for (int32_t& g : gun) g = 0;
    s.m_aGunGrades[0][0] = 2;  // the grades the tables allow; the reader keeps to them
    s.m_aGunGrades[0][1] = 1;
    s.m_vBoughtGuns = {0, 3, 7};
    s.m_vUnClockGuns = {0, 3, 7, 9};
    s.m_aSkillGrades[0] = 2;
    s.m_aSkillGrades[1] = 2;
    for (int i = 2; i < UISetLayerb::kSkillNum; ++i) s.m_aSkillGrades[i] = 1;
    s.m_nFirstHeroState = 1;
    s.m_nSecondHeroState = 2;
    int n = 0;
    for (auto& chapters : s.m_aStages)
        for (auto& levels : chapters)
            for (StageRecord& r : levels) {
                // The counter runs through all 144 stages, so records side by side differ and a
                // shift by one shows. Stage 13 becomes 1, 1, 0. The hits run from -1 to 9, which
                // includes the value for no run.
                r = StageRecord{n % 2, n % 11 - 1, (n / 2) % 2};
                ++n;
            }
    n = 0;
    for (auto& chapters : s.m_aBigLevels)
        for (auto& c : chapters) {
            c[0] = n % 2;
            // The counter goes up after its use here, so the 18 chapters get 100 to 117 in storage
            // order.
            c[1] = 100 + n++;
        }
    s.m_aDifficultUnClock[0] = 1;
    s.m_aDifficultUnClock[1] = 1;
    s.m_aDifficultUnClock[2] = 0;
    s.m_bFirstPlay = true;
    s.m_bHasXijin = false;
    s.m_bFirstJiatelin = true;
    s.m_bSpareFlag = false;
    s.m_bStoreTeachingDone = true;
    s.m_vTeachingComplete = {101, 105, 112};
    for (int i = 0; i < UISetLayerb::kWheelCounterNum; ++i) s.m_aWheelCounters[i] = 31 + i;
    for (int i = 0; i < UISetLayerb::kWeaponPackNum; ++i) s.m_aWeaponPackStates[i] = i % 3;
    s.m_lDayNum = 9876;
    // Each field has its own range of ten, so swapped fields show up. The last slot, with t at 4,
    // becomes 5, 1, 44, 54, 64, 74.
    for (int t = 0; t < UISetLayerb::kTaskSlotNum; ++t)
        s.m_aTasks[t] = DailyTaskSlot{t + 1, t % 3, 40 + t, 50 + t, 60 + t, 70 + t};
    s.m_cReserved1 = 0x41;
    s.m_nReserved2 = 424242;
    s.m_nNextDailyBonusTime = 123456;
    s.m_cReserved3 = 0x43;
    s.m_sPlayerId = "PLAYER0042";
    // The top bit is set to prove that the version survives being stored as a signed integer and
    // read back.
    s.m_uDataVersion = 0x80000007u;
    s.m_bAccountRegistered = true;
    s.m_sLoginName = "walker";
    s.m_sEmail = "walker@example.org";
}

// The layout table written out by hand, independent of the game's writer.
std::vector<uint8_t> byTheTable(const UISetLayerb& s) {
    std::vector<uint8_t> o;
    // The order of this list is the order in the file; moving a name changes what the test expects
    // of the writer.
    for (int32_t v : {s.m_nBombNum, s.m_nFrozenNum, s.m_nChoujiangNum, s.m_nFuhuoNum, s.m_nCurGunType,
                      s.m_nCurGunSlot, s.m_nCreateDay})
        W::WriteInt(o, v);
    W::WriteByte(o, s.m_cSpareByte);
    // This flag takes one byte, while the five flags after the difficulty entries are written as
    // integers of four bytes.
    W::WriteByte(o, s.m_bNewSave);
    W::WriteString(o, s.m_sCoins);
    W::WriteString(o, s.m_sGems);
    // Only the gun is written, not the slot number, so the position in the record is what ties a
    // gun to its slot.
    for (int slot = 0; slot < 6; ++slot) W::WriteInt(o, s.m_mEquipGuns.at(slot));
    for (int32_t v : s.m_aOfferFlags) W::WriteInt(o, v);
    for (const auto& gun : s.m_aGunGrades)
        for (int32_t v : gun) W::WriteInt(o, v);
    W::WriteIntList(o, s.m_vBoughtGuns);
    W::WriteIntList(o, s.m_vUnClockGuns);
    for (int32_t v : s.m_aSkillGrades) W::WriteInt(o, v);
    W::WriteInt(o, s.m_nFirstHeroState);
    W::WriteInt(o, s.m_nSecondHeroState);
    // Three difficulties, six chapters, eight levels and three fields give 432 integers, the
    // number offsetAfterItem steps over for this item.
    for (const auto& chapters : s.m_aStages)
        for (const auto& levels : chapters)
            for (const StageRecord& r : levels)
                for (int32_t v : {r.m_nUnClock, r.m_nHeroHurtNum, r.m_nHasGiveJiangli}) W::WriteInt(o, v);
    for (const auto& chapters : s.m_aBigLevels)
        for (const auto& c : chapters) W::WriteInt(o, c[0]), W::WriteInt(o, c[1]);
    for (int32_t v : s.m_aDifficultUnClock) W::WriteInt(o, v);
    for (bool f : {s.m_bFirstPlay, s.m_bHasXijin, s.m_bFirstJiatelin, s.m_bSpareFlag, s.m_bStoreTeachingDone})
        W::WriteInt(o, f ? 1 : 0);
    W::WriteIntList(o, s.m_vTeachingComplete);
    for (int32_t v : s.m_aWheelCounters) W::WriteInt(o, v);
    for (int32_t v : s.m_aWeaponPackStates) W::WriteInt(o, v);
    // The day number is cut to 32 bits, the width of this item in the record.
    W::WriteInt(o, static_cast<int32_t>(s.m_lDayNum));
    for (const DailyTaskSlot& t : s.m_aTasks)
        for (int32_t v : {t.m_nTaskID, t.m_nState, t.m_nProgress, t.m_nTarget, t.m_nCoins, t.m_nGems})
            W::WriteInt(o, v);
    W::WriteByte(o, s.m_cReserved1);
    W::WriteInt(o, s.m_nReserved2);
    W::WriteInt(o, s.m_nNextDailyBonusTime);
    W::WriteByte(o, s.m_cReserved3);
    W::WriteString(o, s.m_sPlayerId);
    W::WriteInt(o, static_cast<int32_t>(s.m_uDataVersion));
    W::WriteByte(o, s.m_bAccountRegistered);
    W::WriteString(o, s.m_sLoginName);
    // An empty text stands between the login name and the e-mail. It still takes the four bytes of
    // its count, and leaving it out would shift the e-mail.
    W::WriteString(o, "");
    W::WriteString(o, s.m_sEmail);
    return o;
}

// Byte offset where item k + 1 starts in a record written by byTheTable (k items before it).
size_t offsetAfterItem(const std::vector<uint8_t>& record, int k) {
    // The cursor reads k items and throws the values away; its position is then the offset. Lists
    // and texts have no fixed length, so the offset depends on the contents. The record has to be
    // complete up to item k, since a cursor at the end moves no further.
    ProjReader::Cursor in(record);
    std::vector<int32_t> list;
    auto ints = [&](int n) {
        for (int i = 0; i < n; ++i) in.readInt();
    };
    // One entry stands for one item of the layout, however many integers it holds: the 432 stage
    // values are a single item, while each of the five flags is its own. Entry 0 is item 1.
    const std::function<void()> items[] = {
        [&] { ints(1); }, [&] { ints(1); }, [&] { ints(1); }, [&] { ints(1); }, [&] { ints(1); },
        [&] { ints(1); }, [&] { ints(1); }, [&] { in.readByte(); }, [&] { in.readByte(); },
        [&] { in.readString(); }, [&] { in.readString(); }, [&] { ints(6); }, [&] { ints(4); },
        [&] { ints(144); }, [&] { in.readIntList(list); }, [&] { in.readIntList(list); }, [&] { ints(9); },
        [&] { ints(2); }, [&] { ints(432); }, [&] { ints(36); }, [&] { ints(3); }, [&] { ints(1); },
        [&] { ints(1); }, [&] { ints(1); }, [&] { ints(1); }, [&] { ints(1); }, [&] { in.readIntList(list); },
        [&] { ints(10); }, [&] { ints(6); }, [&] { ints(1); }, [&] { ints(30); }, [&] { in.readByte(); },
        [&] { ints(1); }, [&] { ints(1); }, [&] { in.readByte(); }, [&] { in.readString(); },
        [&] { ints(1); }, [&] { in.readByte(); }, [&] { in.readString(); }, [&] { in.readString(); },
        [&] { in.readString(); },
    };
    // Adding an item to the record stops the build here until this list has a step for it.
    static_assert(std::size(items) == GameRecord::kItemCount);
    // k must lie between 0 and kItemCount, or the loop would run past the array.
    for (int i = 0; i < k; ++i) items[i]();
    return in.position();
}

using RecordItems = StateTest;

TEST_F(RecordItems, EveryItemRoundTripsInItsOwnPlace) {
    UISetLayerb* s = bootNewGame();
    fillDistinct(*s);
    const std::vector<uint8_t> expected = byTheTable(*s);
    GameRecord::SaveGameProgress();
    // Loading is only worth testing on a correct file, so a wrong one ends the test here.
    ASSERT_EQ(readSave(), expected);  // the writer puts each item where the table says

    // The state is fetched anew after the purge, so the values checked below have to come from the
    // file and not from fillDistinct. The old pointer s is not used again.
    purgeGame();
    UISetLayerb* back = UISetLayerb::shared();
    GameRecord::LoadGameProgress();
    // Writing the loaded state out again compares every item at once. The checks that follow name
    // single fields, so they do not depend on byTheTable.
    EXPECT_EQ(byTheTable(*back), expected);  // and the reader takes each from there
    EXPECT_EQ(back->m_nChoujiangNum, 13);
    EXPECT_EQ(back->m_nFuhuoNum, 14);
    EXPECT_EQ(back->m_nCurGunType, 9);
    EXPECT_EQ(back->m_nCurGunSlot, 3);
    EXPECT_EQ(back->m_cSpareByte, 0x5A);
    EXPECT_EQ(back->getCoinsValue(), 12345);
    EXPECT_EQ(back->getGemsValue(), 678);
    EXPECT_EQ(back->m_vUnClockGuns, (std::vector<int32_t>{0, 3, 7, 9}));
    EXPECT_EQ(back->m_nSecondHeroState, 2);
    // Difficulty 2, chapter 5 is entry 2 * 6 + 5 = 17, and fillDistinct gave it 100 + 17.
    EXPECT_EQ(back->m_aBigLevels[2][5][1], 117);
    EXPECT_EQ(back->m_aTasks[4].m_nGems, 74);
    EXPECT_EQ(back->m_nNextDailyBonusTime, 123456);
    EXPECT_EQ(back->m_sPlayerId, "PLAYER0042");
    EXPECT_EQ(back->m_uDataVersion, 0x80000007u);
    EXPECT_EQ(back->m_sEmail, "walker@example.org");
    // A complete record must not touch the damage path: no message and no copy beside the save.
    EXPECT_FALSE(logContains("damaged"));
    EXPECT_FALSE(std::filesystem::exists(dir() / "emberfold_db.damaged"));
}

TEST_F(RecordItems, ASaveThatEndsEarlyIsReportedAndKeptBesideTheSave) {
    UISetLayerb* s = bootNewGame();
    fillDistinct(*s);
    const std::vector<uint8_t> whole = byTheTable(*s);
    const int32_t now = UISetLayerb::dailyBonusTimeNow();
    struct Case {
        const char* what;
        size_t size;
        int wholeItems;
    };
    // wholeItems counts the items that are complete before the cut. Three bytes are not yet one
    // integer, so that gives 0. The cut in the bought guns, item 15, falls after its count and two
    // bytes of its first entry, so 14 remain. Items 33 and 34 lie on either side of the bonus
    // time, and dropping one byte breaks only the last text, which leaves 40.
    const Case cases[] = {
        {"empty", 0, 0},
        {"inside item 1", 3, 0},
        {"after item 11", offsetAfterItem(whole, 11), 11},
        {"inside the bought guns", offsetAfterItem(whole, 14) + 6, 14},
        {"after item 33", offsetAfterItem(whole, 33), 33},
        {"after item 34", offsetAfterItem(whole, 34), 34},
        {"one byte short", whole.size() - 1, 40},
    };
    int copies = 0;
    for (const Case& c : cases) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size));
        // The cut file is put in place first and the log cleared after it, so the messages checked
        // below come from this round and not from an earlier one.
        writeSave(cut);
        clearLog();
        purgeGame();
        UISetLayerb* loaded = UISetLayerb::shared();
        GameRecord::LoadGameProgress();
        EXPECT_TRUE(logContains("save file damaged: ends after item " + std::to_string(c.wholeItems)))
            << c.what << "\n" << logText();
        // The damaged file is kept as it was, under the next free name.
        const std::string name = "emberfold_db.damaged" + (copies == 0 ? std::string() : "." + std::to_string(copies));
        // The count follows the files left by earlier rounds: the first is "emberfold_db.damaged",
        // the second ends in ".1", and the seventh in ".6". No round may overwrite an older copy.
        ++copies;
        // file_size throws when the file is missing, so the test has to stop here first.
        ASSERT_TRUE(std::filesystem::exists(dir() / name)) << c.what;
        EXPECT_EQ(std::filesystem::file_size(dir() / name), c.size) << c.what;
        EXPECT_TRUE(logContains("damaged save kept as " + name)) << c.what;
        // No payment time in the file: the bonus is due one day from now, not at once.
        if (c.wholeItems < GameRecord::kNextDailyBonusItem) {
            // With 33 items the time is missing and set from the clock; with 34 it is there and
            // stays 123456, even though the rest of the file is lost.
            EXPECT_EQ(loaded->m_nNextDailyBonusTime, now + UISetLayerb::kDailyBonusUnitsPerDay) << c.what;
            EXPECT_FALSE(loaded->isDailyBonusDue()) << c.what;
        } else {
            EXPECT_EQ(loaded->m_nNextDailyBonusTime, 123456) << c.what;
        }
    }
    // The copy is read back byte for byte.
    size_t size = 0;
    // The name ending in ".2" belongs to the third round, the cut after item 11. Its bytes must
    // equal the start of the whole record.
    auto kept = GameRecord::_readFile((dir() / "emberfold_db.damaged.2").string(), &size);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(kept.get(), kept.get() + size),
              std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
}

TEST_F(RecordItems, SaveErrorsNameTheFileAndTheReason) {
    UISetLayerb* s = bootNewGame();
    const std::vector<uint8_t> before = readSave();
    // The new amount makes the state differ from the file, so an unchanged file below proves that
    // the failed save did not reach it.
    s->setCoinsValue(77);

    // A full disk: the temporary takes the write, the flush finds no room.
    std::filesystem::create_symlink("/dev/full", dir() / "emberfold_db.tmp");
    GameRecord::SaveGameProgress();
    EXPECT_TRUE(logContains("write error: emberfold_db.tmp: No space left on device")) << logText();
    // The record goes to the temporary first, so a failed write leaves the earlier save in place.
    EXPECT_EQ(readSave(), before);
    // symlink_status looks at the link itself; a plain exists would follow it to the device. The
    // name must also be free again for the directory made next.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir() / "emberfold_db.tmp")));

    // The temporary cannot be opened.
    std::filesystem::create_directory(dir() / "emberfold_db.tmp");
    // A directory stands under the temporary's name, so opening it for writing fails before any
    // byte is written.
    GameRecord::SaveGameProgress();
    EXPECT_TRUE(logContains("file isNULL: emberfold_db.tmp: Is a directory")) << logText();
    EXPECT_EQ(readSave(), before);
}

TEST_F(RecordItems, CoinTextsReadTheGroupsBeforeTheDamage) {
    UISetLayerb* s = UISetLayerb::shared();
    struct Case {
        const char* text;
        int32_t value;
    };
    // Base64 is read in groups of four characters: "MjAw" gives "200" and "MA==" gives "0". A
    // wrong character ends the reading but keeps the groups before it, so "MjAw!MA==" is 200 and
    // "!MjAw" is 0. Missing padding is accepted, and a character after the padding is ignored.
    for (const Case& c : {Case{"MjAwMA==A", 2000}, Case{"MjAw!MA==", 200}, Case{"MjAwMA", 2000},
                          Case{"MjAwMA==", 2000}, Case{"!MjAw", 0}}) {
        s->m_sCoins = c.text;
        s->m_sGems = c.text;
        EXPECT_EQ(s->getCoinsValue(), c.value) << c.text;
        EXPECT_EQ(s->getGemsValue(), c.value) << c.text;
    }
    s->m_sCoins = "MjAwMA==A";
    // The amount is read as 2000, raised by 5 and encoded again from 2005, so the stray "A" at the
    // end is gone from the stored text.
    s->alterCoinsNum(5, false);
    EXPECT_EQ(s->m_sCoins, "MjAwNQ==");
}

}  // namespace
}  // namespace statetest
