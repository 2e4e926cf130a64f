/*
 * Builds the level buttons for the chapter and difficulty held in the shared UISetLayerb state,
 * and turns a tap on one into the new current level there. init() lays out the fixed art, adds the
 * buttons with the level as their tag, picks the current level and lets updateView() light it. The
 * tag links the parts: the tap handler reads the level from it and getLevelButton() finds the
 * button by it. Lock state is asked from the shared state each time, not kept here. Pictures that
 * cannot be made are left out and the screen goes on.
 */
#include "menus/UILittleLevelLayer.h"

#include <string>

#include "menus/LevelMenuKit.h"
#include "shop/FreeLiao.h"
#include "state/UISetLayerb.h"
#include "ui/OutdatedProgressAlert.h"
#include "ui/SpriteButton.h"
#include "ui/UILoadingi.h"
#include "engine/core/Actions.h"
#include "engine/draw/Sprite.h"

namespace {

constexpr const char* kTag = "UILittleLevelLayer";
// Indexed by the chapter number from 0, so the order of the names must follow the order of the
// chapters.
constexpr const char* kChapterTitles[UISetLayerb::kBigLevelNum] = {"zi_zmdd.png", "zi_jxl.png", "zi_dst.png",
                                                                   "zi_ssq.png",  "zi_tsg.png", "zi_tcc.png"};
// Stands in when the stored chapter is outside the table; it is the same picture as entry 4.
constexpr const char* kOtherChapterTitle = "zi_tsg.png";
constexpr const char* kDigits = "pic/shuzi_22x28_bai.png";
constexpr int kDigitWidth = 22;
constexpr int kDigitHeight = 28;
constexpr int kLevelButtonDepth = 2;
constexpr float kGlowSeconds = 3.0f;
constexpr float kSweepSeconds = 1.2f;
// The sweep jumps back in no visible time, but as an interval, so the repeat stays one sequence.
constexpr float kSweepReturnSeconds = 0.0001f;
const engine::Vec2 kSweepTop{12.0f, 84.0f};
const engine::Vec2 kSweepBottom{12.0f, 10.0f};

// A child at (x, y) in its parent's coordinates, placed by its lower-left or upper-left corner.
void place(engine::Node* parent, engine::Node* child, const engine::Vec2& anchor, const engine::Vec2& at,
           int depth) {
    child->setAnchorPoint(anchor);
    child->setPosition(at);
    parent->addChild(child, depth);
}

// The anchor is the upper-left corner, so the digits hang down from the given point: at y 76 a 28
// high digit reaches down to y 48. If the label cannot be made, the button just lacks that number.
void addNumber(SpriteButton* button, int number, const engine::Vec2& at) {
    if (UILoadingi* label = UILoadingi::create("", kDigits, kDigitWidth, kDigitHeight, '0', false)) {
        label->setValue(number, true);
        place(button, label, engine::Vec2{0.0f, 1.0f}, at, 3);
    }
}

}  // namespace

bool UILittleLevelLayer::init() {
    if (!engine::Layer::init()) {
        scheduleUpdate();
        return false;
    }
    UISetLayerb* state = UISetLayerb::shared();

    if (engine::Sprite* background = LevelMenuKit::frameSprite(kTag, "uistore_bg.png")) {
        background->setPosition(400.0f, 240.0f);
        addChild(background, -1);
    }
    LevelMenuKit::addButton(this, "an_return.png", engine::Vec2{84.0f, 36.0f}, 2, this,
                            ENGINE_MENU_SELECTOR(UILittleLevelLayer::onReturnPressed));
    LevelMenuKit::addButton(this, "an_continue.png", engine::Vec2{711.0f, 36.0f}, 2, this,
                            ENGINE_MENU_SELECTOR(UILittleLevelLayer::onContinuePressed));
    if (engine::Sprite* banner = LevelMenuKit::frameSprite(kTag, "biaoti.png")) {
        banner->setPosition(400.0f, 446.5f);
        addChild(banner, 1);
    }

    const int chapter = state->m_nCurBigLevel;
    const bool known = chapter >= 0 && chapter < UISetLayerb::kBigLevelNum;
    m_pTitle = LevelMenuKit::frameSprite(kTag, known ? kChapterTitles[chapter] : kOtherChapterTitle);
    if (m_pTitle) {
        m_pTitle->setPosition(400.0f, 455.0f);
        addChild(m_pTitle, 1);
    }
    if (engine::Sprite* grid = LevelMenuKit::frameSprite(kTag, "bgkuang_guanqia.png")) {
        grid->setPosition(398.0f, 227.0f);
        addChild(grid, 1);
    }

    LevelMenuKit::addWheelAndMissionButtons(this, ENGINE_MENU_SELECTOR(UILittleLevelLayer::onZuanPanPressed),
                                            ENGINE_MENU_SELECTOR(UILittleLevelLayer::onTaskPressed));
    // The buttons must exist before updateView() below, which looks them up by tag to reach their
    // sweeps.
    for (int level = 0; level < kLevelCount; ++level) addLevelButton(level);
    LevelMenuKit::addRateAndShopButtons(this, ENGINE_MENU_SELECTOR(UILittleLevelLayer::huodongPressed),
                                        ENGINE_MENU_SELECTOR(UILittleLevelLayer::onStorePressed));

    // Entering the screen replaces the level selected earlier, so Continue works without a tap. It
    // has to be set before updateView(), which compares each level with it.
    state->m_nCurLittleLevel = state->getNearestSmallLevelID(state->m_nCurDifficult, state->m_nCurBigLevel);
    updateView();
    scheduleUpdate();
    FreeLiao::openIfSwitched(this, FreeLiao::kKindCoins, 100, 0, FreeLiao::kDepth);
    return true;
}

// Reads difficulty and chapter from the shared state, so both must be set before the screen is
// created. Layers inside an open button by depth: glow 0, sweep 1, numbers and separator 3, frame
// 10, grade 15.
void UILittleLevelLayer::addLevelButton(int level) {
    UISetLayerb* state = UISetLayerb::shared();
    const int difficulty = state->m_nCurDifficult;
    const int chapter = state->m_nCurBigLevel;
    const bool open = state->isLittleLevelUnClock(difficulty, chapter, level);
    // Columns are 115 apart and the second row starts at level 4: level 3 lands at (571, 285),
    // level 5 at (341, 165).
    const engine::Vec2 at{226.0f + 115.0f * static_cast<float>(level % 4), level < 4 ? 285.0f : 165.0f};
    SpriteButton* button = SpriteButton::createWithFrameName(open ? "an_guanqia04.png" : "an_guanqia02.png");
    if (!button) return;
    button->setZoomInOnHighlight(true);
    button->setPosition(at);
    button->setPressedUpHandler(this, ENGINE_MENU_SELECTOR(UILittleLevelLayer::onSmallLevelItemPressed));
    // The third argument is the tag. It has to be the plain level from 0, since the tap handler
    // and getLevelButton() both use it as such.
    addChild(button, kLevelButtonDepth, level);
    // A locked button keeps its press handler but gets no numbers, grade or sweep; the handler
    // checks the lock again before it acts on a tap.
    if (!open) return;

    const engine::Size size = button->getContentSize();
    if (engine::Sprite* glow = LevelMenuKit::frameSprite(kTag, "an_guanqia04.png")) {
        place(button, glow, engine::Vec2{0.0f, 0.0f}, engine::Vec2{0.0f, -6.0f}, 0);
        // One fade out and one fade in of 3 seconds each give a pulse of 6 seconds over the
        // button's own picture.
        glow->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeOut::create(kGlowSeconds), engine::FadeIn::create(kGlowSeconds))));
    }
    if (engine::Sprite* frame = LevelMenuKit::frameSprite(kTag, "an_guanqia.png"))
        place(button, frame, engine::Vec2{0.0f, 0.0f}, engine::Vec2{0.0f, 0.0f}, 10);
    // Both numbers are stored from 0 and shown from 1: chapter 2, level 4 reads as 3 and 5.
    addNumber(button, chapter + 1, engine::Vec2{21.0f, 76.0f});
    addNumber(button, level + 1, engine::Vec2{58.0f, 76.0f});
    if (engine::Sprite* separator = LevelMenuKit::frameSprite(kTag, "shuzi_22x28_bai02.png"))
        place(button, separator, engine::Vec2{0.0f, 1.0f}, engine::Vec2{44.0f, 65.0f}, 3);

    const int hits = state->getHeroHurtNumOfLittleLevel(difficulty, chapter, level);
    // A negative count means there is no result to grade. Zero hits is a real result and does get
    // a grade.
    if (hits >= 0) {
        if (engine::Sprite* grade = LevelMenuKit::frameSprite(kTag, "pingjia_E.png")) {
            UISetLayerb::setWinSpriteFromHeroHurt(grade, hits);
            grade->setPosition(52.0f, 25.0f);
            button->addChild(grade, 15);
        }
    }

    if (engine::Sprite* sweep = LevelMenuKit::frameSprite(kTag, "an_guanqia_00.png")) {
        // The bar starts at x 12 and is 23 narrower than the button, which leaves 11 on the right:
        // on a button 100 wide it covers 12 to 89.
        sweep->setContentSize(engine::Size{size.width - 23.0f, 10.0f});
        // Destination colour times source plus destination: the bar brightens what is already
        // drawn beneath it, and its black parts change nothing.
        sweep->setBlendFunc(engine::BlendFunc{engine::blend::kDstColor, engine::blend::kOne});
        sweep->setTag(kSweepTag);
        place(button, sweep, engine::Vec2{0.0f, 0.0f}, kSweepTop, 1);
        sweep->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveTo::create(kSweepSeconds, kSweepBottom),
                                     engine::MoveTo::create(kSweepReturnSeconds, kSweepTop))));
    }
}

// Returns null for a level outside 0 to 7 and for a button that could not be created, so callers
// must check.
SpriteButton* UILittleLevelLayer::getLevelButton(int level) const {
    if (level < 0 || level >= kLevelCount) return nullptr;
    // Only the level buttons carry these tags among the screen's own buttons.
    for (engine::Node* child : getChildren()) {
        if (child->getTag() != level) continue;
        // A child that shares the tag but is not a SpriteButton is passed over and the search goes
        // on.
        if (auto* button = dynamic_cast<SpriteButton*>(child)) return button;
    }
    return nullptr;
}

void UILittleLevelLayer::updateView() {
    UISetLayerb* state = UISetLayerb::shared();
    for (int level = 0; level < kLevelCount; ++level) {
        // Locked levels were built without a sweep, so there is nothing to switch. The others are
        // set either way, which also turns off the sweep of the level selected before.
        if (!state->isLittleLevelUnClock(state->m_nCurDifficult, state->m_nCurBigLevel, level)) continue;
        SpriteButton* button = getLevelButton(level);
        engine::Node* sweep = button ? button->getChildByTag(kSweepTag) : nullptr;
        if (sweep) sweep->setVisible(level == state->m_nCurLittleLevel);
    }
}

void UILittleLevelLayer::update(float dt) {
    PlayfabHelper::getInstance()->CheckRemoteDataChanges();
    // Takes the frame time, so the offer timer also runs down while this screen is being updated.
    UISetLayerb::shared()->countDownOfferTimer(dt);
}

void UILittleLevelLayer::onSmallLevelItemPressed(engine::Ref* sender) {
    LevelMenuKit::click();
    UISetLayerb* state = UISetLayerb::shared();
    const auto* button = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node gives -1, which fails the range check below and leaves the
    // selection alone.
    const int level = button ? button->getTag() : -1;
    if (level >= 0 && level < kLevelCount &&
        state->isLittleLevelUnClock(state->m_nCurDifficult, state->m_nCurBigLevel, level)) {
        // The level is stored before the screen change is requested. The layer is still used
        // afterwards by updateView(), so the change must not destroy it on the spot.
        state->m_nCurLittleLevel = level;
        state->replaceToUIStore();
        LevelMenuKit::contentSelect("Continue");
    }
    updateView();
}

// Goes on with the current level as init() or the last accepted tap left it.
void UILittleLevelLayer::onContinuePressed(engine::Ref*) {
    LevelMenuKit::click();
    UISetLayerb::shared()->replaceToUIStore();
    LevelMenuKit::contentSelect("Continue");
}

void UILittleLevelLayer::onReturnPressed(engine::Ref*) {
    LevelMenuKit::click();
    UISetLayerb::shared()->replaceToBigLevelUI();
    LevelMenuKit::contentSelect("Back");
}

void UILittleLevelLayer::onZuanPanPressed(engine::Ref*) {
    LevelMenuKit::openWheel(this);
}

void UILittleLevelLayer::onTaskPressed(engine::Ref*) {
    LevelMenuKit::openMissions(this);
}

void UILittleLevelLayer::huodongPressed(engine::Ref*) {
    LevelMenuKit::rate();
}

void UILittleLevelLayer::onStorePressed(engine::Ref*) {
    LevelMenuKit::openShop(this);
}

void UILittleLevelLayer::OnCurrentProgressOutdated() {
    OutdatedProgressAlert::show(this);
}
