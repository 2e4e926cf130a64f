#include "shop/BuyGunGiftDialog.h"

#include <new>

#include "app/GameScene.h"
#include "app/MusicHelper.h"
#include "battle/StageScene.h"
#include "engine/core/Director.h"
#include "state/Tools.h"
#include "state/UISetLayerb.h"

namespace {
constexpr int32_t kBattleSceneId = 6;
}  // namespace

BuyGunGiftDialog* BuyGunGiftDialog::create(int32_t packCode) {
    auto* dialog = new (std::nothrow) BuyGunGiftDialog();
    if (dialog && dialog->init(packCode)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool BuyGunGiftDialog::init(int32_t packCode) {
    if (!DiTranslation::init()) return false;
    m_nPackCode = packCode;
    return true;
}

bool BuyGunGiftDialog::onTouchBegan(engine::Touch* /*touch*/) {
    if (!getEnable() || !isAllParentVisible()) return false;
    onReturnPressed(this);
    return true;
}

void BuyGunGiftDialog::onReturnPressed(engine::Ref* /*sender*/) {
    UISetLayerb* state = UISetLayerb::shared();
    state->setm_bStoreBtnEnable(true);
    engine::Director::getInstance()->resume();
    MusicHelper::shared()->playEffect("raw/anjian.mp3");
    const StageScene* stage = StageScene::stageScene;
    if (state->m_nSceneId == kBattleSceneId && stage && stage->getm_nGameState() == kGameStateRunning) {
        if (engine::Node* scene = stage->getParent()) Tools::resumeAllChildren(scene);
    }
    // Keep this object alive to the end of the call: the parent may hold the last reference.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}
