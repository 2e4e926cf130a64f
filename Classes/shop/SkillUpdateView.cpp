/*
 * Shows nine skills in a grid with the details and price of the selected one, and sells upgrades
 * for coins and gems. Grades and balances are kept in the shared UISetLayerb; the view itself
 * remembers only which skill is selected. A press on a skill changes that selection and calls
 * updateSkillBtn, which redraws the screen from the shared state. An upgrade pays, raises the
 * grade, redraws and saves. The grid's nodes are found again by tag, a base value plus the skill's
 * index, so init must build them before the first redraw.
 */
#include "shop/SkillUpdateView.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "app/MusicHelper.h"
#include "battle/HelpShieldLayer.h"
#include "engine/core/Actions.h"
#include "engine/draw/LabelBMFont.h"
#include "engine/draw/Sprite.h"
#include "menus/LevelMenuKit.h"
#include "shop/ShopKit.h"
#include "shop/TablePrice.h"
#include "shop/UIStoreLayer.h"
#include "state/GameRecord.h"
#include "state/GameTask.h"
#include "state/UISetLayerb.h"
#include "ui/SpriteButton.h"
#include "ui/UILoadingi.h"

namespace {

constexpr const char* kTag = "SkillUpdateView";
constexpr const char* kClick = "raw/anjian.mp3";
constexpr const char* kLevelUp = "raw/levelup.mp3";
constexpr int kCoinShortfall = 10;
constexpr int kGemShortfall = 11;
constexpr int kStepSkillUpgrade = 107;
// Kinds of entry that getSkillUpdateInfo is asked for: the two prices, the effect's value and the
// number of grades.
constexpr int kCoinKind = 0;
constexpr int kGemKind = 1;
constexpr int kValueKind = 2;
constexpr int kGradeNumKind = 3;
constexpr float kRingHalfTurnSeconds = 5.0f;
const engine::Vec2 kTopLeft{0.0f, 1.0f};
constexpr engine::Color3B kWhite{255, 255, 255};

struct SkillLook {
    const char* icon;
    const char* name;
};
// Indexed by skill. The grid cell, press handler and numbered title and info frames use the same
// index, so reordering the rows alone would mix up skills.
constexpr SkillLook kLooks[SkillUpdateView::kSkillCount] = {
    {"icon_hz02.png", "zi_jn_qphz03.png"}, {"icon_hz01.png", "zi_jn_bdd03.png"},
    {"icon_sj02.png", "zi_jn_zczt03.png"}, {"icon_zd03.png", "zi_jn_zdsm03.png"},
    {"icon_sj01.png", "zi_jn_sbgj03.png"}, {"icon_hz03.png", "zi_jn_yhjz03.png"},
    {"icon_zd01.png", "zi_jn_sdwl03.png"}, {"icon_zd02.png", "zi_jn_kssj03.png"},
    {"icon_sj03.png", "zi_jn_dnhj03.png"},
};

// Returns null for a missing frame. The tag -1 is used for sprites that are not looked up by tag
// later.
engine::Sprite* addSprite(engine::Node* parent, const char* frame, const engine::Vec2& at, int depth, int tag,
                          bool topLeft) {
    engine::Sprite* sprite =
        ShopKit::placed(parent, kTag, frame, topLeft ? kTopLeft : engine::Vec2{0.5f, 0.5f}, at, depth);
    if (sprite) sprite->setTag(tag);
    return sprite;
}

engine::LabelBMFont* addLabel(engine::Node* parent, const char* font, const char* text,
                              const engine::Vec2& at) {
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, font);
    if (!label) return nullptr;
    label->setAnchorPoint(kTopLeft);
    label->setPosition(at);
    parent->addChild(label, 4);
    return label;
}

UILoadingi* addCounter(engine::Node* parent, const char* atlas, int width, int height, const engine::Vec2& at,
                       int depth, int tag) {
    // "09" is only a starting text; updateSkillBtn sets the real number. The width and height are
    // those of one digit in the atlas, which begins at '0'.
    UILoadingi* counter = UILoadingi::create("09", atlas, width, height, '0');
    if (!counter) return nullptr;
    counter->setAnchorPoint(kTopLeft);
    counter->setPosition(at);
    parent->addChild(counter, depth, tag);
    return counter;
}

void showNode(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// The cast lets a missing child pass unnoticed, since getChildByTag results are handed in
// unchecked.
void showFrame(engine::Node* node, const std::string& frame) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setSpriteFrame(frame);
}

std::string numbered(const char* pattern, int i) {
    // snprintf cuts a longer result at 39 characters and always ends it, so the buffer cannot
    // overflow; the names used here are far shorter.
    char name[40];
    std::snprintf(name, sizeof name, pattern, i);
    return name;
}

}  // namespace

const char* SkillUpdateView::iconFrame(int skill) {
    // An index outside the table gives an empty name instead of a read past its end.
    return skill >= 0 && skill < kSkillCount ? kLooks[skill].icon : "";
}

const char* SkillUpdateView::nameFrame(int skill) {
    return skill >= 0 && skill < kSkillCount ? kLooks[skill].name : "";
}

// The price of the next upgrade stands under the current grade, so a skill at grade 3 pays the
// price of entry 3. The result changes as soon as the grade is raised.
int32_t SkillUpdateView::coinPriceOf(int skill) {
    const UISetLayerb* state = UISetLayerb::shared();
    return shopprice::whole(state->getSkillUpdateInfo(skill, kCoinKind, state->getGradeOfSkillUpdate(skill)));
}

int32_t SkillUpdateView::gemPriceOf(int skill) {
    const UISetLayerb* state = UISetLayerb::shared();
    return shopprice::whole(state->getSkillUpdateInfo(skill, kGemKind, state->getGradeOfSkillUpdate(skill)));
}

// Read from entry 0 whatever the current grade is. This is the limit that both the redraw and the
// purchase compare with.
int SkillUpdateView::maxGradeOf(int skill) const {
    return shopprice::whole(UISetLayerb::shared()->getSkillUpdateInfo(skill, kGradeNumKind, 0));
}

bool SkillUpdateView::init() {
    if (!engine::Layer::init()) return false;
    // Placed by its top-left corner, so its origin sits where the weapons tab's does.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(kTopLeft);
    setPosition(0.0f, 892.0f);

    addSprite(this, "bgkuang_jineng.png", engine::Vec2{12.0f, -10.0f}, 3, -1, true);
    addSprite(this, "bg_jineng.png", engine::Vec2{181.0f, -318.0f}, 3, -1, true);
    setm_pBtnUpdate(LevelMenuKit::addButton(this, "an_update.png", engine::Vec2{713.5f, -382.5f}, 5, this,
                                            ENGINE_MENU_SELECTOR(SkillUpdateView::onUpdatePressed)));
    LevelMenuKit::addButton(this, "an_return.png", engine::Vec2{85.0f, -382.5f}, 5, this,
                            ENGINE_MENU_SELECTOR(SkillUpdateView::onReturnPressed));

    // A handler receives only its sender, so each skill has its own, in skill order. A missing
    // entry would leave a button with a null handler.
    static const engine::SelMenuHandler kHandlers[kSkillCount] = {
        ENGINE_MENU_SELECTOR(SkillUpdateView::onSkillPressed_0),
        ENGINE_MENU_SELECTOR(SkillUpdateView::onSkillPressed_1),
        ENGINE_MENU_SELECTOR(SkillUpdateView::onSkillPressed_2),
        ENGINE_MENU_SELECTOR(SkillUpdateView::onSkillPressed_3),
        ENGINE_MENU_SELECTOR(SkillUpdateView::onSkillPressed_4),
        ENGINE_MENU_SELECTOR(SkillUpdateView::onSkillPressed_5),
        ENGINE_MENU_SELECTOR(SkillUpdateView::onSkillPressed_6),
        ENGINE_MENU_SELECTOR(SkillUpdateView::onSkillPressed_7),
        ENGINE_MENU_SELECTOR(SkillUpdateView::onSkillPressed_8),
    };
    for (int i = 0; i < kSkillCount; ++i) {
        // Three columns and three rows: skill 4 is in column 1, row 1, at x = 257 + 191 = 448 and
        // y = -69 - 87 = -156.
        const float x = 257.0f + 191.0f * static_cast<float>(i % 3);
        const float y = -69.0f - 87.0f * static_cast<float>(i / 3);
        addSprite(this, "icon_bg.png", engine::Vec2{x, y - 2.0f}, 5, kIconTag + i, false);
        addSprite(this, "suo_S.png", engine::Vec2{x, y - 2.0f}, 6, kLockTag + i, false);
        addSprite(this, "zi_LV.png", engine::Vec2{x + 33.0f, y + 17.0f}, 5, kLevelCaptionTag + i, true);
        addCounter(this, "pic/zi_LV_11x19.png", 11, 19, engine::Vec2{x + 61.0f, y + 17.0f}, 5,
                   kGradeCounterTag + i);
        // The level caption's frame stands in here; updateSkillBtn replaces it with the skill's
        // name.
        addSprite(this, "zi_LV.png", engine::Vec2{x + 30.0f, y}, 5, kNameTag + i, true);
        if (engine::Sprite* ring = addSprite(this, "an_jineng03.png", engine::Vec2{x - 0.5f, y - 1.5f}, 5,
                                             kRingTag + i, false)) {
            // Two half turns make one full turn in 10 seconds. Ending at 360 degrees matches the
            // starting angle, so the repeat shows no jump.
            ring->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::RotateTo::create(kRingHalfTurnSeconds, 180.0f),
                                         engine::RotateTo::create(kRingHalfTurnSeconds, 360.0f))));
        }
        addSprite(this, "an_jineng04.png", engine::Vec2{x + 6.0f, y + 24.2f}, 5, kFrameTag + i, true);
        if (SpriteButton* button = LevelMenuKit::addButton(
                this, "an_jineng.png", engine::Vec2{x + 47.0f, y - 2.0f}, 4, this, kHandlers[i]))
            button->setTag(kSkillButtonTag + i);
    }

    m_pTitle = addSprite(this, "skillTitle_0.png", engine::Vec2{215.0f, -343.0f}, 4, -1, true);
    m_pInfo = addSprite(this, "skillInfo_0.png", engine::Vec2{216.0f, -371.0f}, 4, -1, true);
    m_pCurrentCaption = addSprite(this, "zi_dq.png", engine::Vec2{218.0f, -393.0f}, 4, -1, true);
    // "23%" is a placeholder that the redraw at the end of init replaces.
    m_pCurrentValue = addLabel(this, "fonts/hiero_uistore_green.fnt", "23%", engine::Vec2{259.0f, -392.0f});
    m_pNextCaption = addSprite(this, "zi_xyj.png", engine::Vec2{386.0f, -402.5f}, 4, -1, false);
    m_pNextValue = addLabel(this, "fonts/hiero_uistore_red.fnt", "", engine::Vec2{420.0f, -392.0f});
    m_pCoinIcon = addSprite(this, "icon_jinbi_s.png", engine::Vec2{582.0f, -361.0f}, 4, -1, false);
    m_pCoinPrice = addCounter(this, "pic/zi_11x16.png", 11, 16, engine::Vec2{493.0f, -355.0f}, 4, -1);
    m_pGemIcon = addSprite(this, "icon_zhuanshi_s.png", engine::Vec2{580.0f, -397.0f}, 4, -1, false);
    m_pGemPrice = addCounter(this, "pic/zi_11x16_lan.png", 11, 16, engine::Vec2{493.0f, -388.0f}, 4, -1);
    // Must stay last: the redraw reaches the grid by tag and the detail nodes through the members
    // set above.
    updateSkillBtn();
    return true;
}

// Redraws the whole view and changes no game state, so it can be called after any change. It first
// resets all nine cells, then marks the selected one, so the previous selection needs no record.
void SkillUpdateView::updateSkillBtn() {
    const UISetLayerb* state = UISetLayerb::shared();
    showNode(m_pBtnUpdate, true);
    for (int i = 0; i < kSkillCount; ++i) {
        showFrame(getChildByTag(kIconTag + i), kLooks[i].icon);
        showNode(getChildByTag(kLockTag + i), false);
        showNode(getChildByTag(kLevelCaptionTag + i), true);
        if (auto* counter = dynamic_cast<UILoadingi*>(getChildByTag(kGradeCounterTag + i))) {
            counter->setVisible(true);
            counter->setValue(state->getGradeOfSkillUpdate(i), true);
        }
        showFrame(getChildByTag(kNameTag + i), kLooks[i].name);
        showNode(getChildByTag(kRingTag + i), false);
        showNode(getChildByTag(kFrameTag + i), false);
    }
    const int s = m_nSelected;
    // The ring and frame were hidden on all the cells in the loop, which leaves exactly one skill
    // marked.
    showNode(getChildByTag(kRingTag + s), true);
    showNode(getChildByTag(kFrameTag + s), true);
    showFrame(m_pTitle, numbered("skillTitle_%d.png", s));
    showFrame(m_pInfo, numbered("skillInfo_%d.png", s));

    const int grade = state->getGradeOfSkillUpdate(s);
    // Uses >= so that a stored grade above the limit also counts as full. At grade 5 of 5 the
    // caption changes to "zi_manji.png", the next value and prices disappear, and the button turns
    // grey and stops responding.
    const bool atTop = grade >= maxGradeOf(s);
    if (m_pCurrentValue)
        m_pCurrentValue->setString(state->getSkillUpdateInfoStrOfCURVALUE(s, kValueKind, grade));
    showFrame(m_pNextCaption, atTop ? "zi_manji.png" : "zi_xyj.png");
    for (engine::Node* detail : std::initializer_list<engine::Node*>{m_pNextValue, m_pCoinIcon, m_pCoinPrice,
                                                                     m_pGemIcon, m_pGemPrice})
        showNode(detail, !atTop);
    if (m_pBtnUpdate) {
        m_pBtnUpdate->setEnable(!atTop);
        m_pBtnUpdate->setColor(atTop ? kGreyTint : kWhite);
    }
    // Leaves before the lines below, which ask for grade + 1 and the next price; at the top grade
    // there is no next entry to show.
    if (atTop) return;
    if (m_pNextValue)
        m_pNextValue->setString(state->getSkillUpdateInfoStrOfCURVALUE(s, kValueKind, grade + 1));
    if (m_pCoinPrice) m_pCoinPrice->setValue(coinPriceOf(s), true);
    if (m_pGemPrice) m_pGemPrice->setValue(gemPriceOf(s), true);
}

// Performs no range check, as its callers pass the fixed numbers 0 to 8. Another caller must stay
// in that range, because the index builds tags and frame names.
void SkillUpdateView::select(int skill) {
    MusicHelper::shared()->playEffect(kClick);
    m_nSelected = skill;
    updateSkillBtn();
}

// The nine handlers differ only in the index they pass to select, which must match their place in
// kHandlers.
void SkillUpdateView::onSkillPressed_0(engine::Ref*) {
    select(0);
}
void SkillUpdateView::onSkillPressed_1(engine::Ref*) {
    select(1);
}
void SkillUpdateView::onSkillPressed_2(engine::Ref*) {
    select(2);
}
void SkillUpdateView::onSkillPressed_3(engine::Ref*) {
    select(3);
}
void SkillUpdateView::onSkillPressed_4(engine::Ref*) {
    select(4);
}
void SkillUpdateView::onSkillPressed_5(engine::Ref*) {
    select(5);
}
void SkillUpdateView::onSkillPressed_6(engine::Ref*) {
    select(6);
}
void SkillUpdateView::onSkillPressed_7(engine::Ref*) {
    select(7);
}
void SkillUpdateView::onSkillPressed_8(engine::Ref*) {
    select(8);
}

void SkillUpdateView::onUpdatePressed(engine::Ref*) {
    UISetLayerb* state = UISetLayerb::shared();
    UIStoreLayer* store = state->getm_pUIStoreLayer();
    const int s = m_nSelected;
    // The button takes no touch at the top grade; a call from elsewhere must not pass it either.
    if (state->getGradeOfSkillUpdate(s) >= maxGradeOf(s)) return;
    // Both prices are read before the grade goes up. Read afterwards, they would be those of the
    // following upgrade and the wrong amount would be taken.
    const int32_t coins = coinPriceOf(s);
    const int32_t gems = gemPriceOf(s);
    // Both currencies must suffice, and a balance equal to the price is enough. With prices of 300
    // coins and 2 gems, a player holding 300 and 1 gets no upgrade and loses nothing.
    if (state->getCoinsValue() >= coins && state->getGemsValue() >= gems) {
        // Reported inside this branch so that the task counts only upgrades that go through.
        GameTask::shared()->updateData(TaskEvent_SkillUpgrade);
        MusicHelper::shared()->playEffect(kLevelUp);
        // Widened to 64 bits before the sign change, as a 32-bit negation could overflow at the
        // lowest value.
        state->alterCoinsNum(-static_cast<int64_t>(coins), true);
        state->alterGemsNum(-static_cast<int64_t>(gems));
        state->updateGradeOfSkillUpdate(s);
        if (store) store->createUpdateAnimation();
        // Follows the grade change, so the counter, next value and prices shown belong to the new
        // grade, and the button greys out if that was the last one.
        updateSkillBtn();
        if (store) store->updateCurrencyValue();
        // Saves after the payment and the new grade, so neither is stored without the other.
        GameRecord::SaveGameProgress();
        if (!state->m_bStoreTeachingDone && !state->isThisTeachingComplete(kStepSkillUpgrade) && store) {
            // The tutorial's overlay carries its step number as tag. The cast skips a missing
            // child or a node of another type under that tag.
            if (auto* shield = dynamic_cast<HelpShieldLayer*>(store->getChildByTag(kStepSkillUpgrade))) {
                shield->removeAllDelegate();
                shield->removeDarkness();
            }
        }
        return;
    }
    MusicHelper::shared()->playEffect(kClick);
    if (!store) return;
    // Only one message appears: with both currencies short, it is the one for coins.
    if (state->getCoinsValue() < coins)
        store->showCoinsZuanShiXunZhangNotEnough(kCoinShortfall);
    else if (state->getGemsValue() < gems)
        store->showCoinsZuanShiXunZhangNotEnough(kGemShortfall);
}

// Leaves the store for the level screen. Upgrades were saved when they were bought, so nothing is
// stored here.
void SkillUpdateView::onReturnPressed(engine::Ref*) {
    UISetLayerb::shared()->replaceToLittleLevelUI();
    MusicHelper::shared()->playEffect(kClick);
}
