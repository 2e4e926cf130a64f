#include "app/UILoadingGameLayer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/DataEncryption.h"
#include "state/GameRecord.h"
#include "state/GameTask.h"
#include "app/MusicHelper.h"
#include "app/Platform.h"
#include "state/RecordStore.h"
#include "state/UISetLayerb.h"
#include "engine/system/Log.h"
#include "engine/draw/Sprite.h"

namespace {

constexpr const char* kTag = "UILoadingGameLayer";

// Whether the whole file reads back; an unreadable one (a folder, no permission, an I/O error) is
// not a save we may overwrite.
bool saveReadable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer)) {
    }
    return in.eof() && !in.bad();
}

// "emberfold_db.unreadable", or with a number when that name is taken by an earlier one.
std::optional<std::string> moveAside(const std::string& path) {
    const std::string target = RecordStore::freeNameBeside(path, ".unreadable");
    if (target.empty()) return std::nullopt;
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (!ec) return target;
    engine::logf(engine::LogLevel::Error, kTag, "cannot move the unreadable save %s aside: %s", path.c_str(),
                 ec.message().c_str());
    return std::nullopt;
}

}  // namespace

bool UILoadingGameLayer::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B{0, 0, 0, 255})) return false;
    m_pCover = engine::Sprite::create("fengmianzi5.png");
    if (m_pCover) {
        m_pCover->setPosition(400.0f, 240.0f);
        addChild(m_pCover, 0);
    }
    scheduleUpdate();
    return true;
}

void UILoadingGameLayer::update(float /*dt*/) {
    const int32_t step = m_nStep;
    m_nStep = step + 1;
    if (step >= 0 && step <= 3) runStep(step);
}

void UILoadingGameLayer::runStep(int32_t step) {
    switch (step) {
        case 0:
            DataEncryption().decodeData();
            break;
        case 1:
            UISetLayerb::shared();
            loadOrCreateSave();
            GameTask::shared();
            break;
        case 2:
            MusicHelper::shared()->loadCOMMONEffect();
            MusicHelper::shared()->loadUIEffect();
            GameRecord::SaveGameProgress();
            break;
        case 3:
            signIn();
            m_bLoginRequested = true;
            break;
        default:
            break;
    }
}

void UILoadingGameLayer::loadOrCreateSave() {
    UISetLayerb* state = UISetLayerb::shared();
    const std::string path = RecordStore::getFilename(RecordStore::kSaveBaseName);
    std::error_code ec;
    const bool present = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    if (present && saveReadable(path)) {
        GameRecord::LoadGameProgress();
        state->m_bNewSave = false;
        return;
    }
    if (present) {
        // Writing the new game over it would lose whatever the player had; keep it for recovery.
        const auto aside = moveAside(path);
        if (!aside) {
            // Still there and still unreadable: play on with the start values, write nothing over it.
            engine::logf(engine::LogLevel::Error, kTag,
                         "save %s cannot be read; playing without saving over it", path.c_str());
            return;
        }
        engine::logf(engine::LogLevel::Warn, kTag, "save %s cannot be read; moved aside to %s", path.c_str(),
                     aside->c_str());
    }
    GameRecord::initDate();
    GameRecord::SaveGameProgress();
    state->m_bNewSave = true;
}

void UILoadingGameLayer::signIn() {
    UISetLayerb* state = UISetLayerb::shared();
    if (state->m_bAccountRegistered) {
        bool refused = false;
        const std::string password = PlayfabHelper::ReadStoredPassword(state->m_sEmail, &refused);
        if (!password.empty()) {
            m_bEmailAttempt = true;
            PlayfabHelper::getInstance()->LoginWithEmail(state->m_sEmail, password);
            return;
        }
        // A registered account whose password is not on this device: the device id still signs in.
        if (refused)
            engine::logWarn(kTag,
                            "stored password refused by the credential store; signing in with the device id");
        else
            engine::logInfo(kTag, "no stored password for the registered account; signing in with the device id");
    }
    PlayfabHelper::getInstance()->LoginWithDeviceID();
}

bool UILoadingGameLayer::OnLoginSuccess(bool /*accountChanged*/) {
    engine::logInfo(kTag, "Playfab: Success");
    loadGame();
    return true;
}

void UILoadingGameLayer::OnLoginFail(uint32_t /*errorCode*/) {
    engine::logInfo(kTag, "Playfab: Error");
    if (m_bFailureHandled) return;
    if (m_bEmailAttempt) {
        m_bEmailAttempt = false;
        PlayfabHelper::getInstance()->LoginWithDeviceID();
        return;
    }
    m_bFailureHandled = true;
    loadGame();
}

void UILoadingGameLayer::loadGame() {
    if (m_bGameLoaded) return;
    m_bGameLoaded = true;
    UISetLayerb* state = UISetLayerb::shared();
    state->releaseAndRetainCCSpriteFrameCache_Game2UI();
    state->m_nSceneId = 0;
    MusicHelper::shared()->playMusic("raw/menu.mp3", true);
    // The chapter screen's set-up picks the current selection; the main menu supersedes it in this frame.
    state->replaceToBigLevelUI();
    state->replaceToMainMenu();
}
