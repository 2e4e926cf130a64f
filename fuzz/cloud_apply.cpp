// Arbitrary cloud user data through the receive step and the apply rule: the first byte picks
// whether the rest is the "progress" text itself or save bytes encoded as a real upload would be.
// The helper never reads past the input, never decompresses past its bound, and a copy that
// replaces the save is always one the save reader takes whole.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "state/GameRecord.h"
#include "cloud/PlayfabHelper.h"
#include "state/UISetLayerb.h"
#include "backend/Client.h"
#include "engine/system/Clock.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"

namespace {
void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    char tmpl[] = "/tmp/emberfold_fuzz_cloud_XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    engine::setLogSink([](const engine::LogLine&) {});
    engine::Clock::setFixed(1773489600, 0, 0);
    engine::FileUtils::getInstance()->setWritablePath(tmpl);
    PlayfabHelper::PlatformFacts f;
    f.unixTime = [] { return 0u; };  // no upload or poll ever leaves
    f.deviceId = [] { return std::string("dev-A"); };
    PlayfabHelper::setPlatformFacts(f);
    UISetLayerb::shared();
    GameRecord::initDate();
    GameRecord::SaveGameProgress();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::map<std::string, platform::backend::UserDataRecord> user;
    user["progress"].value = (mode & 1) ? PlayfabHelper::EncodeProgress(data + 1, size - 1) : rest;
    user["device"].value = (mode & 2) ? "dev-A" : "dev-B";
    user["level"].value = rest.substr(0, 4);
    UISetLayerb* s = UISetLayerb::shared();
    const uint32_t version = s->m_uDataVersion + 1 + (mode >> 4);
    PlayfabHelper::getInstance()->OnGeneralDataReceived(user, version, (mode & 4) != 0);
    if (!PlayfabHelper::getInstance()->getm_bSyncEnabled()) std::abort();
    // Whatever was applied must be a record the game holds in range.
    const std::vector<uint8_t> now = GameRecord::encode(*s);
    if (!PlayfabHelper::IsUsableSaveRecord(now.data(), now.size(), nullptr)) std::abort();
    return 0;
}
