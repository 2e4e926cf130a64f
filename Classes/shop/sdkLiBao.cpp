/*
 * Shows a popup for one battle item, either the bomb or the freeze, and spends one from stock when
 * confirmed. create stores the kind, init refuses an unknown one and has the offer board build the
 * picture with its two buttons, and each button's handler ends by removing the popup.
 */
#include "shop/sdkLiBao.h"

#include <new>

#include "battle/StageScene.h"
#include "engine/core/Director.h"
#include "engine/system/Log.h"
#include "shop/FreeLiao.h"
#include "shop/OfferBoard.h"
#include "state/GameRecord.h"
#include "state/UISetLayerb.h"
#include "ui/SpriteButton.h"

namespace {

constexpr const char* kTag = "sdkLiBao";
constexpr const char* kClose = "extension/chaifen/guanbi.png";
constexpr const char* kConfirm = "extension/chaifen/queren.png";

}  // namespace

// Also the test for a valid kind: init fails on null, so the code after it may treat whatever is
// not the bomb as the freeze.
const char* sdkLiBao::pictureOf(int32_t kind) {
    switch (kind) {
        case kKindBomb: return "extension/chaifen/quanpinghongzha.png";
        case kKindFrozen: return "extension/chaifen/bingdongdaoju.png";
        default: return nullptr;
    }
}

sdkLiBao* sdkLiBao::create(int32_t kind, int32_t value) {
    auto* popup = new (std::nothrow) sdkLiBao();
    if (!popup) return nullptr;
    popup->m_nKind = kind;
    popup->m_nValue = value;
    if (popup->init(kind)) {
        popup->autorelease();
        return popup;
    }
    // Not yet autoreleased at this point, so a failed popup is deleted directly.
    delete popup;
    return nullptr;
}

bool sdkLiBao::init(int32_t kind) {
    const char* picture = pictureOf(kind);
    if (!picture) {
        engine::logf(engine::LogLevel::Error, kTag, "no item popup of kind %d", kind);
        return false;
    }
    if (!DiTranslation::init()) return false;
    m_nKind = kind;
    m_tWinSize = engine::Director::getInstance()->getWinSize();
    const offerboard::Built built =
        offerboard::build(this, kTag, picture, {kConfirm, {0.5f, 0.12f}, ENGINE_MENU_SELECTOR(sdkLiBao::BuyCallBack)},
                          {kClose, {1.0f, 0.98f}, ENGINE_MENU_SELECTOR(sdkLiBao::qixiao)});
    if (!built.board) return false;
    m_pBoard = built.board;
    m_pConfirmButton = built.first;
    m_pCloseButton = built.second;
    return true;
}

// The parent is fetched before the removal, which would clear it. Closing the bomb popup puts
// another offer in its place; closing the freeze popup just closes.
void sdkLiBao::qixiao(engine::Ref*) {
    engine::Node* parent = getParent();
    if (m_nKind == kKindBomb && parent) {
        if (FreeLiao* offer = FreeLiao::create(FreeLiao::kKindGoldenGun, 0, 0)) parent->addChild(offer, kDepth);
    }
    removeFromParentAndCleanup(true);
}

void sdkLiBao::useItem() {
    StageScene* stage = StageScene::stageScene;
    if (!stage || stage->getm_nGameState() != kGameStateRunning) {
        engine::logf(engine::LogLevel::Warn, kTag, "kind %d: no running battle, nothing used", m_nKind);
        return;
    }
    UISetLayerb* state = UISetLayerb::shared();
    // A reference, so the decrement below reaches the shared state. Both checks come before it,
    // and a refused use costs nothing.
    int32_t& stock = m_nKind == kKindBomb ? state->m_nBombNum : state->m_nFrozenNum;
    if (stock < 1) {
        engine::logf(engine::LogLevel::Warn, kTag, "kind %d: none left, nothing used", m_nKind);
        return;
    }
    --stock;
    GameRecord::SaveGameProgress();
    if (m_nKind == kKindBomb) {
        stage->doFullScreenBomb();
    } else {
        stage->doFullScreenFrozen();
    }
}

void sdkLiBao::BuyCallBack(engine::Ref*) {
    // A use grants nothing beside the item's effect.
    useItem();
    // Comes last, since removal may destroy this object. The popup closes even when nothing was
    // used.
    removeFromParentAndCleanup(true);
}
