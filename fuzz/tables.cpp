// The game's tables on arbitrary bytes: the first byte picks the weapon, skill or enemy table, the
// rest is that property list. The game state loads it as at start, then every lookup the game
// makes on it runs (gun attributes of every kind, slot attributes, upgrades to the top grade,
// skill values at every grade, enemy entries), and a save goes through the grade range checks.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/data/FileUtils.h"
#include "engine/system/Clock.h"
#include "state/GameRecord.h"
#include "state/UISetLayerb.h"
#include "support/FuzzSupport.h"

namespace {
constexpr const char* kTables[] = {"plist/weaponSystem.plist", "plist/skillUpdate.plist",
                                   "plist/enemyInfo.plist"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzzsupport::quietLog();
        engine::Clock::setFixed(1773489600, 0, 0);
        std::filesystem::create_directories(fuzzsupport::tempFolder() + "res/plist");
        std::filesystem::create_directories(fuzzsupport::tempFolder() + "save");
        engine::FileUtils::getInstance()->setResourceRoot(fuzzsupport::tempFolder() + "res");
        engine::FileUtils::getInstance()->setWritablePath(fuzzsupport::tempFolder() + "save");
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    const std::string root = fuzzsupport::tempFolder() + "res/";
    for (const char* t : kTables) std::filesystem::remove(root + t);
    fuzzsupport::writeFile(root + kTables[data[0] % 3], data + 1, size - 1);

    UISetLayerb::purgeShared();
    UISetLayerb* s = UISetLayerb::shared();
    s->paddingGunAttribute();
    for (int gun = 0; gun < UISetLayerb::kGunTypeNum; ++gun) {
        for (int attribute = 0; attribute <= 11; ++attribute)
            for (int kind = 0; kind <= 3; ++kind) {
                (void)s->getValueOfGunAttribute(gun, attribute, kind);
                (void)s->getValueOfGunAttributeCString(gun, attribute, kind);
            }
        s->updateGunAllAttribute(gun);
        for (int attribute = 0; attribute < UISetLayerb::kGunAttributeNum; ++attribute)
            s->m_aGunGrades[gun][attribute] =
                s->nearestGunAttributeGrade(gun, attribute, s->m_aGunGrades[gun][attribute]);
    }
    s->paddingGunAttribute();
    for (int skill = 0; skill < UISetLayerb::kSkillNum; ++skill) {
        const int top = s->nearestSkillGrade(skill, 1 << 30);
        for (int grade = 0; grade <= 12; ++grade)
            for (int kind = 0; kind <= 3; ++kind) {
                (void)s->getSkillUpdateInfo(skill, kind, grade);
                (void)s->getSkillUpdateInfoStrOfCURVALUE(skill, kind, grade);
            }
        (void)s->getSkillUpdateInfo(skill, 0, top);
        s->m_aSkillGrades[skill] = top;
        (void)s->getCurSkillUpdateValue(skill);
    }
    for (const std::string& name : s->m_dEnemyTable.keys()) {
        (void)s->getEnemyInfoEntry(name, false);
        (void)s->getEnemyInfoEntry(name, true);
    }
    // Grades at the top of these tables survive a save and a load.
    const std::vector<uint8_t> saved = GameRecord::encode(*s);
    GameRecord::decode(saved.data(), saved.size(), *s);
    if (GameRecord::encode(*s) != saved) __builtin_trap();
    return 0;
}
