/*
 * Shows the chapters of all difficulties in one carousel and keeps the player's choice in the
 * shared UISetLayerb state. An item's tag is its flat index, which the carousel callbacks read
 * back and selectIfOpen splits into difficulty and chapter. Only an unlocked chapter is written to
 * the state, and the Continue button and a click on an item both move on to the level screen from
 * there. The buttons in the corners and the missions, wheel and shop entries are handed to
 * LevelMenuKit.
 */
#include "menus/UIBigLevelLayer.h"

#include <cstdio>

#include "menus/BigLevelScroolView.h"
#include "menus/LevelMenuKit.h"
#include "shop/FreeLiao.h"
#include "state/UISetLayerb.h"
#include "ui/OutdatedProgressAlert.h"
#include "ui/SpriteButton.h"
#include "engine/draw/Sprite.h"

namespace {

constexpr const char* kTag = "UIBigLevelLayer";
const engine::Rect kTouchRect{0.0f, 50.0f, 800.0f, 380.0f};
constexpr int kLockDepth = 10;
constexpr int kDifficultyWordDepth = 11;
constexpr const char* kDifficultyWords[UISetLayerb::kDifficultNum] = {"zi_putong.png", "zi_kunnan.png",
                                                                      "zi_diyu.png"};

// Builds one carousel item. The flat index is difficulty * kChaptersPerDifficulty + chapter, so
// index kChaptersPerDifficulty itself is difficulty 1, chapter 0. Missing art, lock or word
// pictures are left out, and the item is still returned.
engine::Sprite* chapterItem(int index) {
    const int difficulty = index / UIBigLevelLayer::kChaptersPerDifficulty;
    const int chapter = index % UIBigLevelLayer::kChaptersPerDifficulty;
    engine::Sprite* item = LevelMenuKit::frameSprite(kTag, "bgkuang_guanqia_S.png");
    if (!item) item = engine::Sprite::create();  // keeps the slot, so later items stay in theirs
    if (!item) return nullptr;
    // The tag is how a click or selection finds its way back to this index, so it must not be used
    // for anything else.
    item->setTag(index);
    const engine::Size size = item->getContentSize();

    char picture[16];
    // Picture names count from 1 while chapters count from 0: chapter 0 uses dg1.png.
    std::snprintf(picture, sizeof picture, "dg%d.png", chapter + 1);
    if (engine::Sprite* art = LevelMenuKit::frameSprite(kTag, picture)) {
        art->setPosition(size.width / 2.0f, size.height / 2.0f + 10.0f);
        item->addChild(art, -1);
    }
    if (!UISetLayerb::shared()->isBigLevelUnClock(difficulty, chapter)) {
        item->setColor(engine::Color3B{UIBigLevelLayer::kLockedTint, UIBigLevelLayer::kLockedTint,
                                       UIBigLevelLayer::kLockedTint});
        if (engine::Sprite* lock = LevelMenuKit::frameSprite(kTag, "suo_L.png")) {
            lock->setPosition(size.width / 2.0f, size.height / 2.0f);
            item->addChild(lock, kLockDepth);
        }
    }
    if (engine::Sprite* word = LevelMenuKit::frameSprite(kTag, kDifficultyWords[difficulty])) {
        // Placed by the fixed item size and not by the frame's, so the word keeps its place even
        // when the frame picture is missing and the item is an empty sprite.
        word->setPosition(UIBigLevelLayer::kItemWidth / 2.0f + 110.0f, UIBigLevelLayer::kItemHeight / 2.0f + 70.0f);
        item->addChild(word, kDifficultyWordDepth);
    }
    return item;
}

int indexOfSender(engine::Ref* sender) {
    const auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node gives -1, which selectIfOpen refuses.
    return node ? node->getTag() : -1;
}

}  // namespace

bool UIBigLevelLayer::init() {
    if (!engine::Layer::init()) {
        scheduleUpdate();
        return false;
    }
    UISetLayerb* state = UISetLayerb::shared();

    BigLevelScroolView* carousel = BigLevelScroolView::create();
    if (carousel) {
        carousel->setPosition(0.0f, 369.0f);
        carousel->setContentSize(engine::Size{kItemWidth, kItemHeight});
        carousel->initLayer(kTouchRect, kItemWidth, kItemHeight, kItemGap, true, kMinItemScale,
                            ENGINE_MENU_SELECTOR(UIBigLevelLayer::onClickCallBack),
                            ENGINE_MENU_SELECTOR(UIBigLevelLayer::onSelectCallBack), this);
    }

    LevelMenuKit::addWheelAndMissionButtons(this, ENGINE_MENU_SELECTOR(UIBigLevelLayer::onZuanPanPressed),
                                            ENGINE_MENU_SELECTOR(UIBigLevelLayer::onTaskPressed));

    if (carousel) {
        // The loop order fixes the slots: item i must carry tag i, as goToShowItem below is given
        // the same flat index.
        for (int i = 0; i < kItemCount; ++i) carousel->addNode(chapterItem(i));
    }

    // The difficulty comes first because the chapter lookup depends on it. Both go into the shared
    // state, so Continue has a target before the player touches the carousel.
    state->m_nCurDifficult = state->getNearestDiffLevel();
    state->m_nCurBigLevel = state->getNearestBigLevelID(state->m_nCurDifficult);
    if (carousel) {
        carousel->goToShowItem(state->m_nCurDifficult * kChaptersPerDifficulty + state->m_nCurBigLevel);
        addChild(carousel, 0);
    }

    if (engine::Sprite* background = LevelMenuKit::frameSprite(kTag, "uistore_bg.png")) {
        background->setPosition(400.0f, 240.0f);
        addChild(background, -1);
    }
    LevelMenuKit::addButton(this, "an_return.png", engine::Vec2{84.0f, 36.0f}, 2, this,
                            ENGINE_MENU_SELECTOR(UIBigLevelLayer::onReturnPressed));
    LevelMenuKit::addButton(this, "an_continue.png", engine::Vec2{711.0f, 36.0f}, 2, this,
                            ENGINE_MENU_SELECTOR(UIBigLevelLayer::onContinuePressed));
    if (engine::Sprite* banner = LevelMenuKit::frameSprite(kTag, "biaoti.png")) {
        banner->setPosition(400.0f, 446.5f);
        addChild(banner, 1);
    }
    if (engine::Sprite* title = LevelMenuKit::frameSprite(kTag, "zi_gqxz.png")) {
        title->setPosition(400.0f, 455.0f);
        addChild(title, 1);
    }

    LevelMenuKit::addRateAndShopButtons(this, ENGINE_MENU_SELECTOR(UIBigLevelLayer::huodongPressed),
                                        ENGINE_MENU_SELECTOR(UIBigLevelLayer::onStorePressed));
    scheduleUpdate();
    // Comes last, so the offer is opened over a finished screen.
    FreeLiao::openIfSwitched(this, FreeLiao::kKindGems, 100, 0, FreeLiao::kDepth);
    return true;
}

void UIBigLevelLayer::update(float dt) {
    // Runs each frame while the screen is updating, so the remote check and the offer countdown go
    // on here without a timer of their own.
    PlayfabHelper::getInstance()->CheckRemoteDataChanges();
    UISetLayerb::shared()->countDownOfferTimer(dt);
}

BigLevelScroolView* UIBigLevelLayer::getCarousel() const {
    // Found by class: the widget's tag carries the item it last reported.
    for (engine::Node* child : getChildren()) {
        if (auto* carousel = dynamic_cast<BigLevelScroolView*>(child)) return carousel;
    }
    return nullptr;
}

// Writes difficulty and chapter together, or neither: an index out of range or a locked chapter
// leaves the earlier choice as it was.
bool UIBigLevelLayer::selectIfOpen(int index) {
    if (index < 0 || index >= kItemCount) return false;
    UISetLayerb* state = UISetLayerb::shared();
    const int difficulty = index / kChaptersPerDifficulty;
    const int chapter = index % kChaptersPerDifficulty;
    if (!state->isBigLevelUnClock(difficulty, chapter)) return false;
    state->m_nCurDifficult = difficulty;
    state->m_nCurBigLevel = chapter;
    return true;
}

void UIBigLevelLayer::onClickCallBack(engine::Ref* sender) {
    LevelMenuKit::click();
    // A locked chapter is only centred, which the carousel has done already.
    if (!selectIfOpen(indexOfSender(sender))) return;
    UISetLayerb::shared()->replaceToLittleLevelUI();
    LevelMenuKit::contentSelect("Continue");
}

void UIBigLevelLayer::onSelectCallBack(engine::Ref* sender) {
    // The result is ignored on purpose of the flow: resting on a locked chapter keeps the last
    // open one chosen, and that is where Continue then leads.
    selectIfOpen(indexOfSender(sender));
}

void UIBigLevelLayer::onContinuePressed(engine::Ref*) {
    LevelMenuKit::click();
    // Takes the chapter from the shared state and not from the carousel, so no lock test is needed
    // at this point.
    UISetLayerb::shared()->replaceToLittleLevelUI();
    LevelMenuKit::contentSelect("Continue");
}

void UIBigLevelLayer::onReturnPressed(engine::Ref*) {
    LevelMenuKit::click();
    UISetLayerb::shared()->replaceToMainMenu();
    LevelMenuKit::contentSelect("Back");
}

void UIBigLevelLayer::huodongPressed(engine::Ref*) {
    LevelMenuKit::rate();
}

void UIBigLevelLayer::onStorePressed(engine::Ref*) {
    LevelMenuKit::openShop(this);
}

void UIBigLevelLayer::onZuanPanPressed(engine::Ref*) {
    LevelMenuKit::openWheel(this);
}

void UIBigLevelLayer::onTaskPressed(engine::Ref*) {
    LevelMenuKit::openMissions(this);
}

void UIBigLevelLayer::OnCurrentProgressOutdated() {
    OutdatedProgressAlert::show(this);
}
