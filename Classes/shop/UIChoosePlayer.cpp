/*
 * Shows the two heroes' states as button pictures and moves those states on when a button is
 * pressed. The states live in the shared UISetLayerb, not in this layer: a press handler changes
 * them there and then calls updateLayer, which reads them back and swaps the pictures. Buying goes
 * through a dialog hung on the store hub; its yes and no handlers come back here and find the
 * dialog again by its tag.
 */
#include "shop/UIChoosePlayer.h"

#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "menus/LevelMenuKit.h"
#include "menus/ScreenSeams.h"
#include "shop/ShopKit.h"
#include "shop/UIStoreLayer.h"
#include "state/GameRecord.h"
#include "state/UISetLayerb.h"
#include "ui/GeneralDialog.h"
#include "ui/SpriteButton.h"

namespace {

constexpr const char* kTag = "UIChoosePlayer";
// A purchase takes a hero from 0 to 1; after that the choice moves it between 1 and 2.
constexpr int kLocked = 0;
constexpr int kOwned = 1;
constexpr int kChosen = 2;

// A null button is skipped, and a state outside 0 to 2 leaves the picture as it was.
void showState(SpriteButton* button, int heroState) {
    if (!button) return;
    const char* picture = heroState == kOwned    ? "an_cz.png"
                          : heroState == kChosen ? "an_ycz.png"
                          : heroState == kLocked ? "an_js.png"
                                                 : nullptr;
    if (picture) ShopKit::showOnButton(button, kTag, picture);
}

}  // namespace

bool UIChoosePlayer::init() {
    if (!engine::Layer::init()) return false;
    const struct {
        const char* frame;
        float x;
    } placards[] = {{"pai_js01.png", 139.0f}, {"pai_jds02.png", 400.0f}, {"pai_js02.png", 661.0f}};
    for (const auto& placard : placards) {
        if (engine::Sprite* sprite = LevelMenuKit::frameSprite(kTag, placard.frame)) {
            sprite->setPosition(placard.x, 211.0f);
            addChild(sprite);
        }
    }
    // Both buttons start with the same picture. The updateLayer call below puts in the right ones,
    // so it has to come after both pointers are set.
    m_pFirstButton = LevelMenuKit::addButton(this, "an_ycz.png", engine::Vec2{137.5f, 45.5f}, 0, this,
                                             ENGINE_MENU_SELECTOR(UIChoosePlayer::onBtnBg1Pressed));
    m_pSecondButton = LevelMenuKit::addButton(this, "an_ycz.png", engine::Vec2{400.0f, 45.5f}, 0, this,
                                              ENGINE_MENU_SELECTOR(UIChoosePlayer::onBtnBg2Pressed));
    updateLayer();
    return true;
}

void UIChoosePlayer::updateLayer() {
    const UISetLayerb* state = UISetLayerb::shared();
    // The first hero is never locked: its button has no locked picture.
    if (state->m_nFirstHeroState != kLocked) showState(m_pFirstButton, state->m_nFirstHeroState);
    showState(m_pSecondButton, state->m_nSecondHeroState);
}

void UIChoosePlayer::onBtnBg1Pressed(engine::Ref*) {
    UISetLayerb* state = UISetLayerb::shared();
    if (state->m_nFirstHeroState == kOwned) {
        state->m_nFirstHeroState = kChosen;
        // One hero at most is chosen, so a chosen second hero steps back to owned while a locked
        // one stays locked: states (1, 2) become (2, 1), but (1, 0) becomes (2, 0).
        if (state->m_nSecondHeroState == kChosen) state->m_nSecondHeroState = kOwned;
    }
    updateLayer();
}

void UIChoosePlayer::onBtnBg2Pressed(engine::Ref*) {
    UISetLayerb* state = UISetLayerb::shared();
    if (state->m_nSecondHeroState == kOwned) {
        state->m_nSecondHeroState = kChosen;
        state->m_nFirstHeroState = kOwned;
    } else if (state->m_nSecondHeroState == kLocked) {
        ScreenSeams::contentSelect("Buy Character", "Karen");
        UIStoreLayer* hub = state->getm_pUIStoreLayer();
        GeneralDialog* dialog = GeneralDialog::create();
        // With no hub to hold the dialog the press is only logged, and the hero stays locked.
        if (!hub || !dialog) {
            engine::logError(kTag, "no dialog to buy the second hero");
        } else {
            dialog->initUnClockPlayerDialog(this, ENGINE_MENU_SELECTOR(UIChoosePlayer::onBuyYesPressed),
                                            ENGINE_MENU_SELECTOR(UIChoosePlayer::onBuyNoPressed));
            hub->addChild(dialog, kBuyDialogDepth, kBuyDialogTag);
        }
    }
    updateLayer();
}

void UIChoosePlayer::onBuyYesPressed(engine::Ref*) {
    UISetLayerb* state = UISetLayerb::shared();
    UIStoreLayer* hub = state->getm_pUIStoreLayer();
    // Exactly 100 gems are enough and leave 0; 130 leave 30. The hero becomes owned, not chosen,
    // so it takes another press to choose it.
    if (state->getGemsValue() >= kSecondHeroPrice) {
        state->m_nSecondHeroState = kOwned;
        state->setGemsValue(state->getGemsValue() - kSecondHeroPrice);
        GameRecord::SaveGameProgress();
    } else if (hub) {
        hub->showCoinsZuanShiXunZhangNotEnough(UIStoreLayer::kNotEnoughGems);
    }
    if (hub) hub->removeChildByTag(kBuyDialogTag, true);
    updateLayer();
}

void UIChoosePlayer::onBuyNoPressed(engine::Ref*) {
    if (UIStoreLayer* hub = UISetLayerb::shared()->getm_pUIStoreLayer())
        hub->removeChildByTag(kBuyDialogTag, true);
}
