/*
 * Builds the dialog shown after a lost battle and carries out its four choices. The shared state
 * object holds the bags and gems: update reads them to refresh the price picture and the count,
 * and a revival takes its cost from them. Reviving resumes the current stage, while retry and back
 * first tell the stage to leave and then let the shared state switch screens. These three close
 * the dialog, but opening the shop or the bag offer leaves it in place.
 */
#include "battle/GameFailedLayer.h"

#include "battle/StageScene.h"
#include "battle/UIPause.h"
#include "engine/draw/Sprite.h"
#include "menus/ScreenSeams.h"
#include "shop/towcoms.h"
#include "state/UISetLayerb.h"
#include "ui/DialogPieces.h"
#include "ui/SpriteButton.h"
#include "ui/UILoadingi.h"

namespace {

constexpr const char* kTag = "GameFailedLayer";
constexpr const char* kLost = "Battle lost";
constexpr const char* kBagPicture = "zi_fuhuo.png";
constexpr const char* kGemsPicture = "shibaijs_zi.png";

bool hasBag() {
    return UISetLayerb::shared()->m_nFuhuoNum > 0;
}

// The battle is gone from here on; the scene router takes over.
void leaveBattle() {
    // Without a stage there is nothing to leave, and the callers go on to switch the screen all
    // the same.
    if (StageScene* stage = StageScene::stageScene) stage->doSmtFromGameToUI();
}

}  // namespace

bool GameFailedLayer::init() {
    if (!DiTranslation::init()) return false;
    // Without this update would not run, and the price would stay as it was when the dialog
    // opened.
    scheduleUpdate();
    battledialog::addFrame(this, "zi_zdsb.png");
    m_pRevivePicture =
        dialogpieces::addPicture(this, kTag, hasBag() ? kBagPicture : kGemsPicture, engine::Vec2{330.0f, 228.0f}, 1);
    m_pCountLabel = UILoadingi::create("0", "pic/zi_11x16_lan.png", 11, 16, '0');
    if (m_pCountLabel) {
        m_pCountLabel->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
        m_pCountLabel->setPosition(395.0f, 197.0f);
        // The label starts with the gem count; if there is a bag, the first update replaces it
        // with the number of bags.
        m_pCountLabel->setValue(UISetLayerb::shared()->getGemsValue(), true);
        // The field takes no reference of its own. The label lives as a child of the dialog, which
        // is why update can go on using the bare pointer.
        addChild(m_pCountLabel, 2);
    }
    SpriteButton* revive = dialogpieces::addButton(this, kTag, "shibaijs_an.png", engine::Vec2{561.5f, 226.5f}, 2,
                                                   this, ENGINE_MENU_SELECTOR(GameFailedLayer::onRebirthPressed), true);
    SpriteButton* retry =
        battledialog::addCaptionedButton(this, kTag, "an_jiesuan.png", "zi_js_chongshi.png", engine::Vec2{233.0f, 136.0f},
                                         1, ENGINE_MENU_SELECTOR(GameFailedLayer::onReStartPressed));
    SpriteButton* shop =
        dialogpieces::addButton(this, kTag, "an_jiesuan_shangdian.png", engine::Vec2{403.0f, 136.5f}, 1, this,
                                ENGINE_MENU_SELECTOR(GameFailedLayer::onEnterStorePressed), true);
    SpriteButton* back =
        battledialog::addCaptionedButton(this, kTag, "an_jiesuan.png", "zi_js_fanhui.png", engine::Vec2{572.0f, 137.0f},
                                         1, ENGINE_MENU_SELECTOR(GameFailedLayer::onReturnPressed));
    for (SpriteButton* b : {shop, retry, back, revive}) {
        // A button that could not be created is left out, and the others keep working.
        if (b) addDelegate(b, nullptr);
    }
    dialogpieces::popIn(this);
    return true;
}

void GameFailedLayer::update(float /*dt*/) {
    const UISetLayerb* state = UISetLayerb::shared();
    const bool bag = hasBag();
    // The same flag picks the picture and the number, so the two cannot disagree within a frame.
    if (m_pRevivePicture) m_pRevivePicture->setDisplayFrameWithName(bag ? kBagPicture : kGemsPicture);
    if (m_pCountLabel) m_pCountLabel->setValue(bag ? state->m_nFuhuoNum : state->getGemsValue(), true);
}

void GameFailedLayer::onRebirthPressed(engine::Ref* /*sender*/) {
    UISetLayerb* state = UISetLayerb::shared();
    // Bags go before gems. With 1 bag and 50 gems the bag is used and the gems stay at 50; with no
    // bag, 12 gems are just enough and leave 0, while 11 lead to the offer.
    if (state->m_nFuhuoNum >= 1) {
        ScreenSeams::contentSelect(kLost, "Revival Bag");
        --state->m_nFuhuoNum;
    } else if (state->getGemsValue() >= kRevivalGems) {
        ScreenSeams::contentSelect(kLost, "Revival Buy");
        // Stored with the next save, at the latest when the battle is left.
        state->setGemsValue(state->getGemsValue() - kRevivalGems);
    } else {
        if (towcoms* offer = towcoms::create(kRevivalBagOfferKind, this)) addChild(offer, kOfferDepth);
        ScreenSeams::contentSelect(kLost, "Enter shop");
        // Returning here keeps the dialog open and the hero down, so the player can press revive
        // again once something has been bought.
        return;
    }
    if (StageScene* stage = StageScene::stageScene) stage->rebirthHero();
    // Comes last, because the dialog may be destroyed once it is removed; no member may be used
    // after it.
    battledialog::removeNow(this);
}

void GameFailedLayer::onReStartPressed(engine::Ref* /*sender*/) {
    ScreenSeams::contentSelect(kLost, "Try again");
    // The stage is told first, the screen is switched next and the dialog goes last;
    // onReturnPressed keeps the same order.
    leaveBattle();
    UISetLayerb::shared()->replaceToLoading();
    battledialog::removeNow(this);
}

void GameFailedLayer::onEnterStorePressed(engine::Ref* /*sender*/) {
    ScreenSeams::contentSelect(kLost, "Enter shop");
    // The shop is attached to the dialog's parent, as a sibling, so this dialog stays open behind
    // it. Without a parent the choice is reported but no shop opens.
    if (getParent()) ScreenSeams::openShopDialog(getParent(), kShopDepth);
}

void GameFailedLayer::onReturnPressed(engine::Ref* /*sender*/) {
    ScreenSeams::contentSelect(kLost, "Back");
    leaveBattle();
    UISetLayerb::shared()->replaceToLittleLevelUI();
    battledialog::removeNow(this);
}
