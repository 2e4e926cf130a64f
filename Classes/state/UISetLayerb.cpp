/*
 * Holds the running game's one shared state and the rules for reading and changing it: currencies,
 * guns and their grades, skills, stage progress, daily tasks and the daily bonus. The first call
 * of shared() builds the instance, and init fills it with the values of a new game and loads the
 * plist tables. Play values flow from the loadout and the stored grades through the weapon table
 * into a per-slot cache; paddingGunAttribute rebuilds that cache, which does not follow a grade
 * change by itself. Loadout, stage and tutorial changes end in GameRecord::SaveGameProgress, while
 * grade steps, gun unlocks, task rolls and the plain currency setters leave saving to their
 * caller.
 */
#include "state/UISetLayerb.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/data/FileUtils.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "state/GameRandom.h"
#include "state/GameRecord.h"
#include "state/TaskTableRow.h"
#include "state/Tools.h"
#include "state/base64.h"

namespace {
constexpr const char* kTag = "UISetLayerb";

// Indexed by gun number, so the order is fixed. Guns 0-15 run through four families per tier:
// family = gun % 4, tier = gun / 4 + 1. Gun 9 gives family 1 and tier 3, "jiqiang_3". Guns 16 and
// 17 stand outside that pattern.
constexpr const char* kGunKeys[UISetLayerb::kGunTypeNum] = {
    "shouqiang_1", "jiqiang_1", "sandan_1",    "juji_1",    "shouqiang_2", "jiqiang_2",
    "sandan_2",    "juji_2",    "shouqiang_3", "jiqiang_3", "sandan_3",    "juji_3",
    "shouqiang_4", "jiqiang_4", "sandan_4",    "juji_4",    "jiateling",   "huojiantong",
};

// Keys of the attribute numbers; 7 and 8 have no table entry.
const char* attributeKey(int attribute) {
    switch (attribute) {
        case 0:
            return "hurt";
        case 1:
            return "capacity";
        case 2:
            return "loadSpeed";
        case 3:
            return "shootSpeed";
        case 4:
            return "shootNum";
        case 5:
            return "bulletInterval";
        case 6:
            return "shuttleInterval";
        // From 9 on the keys name plain numbers stored directly in the gun's entry. They lie past
        // kGunAttributeNum and so have no grade.
        case 9:
            return "money";
        case 10:
            return "zuanshi";
        case 11:
            return "bulletmoney";
        default:
            return nullptr;
    }
}

// Key of one grade's sub-entry, such as "grade_0" for an attribute that was never upgraded. The
// longest int takes 11 characters, so the text fits the buffer.
std::string gradeKey(int grade) {
    char key[32];
    std::snprintf(key, sizeof key, "grade_%d", grade);
    return key;
}

// All three level numbers count from 0 here; unClockGunNeedLevelM adds 1 to chapter and level when
// it reports them.
struct UnlockByLevel {
    int difficulty, chapter, level, gun;
};
// Searched in both directions: level to gun and gun to level. Each gun stands in one row at most,
// so the first match is the only one. Gun 16 has no row and gets its own answer in
// unClockGunNeedLevelM.
constexpr UnlockByLevel kUnlocks[] = {
    {0, 0, 0, 1},  {0, 0, 4, 2},  {0, 0, 7, 3},  {0, 1, 1, 4},  {0, 1, 3, 5},  {0, 1, 6, 6},
    {0, 2, 1, 7},  {0, 2, 7, 8},  {0, 3, 2, 9},  {0, 3, 7, 10}, {0, 4, 4, 11}, {0, 5, 7, 17},
    {1, 0, 0, 12}, {1, 0, 4, 13}, {1, 1, 0, 14}, {1, 1, 4, 15},
};

// Takes 64 bits so that callers can add first and clamp afterwards: -500 becomes 0, and 2147483650
// becomes 2147483647.
int32_t clampCurrency(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, UISetLayerb::kCurrencyMax));
}

// Null for an index outside the array, which lets callers pass -1 for "no such grade". The pointer
// leads into the table's own storage, so it must not outlive a reload of that table.
const engine::Value* arrayItem(const engine::ValueMap& m, std::string_view key, int index) {
    const engine::ValueVector& v = m.vectorFor(key);
    if (index < 0 || static_cast<size_t>(index) >= v.size()) return nullptr;
    return &v[static_cast<size_t>(index)];
}

const engine::ValueMap& skillDictionary(const engine::ValueMap& table, int skill) {
    char key[32];
    std::snprintf(key, sizeof key, "skill_%d", skill);
    return table.mapFor(key);
}
}  // namespace

UISetLayerb* UISetLayerb::s_pShared = nullptr;

// Creates the state on first use, with no locking around the check and the store.
UISetLayerb* UISetLayerb::shared() {
    if (!s_pShared) {
        UISetLayerb* state = new UISetLayerb();
        // Stored before init so that anything init reaches sees the one instance.
        s_pShared = state;
        state->init();
    }
    return s_pShared;
}

UISetLayerb* UISetLayerb::sharedIfExists() {
    return s_pShared;
}

void UISetLayerb::purgeShared() {
    UISetLayerb* state = s_pShared;
    // Cleared before the release, so code that runs during teardown gets null from
    // sharedIfExists() and not a dying object. A later shared() starts again from the values of a
    // new game.
    s_pShared = nullptr;
    if (state) state->release();
}

UISetLayerb::UISetLayerb() = default;

UISetLayerb::~UISetLayerb() {
    // Covers a destruction that did not come through purgeShared(). The comparison keeps an old
    // instance from wiping the pointer to a newer one.
    if (s_pShared == this) s_pShared = nullptr;
}

void UISetLayerb::update(float /*dt*/) {}

// Sets the stock and flags of a new game, then has initGameData fill the rest. It uses the plain
// setters, which do not save, so building the state writes nothing through them.
bool UISetLayerb::init() {
    engine::Layer::init();
    setCoinsValue(2000);
    setGemsValue(5);
    m_nBombNum = 1;
    m_nFrozenNum = 1;
    m_bFirstJiatelin = true;
    m_bSpareFlag = true;
    m_bNewSave = true;
    m_bFirstPlay = true;
    m_bStoreBtnEnable = true;
    m_nCreateDay = static_cast<int32_t>(Tools::dayNow());
    initGameData();
    return true;
}

// Order matters here: the tables, the loadout and the grades must all be in place before
// paddingGunAttribute at the end, which reads all three. The gun lists are appended to and not
// cleared, so a second run on the same object would list gun 0 twice.
void UISetLayerb::initGameData() {
    m_bPurchaseGranted = false;
    m_nFuhuoNum = 0;
    m_nChoujiangNum = 0;

    engine::FileUtils* files = engine::FileUtils::getInstance();
    m_dWeaponTable = files->getValueMapFromFile("plist/weaponSystem.plist");
    m_dSkillTable = files->getValueMapFromFile("plist/skillUpdate.plist");
    m_dEnemyTable = files->getValueMapFromFile("plist/enemyInfo.plist");
    m_dTextTable = files->getValueMapFromFile("plist/chinese.plist");
    m_dDialogTable = files->getValueMapFromFile("plist/dialog.plist");

    m_nLastShopIndex = 0;
    m_vBoughtGuns.push_back(0);
    m_vUnClockGuns.push_back(0);
    // Slots 0-3 are the loadout the player changes, starting with gun 0 and three empty places.
    // Slots 4 and 5 hold the two special guns; equipAGun and unloadAGun never touch them.
    m_mEquipGuns = {{0, 0}, {1, kNoGun}, {2, kNoGun}, {3, kNoGun}, {4, kGatling}, {5, kRocketLauncher}};
    m_nFirstHeroState = 2;
    m_nSecondHeroState = 0;
    for (int32_t& v : m_aOfferFlags) v = 0;

    for (GunSlotAttributes& a : m_aGunSlotAttributes) a = GunSlotAttributes{};
    for (auto& gun : m_aGunGrades)
        for (int32_t& g : gun) g = 0;
    // Skill grades start at 1 because the skill arrays are read at grade - 1. Gun grades start at
    // 0 because their entries begin with "grade_0".
    for (int32_t& g : m_aSkillGrades) g = 1;

    for (auto& chapters : m_aBigLevels)
        for (auto& c : chapters) c[0] = c[1] = 0;
    // Opens the path into the game: first difficulty, first chapter and, below, its first stage.
    // Everything else stays locked until one of the unClock methods sets its flag to 1.
    m_aBigLevels[0][0][0] = 1;
    m_aDifficultUnClock[0] = 1;
    m_aDifficultUnClock[1] = 0;
    m_aDifficultUnClock[2] = 0;
    // The -1 stands for "no result yet". setLettleLevelHeroHurtNum replaces any negative count
    // with the first real one.
    for (auto& chapters : m_aStages)
        for (auto& levels : chapters)
            for (StageRecord& r : levels) r = StageRecord{0, -1, 0};
    m_aStages[0][0][0].m_nUnClock = 1;

    for (DailyTaskSlot& t : m_aTasks) t = DailyTaskSlot{1, 1, 1, 1, 1, 1};
    resetAllTask();

    for (int32_t& v : m_aWheelCounters) v = 0;
    for (int32_t& v : m_aWeaponPackStates) v = 0;
    m_lDayNum = Tools::dayNow();

    paddingGunAttribute();
}

// ---------------------------------------------------------------------------------- currencies

int32_t UISetLayerb::decodeCurrency(const std::string& text) {
    // The game's own lenient decoder: a damaged text keeps the groups before the damage.
    const std::string bytes = base64_decode(text);
    // Decimal conversion as the C library does it (leading blanks, a sign, digits), but in 64 bits
    // with saturation, so that a count past the int32 range reads as the clamp.
    size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r'))) ++i;
    // The sign is consumed once at most, so "+-5" stops at the second sign and reads 0.
    bool negative = false;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) negative = bytes[i++] == '-';
    int64_t v = 0;
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
        v = v * 10 + (bytes[i] - '0');
        // The cap keeps the next step, v * 10 + 9, far inside 64 bits however many digits follow.
        // The loop still runs over the remaining digits, and the result stays above the int32
        // range.
        if (v > (int64_t{1} << 40)) v = int64_t{1} << 40;  // far past the range either way
    }
    if (negative) v = -v;
    // Only values outside the int32 range are clamped. "3000000000" reads as 2147483647 and
    // "-3000000000" as 0, while "-5" is returned as -5.
    if (v > kCurrencyMax || v < std::numeric_limits<int32_t>::min()) return clampCurrency(v);
    return static_cast<int32_t>(v);
}

// Counterpart of decodeCurrency: decimal text, then Base64. The longest count, "-2147483648",
// needs 12 bytes with its terminator, so 16 are enough, and n is the length without the
// terminator.
std::string UISetLayerb::encodeCurrency(int32_t count) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d", count);
    return base64_encode(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned int>(n));
}

int32_t UISetLayerb::getCoinsValue() const {
    return decodeCurrency(m_sCoins);
}
int32_t UISetLayerb::getGemsValue() const {
    return decodeCurrency(m_sGems);
}
void UISetLayerb::setCoinsValue(int32_t count) {
    m_sCoins = encodeCurrency(count);
}
void UISetLayerb::setGemsValue(int32_t count) {
    m_sGems = encodeCurrency(count);
}

// The amount is limited to 2^40 either way before the addition, so the 64-bit sum cannot overflow.
// With 2000 coins, an amount of -2500 gives -500 and leaves 0: overspending is not refused, so a
// price has to be checked beforehand. Pass save = false when several changes are to share one
// save.
void UISetLayerb::alterCoinsNum(int64_t amount, bool save) {
    const int64_t sum = static_cast<int64_t>(getCoinsValue()) +
                        std::clamp<int64_t>(amount, -(int64_t{1} << 40), int64_t{1} << 40);
    setCoinsValue(clampCurrency(sum));
    if (save) GameRecord::SaveGameProgress();
}

void UISetLayerb::alterGemsNum(int64_t amount) {
    const int64_t sum = static_cast<int64_t>(getGemsValue()) +
                        std::clamp<int64_t>(amount, -(int64_t{1} << 40), int64_t{1} << 40);
    setGemsValue(clampCurrency(sum));
    GameRecord::SaveGameProgress();
}

void UISetLayerb::setFirstJiatelin(bool flag) {
    m_bFirstJiatelin = flag;
    GameRecord::SaveGameProgress();
}

// ------------------------------------------------------------------------------ guns and tables

const char* UISetLayerb::gunKeyOfType(int gun) {
    // A number outside 0-17 falls back to gun 0, so table lookups for "no gun" (22) return the
    // values of gun 0. Callers that must tell the two apart have to test for kNoGun first, as
    // paddingGunAttribute does.
    return validGun(gun) ? kGunKeys[gun] : kGunKeys[0];
}

const engine::ValueMap& UISetLayerb::gunDictionary(int gun) const {
    return m_dWeaponTable.mapFor(gunKeyOfType(gun));
}

bool UISetLayerb::isGunHasBuy(int gun) const {
    return std::find(m_vBoughtGuns.begin(), m_vBoughtGuns.end(), gun) != m_vBoughtGuns.end();
}

// The highest gun number owned, which is not a ranking by strength: tiers follow each other in
// steps of four. An empty list gives 0, the same as owning only gun 0.
int UISetLayerb::getBigestGunHasBuy() const {
    if (m_vBoughtGuns.empty()) return 0;
    return *std::max_element(m_vBoughtGuns.begin(), m_vBoughtGuns.end());
}

bool UISetLayerb::isGunHasUnClock(int gun) const {
    return std::find(m_vUnClockGuns.begin(), m_vUnClockGuns.end(), gun) != m_vUnClockGuns.end();
}

// Appends without looking for the gun first; isGunHasUnClock works the same with duplicates.
// Nothing is saved here.
void UISetLayerb::unClockAGun(int gun) {
    m_vUnClockGuns.push_back(gun);
}

// Looks at loadout slots 0-3 only, so a gun held in slot 4 or 5 does not count. Asking for kNoGun
// tells whether a loadout slot is free.
bool UISetLayerb::isGunHasEquip(int gun) const {
    for (int slot = 0; slot < kLoadoutSlotNum; ++slot)
        if (getGunTypeOfID(slot) == gun) return true;
    return false;
}

int UISetLayerb::getGunTypeOfID(int slot) const {
    const auto it = m_mEquipGuns.find(slot);
    return it == m_mEquipGuns.end() ? kNoGun : it->second;
}

// Puts the gun into the first empty loadout slot. With none empty, the gun in slot 0 drops out and
// the others move down. The cached play values are rebuilt before saving, because guns may have
// changed slots.
void UISetLayerb::equipAGun(int gun) {
    // A loadout slot holds a model or "no gun"; anything else would break every lookup on it.
    if (!validGun(gun)) {
        engine::logf(engine::LogLevel::Warn, kTag, "equipAGun: gun %d out of range", gun);
        return;
    }
    bool placed = false;
    for (int slot = 0; slot < kLoadoutSlotNum && !placed; ++slot) {
        if (getGunTypeOfID(slot) == kNoGun) {
            m_mEquipGuns[slot] = gun;
            placed = true;
        }
    }
    if (!placed) {
        // Goes upwards so that each slot is read before it is overwritten: 0, 5, 9, 3 with new gun
        // 7 becomes 5, 9, 3, 7.
        for (int slot = 0; slot < kLoadoutSlotNum - 1; ++slot) m_mEquipGuns[slot] = getGunTypeOfID(slot + 1);
        m_mEquipGuns[kLoadoutSlotNum - 1] = gun;
    }
    paddingGunAttribute();
    GameRecord::SaveGameProgress();
}

// Leaves a gap instead of closing the row, so the other guns keep their slots. equipAGun fills the
// lowest gap first.
void UISetLayerb::unloadAGun(int gun) {
    for (int slot = 0; slot < kLoadoutSlotNum; ++slot)
        if (getGunTypeOfID(slot) == gun) m_mEquipGuns[slot] = kNoGun;
    GameRecord::SaveGameProgress();
}

// Rebuilds the cached play values from the table at the current grades, for all six slots. Call it
// after a grade change, or the slots keep playing with the old numbers. It also refills every
// equipped gun, since the bullets left are set to the capacity.
void UISetLayerb::paddingGunAttribute() {
    for (int slot = 0; slot < kGunSlotNum; ++slot) {
        const int gun = getGunTypeOfID(slot);
        // An empty slot keeps the values of the gun it held before, so check the gun number before
        // using its cache.
        if (gun == kNoGun) continue;
        GunSlotAttributes& a = m_aGunSlotAttributes[static_cast<size_t>(slot)];
        a[GunSlotAttributes::kHurt] = getValueOfGunAttribute(gun, 0, 2);
        a[GunSlotAttributes::kCapacity] = getValueOfGunAttribute(gun, 1, 2);
        // Kind 3 turns the reload time into bullets loaded per frame; the other attributes are
        // taken as the table gives them.
        a[GunSlotAttributes::kLoadSpeed] = getValueOfGunAttribute(gun, 2, 3);
        a[GunSlotAttributes::kShootSpeed] = getValueOfGunAttribute(gun, 3, 2);
        a[GunSlotAttributes::kShootNum] = getValueOfGunAttribute(gun, 4, 2);
        a[GunSlotAttributes::kBulletInterval] = getValueOfGunAttribute(gun, 5, 2);
        a[GunSlotAttributes::kShuttleInterval] = getValueOfGunAttribute(gun, 6, 2);
        a[GunSlotAttributes::kBulletsLeft] = a[GunSlotAttributes::kCapacity];
    }
}

// Returns a reference, so writes go straight into the cache. All bad slot numbers share one
// scratch entry that is cleared on each such call; anything written to it is lost by the next one.
GunSlotAttributes& UISetLayerb::getGunSlotAttributes(int slot) {
    static GunSlotAttributes scratch;
    if (slot < 0 || slot >= kGunSlotNum) {
        scratch = GunSlotAttributes{};
        return scratch;
    }
    return m_aGunSlotAttributes[static_cast<size_t>(slot)];
}

int UISetLayerb::getGradeOfGunAttribute(int gun, int attribute) const {
    if (!validGun(gun) || attribute < 0 || attribute >= kGunAttributeNum) return 0;
    return m_aGunGrades[gun][attribute];
}

// Adds one grade without looking at the table's "gradeNum", so the caller has to check the top
// grade beforehand. The cached slot values do not change until paddingGunAttribute runs.
void UISetLayerb::updateGunAttributeOnce(int gun, int attribute) {
    if (!validGun(gun) || attribute < 0 || attribute >= kGunAttributeNum) return;
    if (m_aGunGrades[gun][attribute] < std::numeric_limits<int32_t>::max()) ++m_aGunGrades[gun][attribute];
}

void UISetLayerb::updateGunAllAttribute(int gun) {
    if (!validGun(gun)) return;
    // Raises four attributes to their top grade: hurt, bulletInterval, capacity and loadSpeed.
    // Others keep their grade, and a grade already at or above the top is not lowered.
    for (const int attribute : {0, 5, 1, 2}) {
        // Read as a whole number: a "gradeNum" past the int range saturates instead of overflowing.
        const int top = gunDictionary(gun).mapFor(attributeKey(attribute)).intFor("gradeNum");
        // One grade at a time up to "gradeNum" ends at the same grade as a direct jump.
        if (m_aGunGrades[gun][attribute] < top) m_aGunGrades[gun][attribute] = top;
    }
}

int UISetLayerb::getGradeOfSkillUpdate(int skill) const {
    if (skill < 0 || skill >= kSkillNum) return 0;
    return m_aSkillGrades[skill];
}

void UISetLayerb::updateGradeOfSkillUpdate(int skill) {
    if (skill < 0 || skill >= kSkillNum) return;
    if (m_aSkillGrades[skill] < std::numeric_limits<int32_t>::max()) ++m_aSkillGrades[skill];
}

// With a "gradeNum" of 5, grade 8 becomes 5, grade -3 becomes 1 and grade 0 stays 0.
int UISetLayerb::nearestSkillGrade(int skill, int grade) const {
    if (grade == 0) return 0;  // what a save cut short leaves; it must read the same after its own save
    const int top = skillDictionary(m_dSkillTable, skill).intFor("gradeNum");
    if (top >= 1 && grade > top) return top;
    return std::max(grade, 1);
}

int UISetLayerb::nearestGunAttributeGrade(int gun, int attribute, int grade) const {
    // Attribute 4 has one value for all grades, and numbers above 6 have no graded entry, so there
    // is no range to hold them to.
    if (attribute < 0 || attribute > 6 || attribute == 4) return grade;  // no grades to keep to
    const engine::ValueMap& graded = gunDictionary(gun).mapFor(attributeKey(attribute));
    // The inner max treats a negative "gradeNum" as 0. With a "gradeNum" of 5, grade 9 becomes 5
    // and grade -2 becomes 0.
    if (graded.contains("gradeNum")) grade = std::min(grade, std::max(graded.intFor("gradeNum"), 0));
    return std::max(grade, 0);
}

// Looks up one number of a gun at its current grade. Kind 0 is the top grade, 1 the "xingxing"
// number, 2 the play value, and 3 the bullets per frame for attribute 2 alone. Attribute 4 and
// those from 9 on ignore the kind, because they hold a single number.
float UISetLayerb::getValueOfGunAttribute(int gun, int attribute, int kind) const {
    const char* key = attributeKey(attribute);
    if (!key) return 0.0f;
    const engine::ValueMap& gunDict = gunDictionary(gun);
    if (attribute >= 9) return static_cast<float>(gunDict.intFor(key));
    if (attribute == 4) return gunDict.mapFor(key).floatFor("value");
    if (attribute == 2 && kind == 3) {
        const float reload =
            gunDict.mapFor(key).mapFor(gradeKey(getGradeOfGunAttribute(gun, 2))).floatFor("value");
        const float capacity = getValueOfGunAttribute(gun, 1, 2);
        // Spreads the capacity over the reload time at 60 frames per second: a reload of 2 seconds
        // and 30 bullets give 30 / 120 = 0.25 bullets per frame. A reload time of 0 gives 0 and
        // avoids the division.
        const float frames = reload * 60.0f;
        return frames != 0.0f ? capacity / frames : 0.0f;
    }
    const engine::ValueMap& graded = gunDict.mapFor(key);
    const engine::ValueMap& grade = graded.mapFor(gradeKey(getGradeOfGunAttribute(gun, attribute)));
    switch (kind) {
        case 0:
            return graded.floatFor("gradeNum");
        case 1:
            return grade.floatFor("xingxing");
        case 2:
            return grade.floatFor("value");
        default:
            return 0.0f;
    }
}

// Follows the same lookup as getValueOfGunAttribute but returns the table's own text. Kind 3 is a
// computed number without a text, so it gives an empty string here.
std::string UISetLayerb::getValueOfGunAttributeCString(int gun, int attribute, int kind) const {
    const char* key = attributeKey(attribute);
    if (!key) return {};
    const engine::ValueMap& gunDict = gunDictionary(gun);
    if (attribute >= 9) return gunDict.stringFor(key);
    if (attribute == 4) return gunDict.mapFor(key).stringFor("value");
    const engine::ValueMap& graded = gunDict.mapFor(key);
    const engine::ValueMap& grade = graded.mapFor(gradeKey(getGradeOfGunAttribute(gun, attribute)));
    switch (kind) {
        case 0:
            return graded.stringFor("gradeNum");
        case 1:
            return grade.stringFor("xingxing");
        case 2:
            return grade.stringFor("value");
        default:
            return {};
    }
}

// Kinds 0 to 2 read an array at the given grade, where grade 1 is element 0; kind 3 gives the top
// grade and ignores the grade passed in. A grade past the end of the array reads 0.
float UISetLayerb::getSkillUpdateInfo(int skill, int kind, int grade) const {
    const engine::ValueMap& dict = skillDictionary(m_dSkillTable, skill);
    // Grade 0 (a save cut short) has no entry and reads 0; no grade below it reaches the subtraction.
    const int index = grade < 1 ? -1 : grade - 1;
    const engine::Value* v = nullptr;
    switch (kind) {
        case 0:
            v = arrayItem(dict, "coins", index);
            return v ? v->asFloat() : 0.0f;
        case 1:
            v = arrayItem(dict, "zuanshi", index);
            return v ? v->asFloat() : 0.0f;
        case 2: {
            v = arrayItem(dict, "curvalue", index);
            if (!v) return 0.0f;
            double number = 0.0;
            // A "curvalue" text has two parts: the number in front is parsed here, and
            // getSkillUpdateInfoStrOfCURVALUE returns the second part. A front part that is not a
            // number reads 0.
            const std::string head = Tools::getFirstSplit_OfChar(v->asString());
            return engine::valueconv::parseNumber(head, &number) ? static_cast<float>(number) : 0.0f;
        }
        case 3:
            return dict.floatFor("gradeNum");
        default:
            return 0.0f;
    }
}

float UISetLayerb::getCurSkillUpdateValue(int skill) const {
    return getSkillUpdateInfo(skill, 2, getGradeOfSkillUpdate(skill));
}

std::string UISetLayerb::getSkillUpdateInfoStrOfCURVALUE(int skill, int kind, int grade) const {
    if (kind != 2) return {};
    const engine::Value* v =
        arrayItem(skillDictionary(m_dSkillTable, skill), "curvalue", grade < 1 ? -1 : grade - 1);
    return v ? Tools::getSecondSplit_OfChar(v->asString()) : std::string();
}

EnemyInfoEntry UISetLayerb::getEnemyInfoEntry(std::string_view name, bool turret) const {
    return EnemyInfoEntry::fromTable(m_dEnemyTable, name, turret);
}

int UISetLayerb::getUnClockGunFromLevel(int difficulty, int chapter, int level) {
    for (const UnlockByLevel& u : kUnlocks)
        if (u.difficulty == difficulty && u.chapter == chapter && u.level == level) return u.gun;
    return kNoGun;
}

// Reports where a gun is unlocked, with chapter and level counted from 1 and difficulty still from
// 0. Gun 5, stored as {0, 1, 3, 5}, reports 0, 2, 4. Any output pointer may be null. For gun 0 and
// numbers above 17 nothing is written, so the caller should set its variables first.
void UISetLayerb::unClockGunNeedLevelM(int gun, int* difficulty, int* chapter, int* level) {
    if (gun < 1 || gun > 17) return;
    auto report = [&](int d, int c, int l) {
        if (difficulty) *difficulty = d;
        if (chapter) *chapter = c;
        if (level) *level = l;
    };
    if (gun == kGatling) {
        report(0, 6, 7);
        return;
    }
    for (const UnlockByLevel& u : kUnlocks) {
        if (u.gun == gun) {
            report(u.difficulty, u.chapter + 1, u.level + 1);
            return;
        }
    }
}

// ------------------------------------------------------------------------------------ progress

bool UISetLayerb::validChapter(int d, int c) {
    return d >= 0 && d < kDifficultNum && c >= 0 && c < kBigLevelNum;
}
// Indexes count from 0: difficulty 0-2, chapter 0-5, level 0-7. The stage methods test this before
// touching m_aStages, so a level number counted from 1 must be lowered first.
bool UISetLayerb::validLevel(int d, int c, int l) {
    return validChapter(d, c) && l >= 0 && l < kLittleLevelNum;
}

bool UISetLayerb::isDifficultLevelUnClock(int d) const {
    return d >= 0 && d < kDifficultNum && m_aDifficultUnClock[d] == 1;
}

void UISetLayerb::unClockDifficultLevel(int d) {
    if (d < 0 || d >= kDifficultNum) return;
    m_aDifficultUnClock[d] = 1;
    GameRecord::SaveGameProgress();
}

bool UISetLayerb::isBigLevelUnClock(int d, int c) const {
    return validChapter(d, c) && m_aBigLevels[d][c][0] == 1;
}

void UISetLayerb::unClockBigLevel(int d, int c) {
    if (!validChapter(d, c)) return;
    m_aBigLevels[d][c][0] = 1;
    GameRecord::SaveGameProgress();
}

bool UISetLayerb::isLittleLevelUnClock(int d, int c, int l) const {
    return validLevel(d, c, l) && m_aStages[d][c][l].m_nUnClock == 1;
}

void UISetLayerb::unClockLittleLevel(int d, int c, int l) {
    if (!validLevel(d, c, l)) return;
    m_aStages[d][c][l].m_nUnClock = 1;
    GameRecord::SaveGameProgress();
}

// Keeps the lowest number of hits seen: starting from -1, results of 4, 6 and 2 store 4, 4 and 2.
// It also marks the played stage itself as unlocked, but opens no following stage.
void UISetLayerb::setLettleLevelHeroHurtNum(int d, int c, int l, int hits) {
    if (!validLevel(d, c, l)) return;
    StageRecord& r = m_aStages[d][c][l];
    r.m_nUnClock = 1;
    if (r.m_nHeroHurtNum < 0 || r.m_nHeroHurtNum > hits) r.m_nHeroHurtNum = hits;
    GameRecord::SaveGameProgress();
}

int UISetLayerb::getHeroHurtNumOfLittleLevel(int d, int c, int l) const {
    return validLevel(d, c, l) ? m_aStages[d][c][l].m_nHeroHurtNum : -1;
}

bool UISetLayerb::isLittleLevelHasGiveJiangli(int d, int c, int l) const {
    return validLevel(d, c, l) && m_aStages[d][c][l].m_nHasGiveJiangli == 1;
}

void UISetLayerb::setLittleLevelHasGiveJiangli(int d, int c, int l) {
    if (!validLevel(d, c, l)) return;
    m_aStages[d][c][l].m_nHasGiveJiangli = 1;
    GameRecord::SaveGameProgress();
}

int UISetLayerb::getNearestDiffLevel() const {
    if (isDifficultLevelUnClock(2)) return 2;
    if (isDifficultLevelUnClock(1)) return 1;
    return 0;
}

// Searches from the last chapter down, so the result is the furthest open one even if an earlier
// chapter is locked. A result of 0 can also mean that nothing is open or that the difficulty is
// out of range.
int UISetLayerb::getNearestBigLevelID(int d) const {
    for (int c = kBigLevelNum - 1; c >= 0; --c)
        if (isBigLevelUnClock(d, c)) return c;
    return 0;
}

int UISetLayerb::getNearestSmallLevelID(int d, int c) const {
    for (int l = kLittleLevelNum - 1; l >= 0; --l)
        if (isLittleLevelUnClock(d, c, l)) return l;
    return 0;
}

// Each grade after the first covers two hit counts: 0-1 give S, 2-3 give A, and so on up to 8-9
// for D; 10 or more give E.
const char* UISetLayerb::getWinSpriteFrameName(int hits) {
    if (hits < 0) return nullptr;
    if (hits <= 1) return "pingjia_S.png";
    if (hits <= 3) return "pingjia_A.png";
    if (hits <= 5) return "pingjia_B.png";
    if (hits <= 7) return "pingjia_C.png";
    if (hits <= 9) return "pingjia_D.png";
    return "pingjia_E.png";
}

void UISetLayerb::setWinSpriteFromHeroHurt(engine::Sprite* sprite, int hits) {
    const char* name = getWinSpriteFrameName(hits);
    if (sprite && name) sprite->setSpriteFrame(name);
}

// ----------------------------------------------------------------------------------- tutorials

bool UISetLayerb::isThisTeachingComplete(int id) const {
    return std::find(m_vTeachingComplete.begin(), m_vTeachingComplete.end(), id) != m_vTeachingComplete.end();
}

void UISetLayerb::doCompleteTeachingType(int id) {
    if (!isThisTeachingComplete(id)) m_vTeachingComplete.push_back(id);
    GameRecord::SaveGameProgress();
}

// --------------------------------------------------------------------------------- daily tasks

void UISetLayerb::resetAllTask() {
    // Clears all ids to -1 first, so yesterday's tasks do not block the new draw. The slots are
    // then filled one by one, each avoiding the ids drawn before it; slots 0, 2 and 4 use the hard
    // pool.
    for (DailyTaskSlot& t : m_aTasks) t = DailyTaskSlot{-1, -1, -1, -1, -1, -1};
    resetATask(0, true);
    resetATask(1, false);
    resetATask(2, true);
    resetATask(3, false);
    resetATask(4, true);
}

// Draws a new task for one slot. The old id still sits in the slot during the draw, so a single
// reroll does not bring the same task back.
void UISetLayerb::resetATask(int slot, bool hard) {
    if (slot < 0 || slot >= kTaskSlotNum) return;
    // Redraw while the id is already taken by any slot (the one being rolled included). The pools
    // hold more ids than there are slots, so this ends; the cap only guards a broken generator.
    int id = -1;
    for (int attempt = 0; attempt < 100000; ++attempt) {
        id =
            hard
                ? kHardTaskPool[static_cast<size_t>(gameRand() % static_cast<int>(kHardTaskPool.size()))]
                : kNormalTaskPool[static_cast<size_t>(gameRand() % static_cast<int>(kNormalTaskPool.size()))];
        const bool taken = std::any_of(m_aTasks.begin(), m_aTasks.end(),
                                       [id](const DailyTaskSlot& t) { return t.m_nTaskID == id; });
        if (!taken) break;
    }
    fillTaskInfo(slot, id);
}

// Copies target and rewards out of the task table, so the slot carries its own numbers from then
// on. Bad arguments leave the slot as it was.
void UISetLayerb::fillTaskInfo(int slot, int id) {
    if (slot < 0 || slot >= kTaskSlotNum || id < 0 || id >= kTaskTableSize) {
        engine::logf(engine::LogLevel::Warn, kTag, "fillTaskInfo: slot %d or task %d out of range", slot, id);
        return;
    }
    const TaskTableRow& row = kTaskTable[static_cast<size_t>(id)];
    m_aTasks[static_cast<size_t>(slot)] =
        DailyTaskSlot{id, DailyTaskSlot::kStateRunning, 0, row.m_nTarget, row.m_nCoins, row.m_nGems};
}

// --------------------------------------------------------------------------------- daily bonus

int32_t UISetLayerb::dailyBonusTimeNow() {
    // Thousands of calendar seconds, cut to a whole number. A day of 86400 seconds is 86.4 such
    // units, which is why kDailyBonusUnitsPerDay is 86.
    return static_cast<int32_t>(Tools::millisecondNow() / 1000.0);
}

bool UISetLayerb::isDailyBonusDue() const {
    // Strictly later: at the stored time itself the bonus is not yet due.
    return m_nNextDailyBonusTime < dailyBonusTimeNow();
}

void UISetLayerb::countDownOfferTimer(float dt) {
    // Written as !(dt > 0) so that a NaN step is rejected along with zero and negative ones.
    if (!m_bFreeOfferSwitch || !(dt > 0.0f)) return;
    m_fOfferTimer = std::max(0.0f, m_fOfferTimer - dt);
}

bool UISetLayerb::grantDailyBonus() {
    // Read once, so the check and the new due time use the same moment. Paid at 1000, the next
    // time is 1086 and the bonus is due again from 1087.
    const int32_t now = dailyBonusTimeNow();
    if (!(m_nNextDailyBonusTime < now)) return false;
    // Goes through the setters instead of alterGemsNum, which would save before the tickets, the
    // revival bag and the next time are updated. One save at the end writes the payment and its
    // new due time together.
    setCoinsValue(clampCurrency(static_cast<int64_t>(getCoinsValue()) + 2000));
    setGemsValue(clampCurrency(static_cast<int64_t>(getGemsValue()) + 15));
    if (m_nChoujiangNum < std::numeric_limits<int32_t>::max()) ++m_nChoujiangNum;
    if (m_nFuhuoNum < std::numeric_limits<int32_t>::max()) ++m_nFuhuoNum;
    // From now, not from the old time: a long absence pays once, not once per missed day.
    m_nNextDailyBonusTime = now + kDailyBonusUnitsPerDay;
    GameRecord::SaveGameProgress();
    return true;
}
