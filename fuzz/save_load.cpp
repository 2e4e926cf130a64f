// Arbitrary bytes as the save file: the loader never reads past them, never reserves more than they
// can back, and leaves a state the game can keep using.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "state/GameRecord.h"
#include "state/GameTask.h"
#include "state/RecordStore.h"
#include "state/UISetLayerb.h"
#include "engine/system/Clock.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"

namespace {
std::string g_savePath;
std::string g_folder;

void removeFolder() {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
}

void setUpOnce() {
    if (!g_savePath.empty()) return;
    // A damaged input is kept beside the save with a synced write; in memory that costs nothing.
    char shm[] = "/dev/shm/emberfold_fuzz_save_XXXXXX";
    char tmp[] = "/tmp/emberfold_fuzz_save_XXXXXX";
    const char* tmpl = mkdtemp(shm);
    if (!tmpl) tmpl = mkdtemp(tmp);
    if (!tmpl) std::abort();
    g_folder = tmpl;
    std::atexit(removeFolder);  // the folder lives in memory: leave nothing behind
    engine::setLogSink([](const engine::LogLine&) {});
    engine::Clock::setFixed(1773489600, 0, 0);
    engine::FileUtils::getInstance()->setWritablePath(tmpl);
    UISetLayerb::shared();
    g_savePath = RecordStore::getFilename(RecordStore::kSaveBaseName);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    std::FILE* f = std::fopen(g_savePath.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    GameRecord::LoadGameProgress();
    // A damaged input leaves a copy beside the save; one name is enough for every run.
    std::remove((g_savePath + ".damaged").c_str());
    UISetLayerb* s = UISetLayerb::shared();
    // Use what the file put in: slots, grades, task ids, lists.
    s->paddingGunAttribute();
    for (int skill = 0; skill < UISetLayerb::kSkillNum; ++skill) (void)s->getCurSkillUpdateValue(skill);
    (void)s->getGunSlotAttributes(s->m_nCurGunSlot);
    (void)s->getGradeOfGunAttribute(s->m_nCurGunType, 0);
    (void)s->getCoinsValue();
    (void)s->getGemsValue();
    (void)s->getBigestGunHasBuy();
    GameTask::shared()->updateData(0);
    if (s->getGunTypeOfID(4) != UISetLayerb::kGatling || s->getGunTypeOfID(5) != UISetLayerb::kRocketLauncher)
        std::abort();
    if (s->m_nCurGunSlot < 0 || s->m_nCurGunSlot >= UISetLayerb::kGunSlotNum) std::abort();
    // Whatever was read, the record it writes reads back to the same record.
    const std::vector<uint8_t> written = GameRecord::encode(*s);
    GameRecord::decode(written.data(), written.size(), *s);
    if (GameRecord::encode(*s) != written) std::abort();
    return 0;
}
