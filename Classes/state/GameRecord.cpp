/*
 * Turns the whole game state into a numbered sequence of 41 items and back, and moves it between
 * memory, the save file and the cloud. Saving encodes the shared state, replaces the file through
 * a temporary one and then hands the bytes read back from disk to the cloud sync. Loading decodes
 * straight into the shared state, repairs values that would be out of range and keeps a copy of a
 * file that ends early. The encoder and decoder must list the same items in the same order, since
 * the data carries no field names.
 */
#include "state/GameRecord.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cloud/PlayfabHelper.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"
#include "state/ProjReader.h"
#include "state/RecordStore.h"
#include "state/UISetLayerb.h"

namespace {
constexpr const char* kTag = "GameRecord";

using W = ProjReader;

// Writes no count, so the reader has to pass the same constant. Changing an array's length shifts
// each item after it in existing saves.
void writeInts(std::vector<uint8_t>& out, const int32_t* values, size_t n) {
    for (size_t i = 0; i < n; ++i) W::WriteInt(out, values[i]);
}

void readInts(ProjReader::Cursor& in, int32_t* values, size_t n) {
    for (size_t i = 0; i < n; ++i) values[i] = in.readInt();
}

// Accepts a real gun type or the marker for an empty slot. The marker is tested on its own because
// it need not lie in the gun range.
bool validGunValue(int v) {
    return (v >= 0 && v < UISetLayerb::kGunTypeNum) || v == UISetLayerb::kNoGun;
}
}  // namespace

// The numbers beside the lines are the ones decode passes to endItem. Inserting, removing or
// reordering an item makes older saves read wrongly from that point on.
std::vector<uint8_t> GameRecord::encode(const UISetLayerb& s) {
    std::vector<uint8_t> out;
    out.reserve(4096);
    W::WriteInt(out, s.m_nBombNum);           // 1
    W::WriteInt(out, s.m_nFrozenNum);         // 2
    W::WriteInt(out, s.m_nChoujiangNum);      // 3
    W::WriteInt(out, s.m_nFuhuoNum);          // 4
    W::WriteInt(out, s.m_nCurGunType);        // 5
    W::WriteInt(out, s.m_nCurGunSlot);        // 6
    W::WriteInt(out, s.m_nCreateDay);         // 7
    W::WriteByte(out, s.m_cSpareByte);        // 8
    W::WriteByte(out, s.m_bNewSave ? 1 : 0);  // 9
    W::WriteString(out, s.m_sCoins);          // 10
    W::WriteString(out, s.m_sGems);           // 11
    for (int slot = 0; slot < UISetLayerb::kGunSlotNum; ++slot)
        W::WriteInt(out, s.getGunTypeOfID(slot));                                                     // 12
    writeInts(out, s.m_aOfferFlags, UISetLayerb::kOfferFlagNum);                                      // 13
    // The two-dimensional table is written as one run, gun by gun with that gun's attributes
    // together, which is the order of decode's nested loops.
    writeInts(out, &s.m_aGunGrades[0][0], UISetLayerb::kGunTypeNum * UISetLayerb::kGunAttributeNum);  // 14
    // Unlike the fixed arrays, these lists are read back without the caller giving a length, so
    // they can grow without changing the decoder.
    W::WriteIntList(out, s.m_vBoughtGuns);                                                            // 15
    W::WriteIntList(out, s.m_vUnClockGuns);                                                           // 16
    writeInts(out, s.m_aSkillGrades, UISetLayerb::kSkillNum);                                         // 17
    W::WriteInt(out, s.m_nFirstHeroState);                                                            // 18
    W::WriteInt(out, s.m_nSecondHeroState);
    for (const auto& chapters : s.m_aStages)  // 19
        for (const auto& levels : chapters)
            for (const StageRecord& r : levels) {
                W::WriteInt(out, r.m_nUnClock);
                W::WriteInt(out, r.m_nHeroHurtNum);
                W::WriteInt(out, r.m_nHasGiveJiangli);
            }
    writeInts(out, &s.m_aBigLevels[0][0][0],
              UISetLayerb::kDifficultNum * UISetLayerb::kBigLevelNum * 2);                              // 20
    writeInts(out, s.m_aDifficultUnClock, UISetLayerb::kDifficultNum);                                  // 21
    // Items 22 to 26 use WriteFlag, while the booleans in items 9 and 38 are written as bytes.
    // decode pairs them with readFlag and readByte, so a field has to change on both sides at
    // once.
    W::WriteFlag(out, s.m_bFirstPlay);                                                                  // 22
    W::WriteFlag(out, s.m_bHasXijin);                                                                   // 23
    W::WriteFlag(out, s.m_bFirstJiatelin);                                                              // 24
    W::WriteFlag(out, s.m_bSpareFlag);                                                                  // 25
    W::WriteFlag(out, s.m_bStoreTeachingDone);                                                          // 26
    W::WriteIntList(out, s.m_vTeachingComplete);                                                        // 27
    writeInts(out, s.m_aWheelCounters, UISetLayerb::kWheelCounterNum);                                  // 28
    writeInts(out, s.m_aWeaponPackStates, UISetLayerb::kWeaponPackNum);                                 // 29
    // Only the low 32 bits are stored, and decode widens them again with their sign: 5700 comes
    // back as 5700 and -1 as -1.
    W::WriteInt(out, static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(s.m_lDayNum))));  // 30
    for (const DailyTaskSlot& t : s.m_aTasks) {                                                         // 31
        W::WriteInt(out, t.m_nTaskID);
        W::WriteInt(out, t.m_nState);
        W::WriteInt(out, t.m_nProgress);
        W::WriteInt(out, t.m_nTarget);
        W::WriteInt(out, t.m_nCoins);
        W::WriteInt(out, t.m_nGems);
    }
    W::WriteByte(out, s.m_cReserved1);                         // 32
    W::WriteInt(out, s.m_nReserved2);                          // 33
    W::WriteInt(out, s.m_nNextDailyBonusTime);                 // 34
    W::WriteByte(out, s.m_cReserved3);                         // 35
    W::WriteString(out, s.m_sPlayerId);                        // 36
    W::WriteInt(out, static_cast<int32_t>(s.m_uDataVersion));  // 37
    W::WriteByte(out, s.m_bAccountRegistered ? 1 : 0);         // 38
    W::WriteString(out, s.m_sLoginName);                       // 39
    // The empty string holds the place of item 40, so that the email is still read as item 41.
    W::WriteString(out, "");                                   // 40: the password never goes here
    W::WriteString(out, s.m_sEmail);                           // 41
    return out;
}

// Fills s as it goes, so a short file leaves a mix of loaded items and whatever the cursor returns
// past the end. endItem marks where an item is complete. The result is the number of the last
// complete one, which equals kItemCount for a full file.
int GameRecord::decode(const uint8_t* bytes, size_t size, UISetLayerb& s) {
    ProjReader::Cursor in(bytes, size);
    s.m_nBombNum = in.readInt();
    in.endItem(1);
    s.m_nFrozenNum = in.readInt();
    in.endItem(2);
    s.m_nChoujiangNum = in.readInt();
    in.endItem(3);
    s.m_nFuhuoNum = in.readInt();
    in.endItem(4);
    s.m_nCurGunType = in.readInt();
    in.endItem(5);
    s.m_nCurGunSlot = in.readInt();
    in.endItem(6);
    s.m_nCreateDay = in.readInt();
    in.endItem(7);
    s.m_cSpareByte = in.readByte();
    in.endItem(8);
    s.m_bNewSave = in.readByte() != 0;
    in.endItem(9);
    s.m_sCoins = in.readString();
    in.endItem(10);
    s.m_sGems = in.readString();
    in.endItem(11);
    // Slots are read as stored here; wrong gun numbers are dealt with after the last item, once
    // all the bytes have been consumed.
    for (int slot = 0; slot < UISetLayerb::kGunSlotNum; ++slot) s.m_mEquipGuns[slot] = in.readInt();
    in.endItem(12);
    readInts(in, s.m_aOfferFlags, UISetLayerb::kOfferFlagNum);
    in.endItem(13);
    // Grades go through the state's own lookup for that gun and attribute instead of being stored
    // raw. The read sits inside the call, so exactly one integer is consumed per cell and the
    // order matches the encoder.
    for (int gun = 0; gun < UISetLayerb::kGunTypeNum; ++gun)
        for (int a = 0; a < UISetLayerb::kGunAttributeNum; ++a)
            s.m_aGunGrades[gun][a] = s.nearestGunAttributeGrade(gun, a, in.readInt());
    in.endItem(14);
    in.readIntList(s.m_vBoughtGuns);
    in.endItem(15);
    in.readIntList(s.m_vUnClockGuns);
    in.endItem(16);
    for (int skill = 0; skill < UISetLayerb::kSkillNum; ++skill)
        s.m_aSkillGrades[skill] = s.nearestSkillGrade(skill, in.readInt());
    in.endItem(17);
    s.m_nFirstHeroState = in.readInt();
    s.m_nSecondHeroState = in.readInt();
    in.endItem(18);
    for (auto& chapters : s.m_aStages)
        for (auto& levels : chapters)
            for (StageRecord& r : levels) {
                r.m_nUnClock = in.readInt();
                r.m_nHeroHurtNum = in.readInt();
                r.m_nHasGiveJiangli = in.readInt();
            }
    in.endItem(19);
    readInts(in, &s.m_aBigLevels[0][0][0], UISetLayerb::kDifficultNum * UISetLayerb::kBigLevelNum * 2);
    in.endItem(20);
    readInts(in, s.m_aDifficultUnClock, UISetLayerb::kDifficultNum);
    in.endItem(21);
    s.m_bFirstPlay = in.readFlag();
    in.endItem(22);
    s.m_bHasXijin = in.readFlag();
    in.endItem(23);
    s.m_bFirstJiatelin = in.readFlag();
    in.endItem(24);
    s.m_bSpareFlag = in.readFlag();
    in.endItem(25);
    s.m_bStoreTeachingDone = in.readFlag();
    in.endItem(26);
    in.readIntList(s.m_vTeachingComplete);
    in.endItem(27);
    readInts(in, s.m_aWheelCounters, UISetLayerb::kWheelCounterNum);
    in.endItem(28);
    readInts(in, s.m_aWeaponPackStates, UISetLayerb::kWeaponPackNum);
    in.endItem(29);
    s.m_lDayNum = in.readInt();  // sign-extended
    in.endItem(30);
    for (DailyTaskSlot& t : s.m_aTasks) {
        t.m_nTaskID = in.readInt();
        t.m_nState = in.readInt();
        t.m_nProgress = in.readInt();
        t.m_nTarget = in.readInt();
        t.m_nCoins = in.readInt();
        t.m_nGems = in.readInt();
    }
    in.endItem(31);
    s.m_cReserved1 = in.readByte();
    in.endItem(32);
    s.m_nReserved2 = in.readInt();
    in.endItem(33);
    s.m_nNextDailyBonusTime = in.readInt();
    in.endItem(34);
    s.m_cReserved3 = in.readByte();
    in.endItem(35);
    s.m_sPlayerId = in.readString();
    in.endItem(36);
    s.m_uDataVersion = static_cast<uint32_t>(in.readInt());
    in.endItem(37);
    s.m_bAccountRegistered = in.readByte() != 0;
    in.endItem(38);
    s.m_sLoginName = in.readString();
    in.endItem(39);
    (void)in.readString();  // the password item: read and dropped
    in.endItem(40);
    s.m_sEmail = in.readString();
    in.endItem(kItemCount);

    // Taken before the repairs below, which change values but not this count. A complete file with
    // a wrong gun slot therefore still counts as whole.
    const int whole = in.lastWholeItem();
    // Without its payment time a cut save would pay the daily bonus again at once; one day from
    // now is the latest it can have been due.
    if (whole < kNextDailyBonusItem)
        s.m_nNextDailyBonusTime = UISetLayerb::dailyBonusTimeNow() + UISetLayerb::kDailyBonusUnitsPerDay;
    if (in.isDamaged())
        engine::logf(engine::LogLevel::Warn, kTag, "save file: %s; the rest reads as missing",
                     in.damage().c_str());

    // Whatever the file held: the gatling and rocket-launcher slots are fixed, loadout slots hold
    // a gun or "no gun", and the slot and the gun in hand are a real slot and a real gun.
    for (int slot = 0; slot < UISetLayerb::kLoadoutSlotNum; ++slot)
        if (!validGunValue(s.m_mEquipGuns[slot])) s.m_mEquipGuns[slot] = UISetLayerb::kNoGun;
    // These assignments come after the loadout check and ignore what the file held, so both slots
    // are right even when item 12 was cut off.
    s.m_mEquipGuns[4] = UISetLayerb::kGatling;
    s.m_mEquipGuns[5] = UISetLayerb::kRocketLauncher;
    // A slot of -1 or one equal to kGunSlotNum becomes 0. The gun type below is handled the same
    // way, and unlike a loadout slot it may not be "no gun".
    if (s.m_nCurGunSlot < 0 || s.m_nCurGunSlot >= UISetLayerb::kGunSlotNum) s.m_nCurGunSlot = 0;
    if (s.m_nCurGunType < 0 || s.m_nCurGunType >= UISetLayerb::kGunTypeNum) s.m_nCurGunType = 0;
    return whole;
}

// Returns null, with a size of 0, when the file cannot be opened or measured or is larger than the
// limit. An empty file is different: it gives a valid buffer holding one zero byte and a size of
// 0.
std::unique_ptr<uint8_t[]> GameRecord::_readFile(const std::string& path, size_t* size) {
    if (size) *size = 0;
    RecordStore::FilePtr f = RecordStore::OpenPath(path, FileOpenMode_Read);
    if (!f) return nullptr;
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return nullptr;
    const long end = std::ftell(f.get());
    // ftell reports failure as -1, so the sign is tested before the cast. The limit is applied
    // before the allocation, so an oversized file costs no memory.
    if (end < 0 || static_cast<uint64_t>(end) > engine::FileUtils::kMaxFileSize) return nullptr;
    if (std::fseek(f.get(), 0, SEEK_SET) != 0) return nullptr;
    const size_t n = static_cast<size_t>(end);
    // The extra byte holds a terminating zero and is not counted in size. After a short read both
    // the zero and the size follow the bytes actually received.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[n + 1]);
    const size_t got = std::fread(buffer.get(), 1, n, f.get());
    buffer[got] = 0;
    if (size) *size = got;
    return buffer;
}

namespace {
// "file isNULL" / "write error", then the file's own name and what the system said.
void logSaveError(const char* words, const std::string& path, int error) {
    // Only the last part of the path is logged, not the directories above it.
    const std::string name = std::filesystem::path(path).filename().string();
    engine::logf(engine::LogLevel::Error, kTag, "%s: %s: %s", words, name.c_str(), std::strerror(error));
}

// The file as it was read, beside it under a free name, before the next save writes over it.
void keepDamagedCopy(const std::string& path, const uint8_t* bytes, size_t size) {
    // An empty name means no free one was found. That case and a failed write end in the same log
    // line, and loading carries on either way.
    const std::string target = RecordStore::freeNameBeside(path, ".damaged");
    if (target.empty() || !engine::FileUtils::getInstance()->writeFileAtomically(target, bytes, size)) {
        engine::logError(kTag, "cannot keep a copy of the damaged save");
        return;
    }
    engine::logf(engine::LogLevel::Warn, kTag, "damaged save kept as %s",
                 std::filesystem::path(target).filename().c_str());
}
}  // namespace

void GameRecord::SaveGameProgress() {
    // Asks for the state without creating it, so a save requested before anything was loaded
    // cannot replace the file with default values.
    UISetLayerb* state = UISetLayerb::sharedIfExists();
    if (!state) return;
    const std::vector<uint8_t> bytes = encode(*state);
    const std::string path = RecordStore::getFilename(RecordStore::kSaveBaseName);
    // The temporary file sits in the same directory as the save, so the rename below stays within
    // one file system and swaps the file in a single step.
    const std::string temp = path + ".tmp";

    // The step that failed names the file it failed on and keeps errno for the log.
    int error = 0;
    // Records only the first failure, because later calls may overwrite errno. EIO stands in when
    // a call failed without setting errno.
    auto check = [&error](bool ok) {
        if (!ok && error == 0) error = errno != 0 ? errno : EIO;
        return ok;
    };
    bool ok = true;
    {
        // Library calls do not clear errno on success, so it is reset to keep an older error out
        // of the log.
        errno = 0;
        RecordStore::FilePtr f = RecordStore::OpenPath(temp, FileOpenMode_Write);
        if (!f) {
            logSaveError("file isNULL", temp, errno != 0 ? errno : EIO);
            return;
        }
        engine::logInfo(kTag, "file isOK");
        errno = 0;
        ok = check(std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size());
        // The order matters: fflush moves the bytes from the C buffer to the system, and only then
        // can fsync push them to the disk. After a failure the remaining steps are skipped.
        ok = ok && check(std::fflush(f.get()) == 0);
        ok = ok && check(::fsync(::fileno(f.get())) == 0);
        // Closing can report a write error too, so the handle is released and closed by hand to
        // see the result. The check stands on the left of && so that the file is closed even when
        // an earlier step failed.
        std::FILE* raw = f.release();
        ok = check(std::fclose(raw) == 0) && ok;
    }
    if (!ok) {
        // The previous save stays whole; nothing half-written reaches the cloud.
        logSaveError("write error", temp, error);
        std::remove(temp.c_str());
        return;
    }
    // The handle is closed and the data flushed by now, so the name moves to a complete file. If
    // the rename fails, the previous save is still in place and the temporary is removed.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        logSaveError("write error", path, errno);
        std::remove(temp.c_str());
        return;
    }

    // The sync gets what the disk now holds, not the encoded vector. If reading back fails, the
    // local save stands and this call sends nothing.
    size_t size = 0;
    std::unique_ptr<uint8_t[]> written = _readFile(path, &size);
    if (written)
        PlayfabHelper::getInstance()->syncData(std::vector<uint8_t>(written.get(), written.get() + size));
}

void GameRecord::LoadGameProgress() {
    UISetLayerb* state = UISetLayerb::shared();
    size_t size = 0;
    const std::string path = RecordStore::getFilename(RecordStore::kSaveBaseName);
    std::unique_ptr<uint8_t[]> bytes = _readFile(path, &size);
    // With no readable file the state keeps the values it already had; this function does not call
    // initDate itself.
    if (!bytes) {
        engine::logError(kTag, "ProjReader::ReadInt(FILE *pfile)-pfile is null!");
        return;
    }
    // A readable file loads as far as it goes; one that ends early says so and is kept.
    const int whole = decode(bytes.get(), size, *state);
    if (whole < kItemCount) {
        engine::logf(engine::LogLevel::Warn, kTag, "save file damaged: ends after item %d", whole);
        // The copy is made from the bytes as read, since the state has already been repaired and
        // could not reproduce the file.
        keepDamagedCopy(path, bytes.get(), size);
    }
}

// Overwrites the shared state in memory with starting values and writes no file. Coins, gems,
// player id, login name and email are not assigned here and keep what they held.
void GameRecord::initDate() {
    UISetLayerb& s = *UISetLayerb::shared();
    s.m_nBombNum = 1;
    s.m_nFrozenNum = 1;
    s.m_nChoujiangNum = 0;
    s.m_nFuhuoNum = 0;
    s.m_nCurGunType = 0;
    s.m_nCurGunSlot = 0;
    s.m_nCreateDay = 5700;
    s.m_cSpareByte = 0;
    s.m_bNewSave = false;
    // Replaces the whole map, so all six slots exist afterwards. Slots 4 and 5 hold the same fixed
    // guns that decode enforces.
    s.m_mEquipGuns = {{0, 0},
                      {1, 1},
                      {2, UISetLayerb::kNoGun},
                      {3, UISetLayerb::kNoGun},
                      {4, UISetLayerb::kGatling},
                      {5, UISetLayerb::kRocketLauncher}};
    for (int32_t& v : s.m_aOfferFlags) v = 0;
    for (auto& gun : s.m_aGunGrades)
        for (int32_t& g : gun) g = 0;
    s.m_vBoughtGuns = {0, 1};
    s.m_vUnClockGuns = {0, 1};
    s.m_aSkillGrades[0] = 2;
    for (int i = 1; i < UISetLayerb::kSkillNum; ++i) s.m_aSkillGrades[i] = 1;
    s.m_nFirstHeroState = 2;
    s.m_nSecondHeroState = 0;
    // The fill has to run first, because the three assignments after it open the first stages and
    // would otherwise be wiped. The same holds for the big levels and weapon packs below.
    for (auto& chapters : s.m_aStages)
        for (auto& levels : chapters)
            for (StageRecord& r : levels) r = StageRecord{0, -1, 0};
    s.m_aStages[0][0][0] = StageRecord{1, 0, 1};
    s.m_aStages[0][0][1] = StageRecord{1, 0, 1};
    s.m_aStages[0][0][2] = StageRecord{1, -1, 0};
    for (auto& chapters : s.m_aBigLevels)
        for (auto& c : chapters) c[0] = c[1] = 0;
    s.m_aBigLevels[0][0][0] = 1;
    s.m_aDifficultUnClock[0] = 1;
    s.m_aDifficultUnClock[1] = 0;
    s.m_aDifficultUnClock[2] = 0;
    s.m_bFirstPlay = false;
    s.m_bHasXijin = false;
    s.m_bFirstJiatelin = true;
    s.m_bStoreTeachingDone = true;
    s.m_vTeachingComplete = {111, 101, 102, 103, 104, 105, 112, 110, 106, 107, 108, 109};
    for (int32_t& v : s.m_aWheelCounters) v = 0;
    for (int32_t& v : s.m_aWeaponPackStates) v = 0;
    s.m_aWeaponPackStates[0] = 1;
    s.m_lDayNum = 5700;
    // Values follow the field order of DailyTaskSlot. The first task is 9, already claimable at 1
    // of 1 for one gem; the second is 13, running at 0 of 200 for 1200 coins.
    s.m_aTasks = {{{9, 0, 1, 1, 0, 1},
                   {13, 1, 0, 200, 1200, 0},
                   {17, 1, 1, 3, 0, 2},
                   {6, 1, 2, 3, 500, 0},
                   {5, 1, 0, 10, 0, 2}}};
    s.m_cReserved1 = 0;
    s.m_nReserved2 = 0;
    s.m_cReserved3 = 0;
    s.m_nNextDailyBonusTime = 0;
    s.m_uDataVersion = 0;
    s.m_bAccountRegistered = false;
}
