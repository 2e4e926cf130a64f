/*
 * Draws the upgrade rows of the gun selected in SelectGunScrollView and carries out a press on any
 * of them. init builds the nodes once; updateFourLinePointUI then only changes their frames,
 * texts, tints and visibility from the shared state. A press goes through its handler to
 * upgradeRow, which changes the state and redraws all rows. Nothing here watches the selection, so
 * code that changes it must ask for a redraw. The position tables, handlers, log names,
 * kRowAttributes and node arrays share one row index and must be reordered together.
 */
#include "shop/GunUpdateLayer.h"

#include <algorithm>

#include "app/MusicHelper.h"
#include "battle/HelpShieldLayer.h"
#include "engine/core/Array.h"
#include "engine/draw/LabelBMFont.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "menus/LevelMenuKit.h"
#include "shop/SelectGunScrollView.h"
#include "shop/ShopKit.h"
#include "shop/TablePrice.h"
#include "shop/UIStoreLayer.h"
#include "state/GameTask.h"
#include "state/UISetLayerb.h"
#include "ui/GeneralDialog.h"
#include "ui/SpriteButton.h"
#include "ui/UILoadingi.h"

namespace {

constexpr const char* kTag = "GunUpdateLayer";
constexpr const char* kClick = "raw/anjian.mp3";
constexpr const char* kLevelUp = "raw/levelup.mp3";
constexpr const char* kUpgradeFrame = "an_shengji.png";
constexpr const char* kMaxFrame = "an_manji.png";
constexpr const char* kPipFull = "shuzhi_jineng.png";
constexpr const char* kPipEmpty = "shuzhi_jineng02.png";
constexpr int kDepth = 3;
constexpr int kGemShortfall = 11;
// Used both as the tag of the help shield on the store layer and as the number of the teaching
// step to complete.
constexpr int kStepAttack = 104;
// These three pick which figure of an attribute the state returns: the number of grades, the price
// or the value shown.
constexpr int kGradeNumKind = 0;
constexpr int kPriceKind = 1;
constexpr int kValueKind = 2;
constexpr engine::Color3B kWhite{255, 255, 255};

// The panel hangs down from the layer's origin, so every y is negative and lower rows are more
// negative.
const engine::Vec2 kButtonPos[GunUpdateLayer::kRows] = {{454, -67}, {454, -132}, {454, -192}, {454, -252}};
const engine::Vec2 kGemIconPos[GunUpdateLayer::kRows] = {{390, -87}, {390, -148}, {390, -205}, {390, -264}};
const float kPipY[GunUpdateLayer::kRows] = {-88, -146, -204, -262};
constexpr float kPipX0 = 173.0f;
// Pip i stands at 173 + 29 * i, which puts the seventh (i = 6) at 347.
constexpr float kPipStep = 29.0f;
const engine::Vec2 kValuePos[GunUpdateLayer::kRows] = {{112, -72}, {112, -130}, {112, -188}, {112, -246}};
const engine::Vec2 kPricePos[GunUpdateLayer::kRows] = {{412, -80}, {412, -140}, {412, -200}, {412, -260}};
constexpr const char* kLogNames[GunUpdateLayer::kRows] = {"UpdateGunAttrib_1", "UpdateGunAttrib_2",
                                                          "UpdateGunAttrib_3", "UpdateGunAttrib_4"};
// Entry n must be the handler that calls upgradeRow(n), since init gives it to the button in row
// n.
const engine::SelMenuHandler kHandlers[GunUpdateLayer::kRows] = {
    ENGINE_MENU_SELECTOR(GunUpdateLayer::onHurtUpdatePressed),
    ENGINE_MENU_SELECTOR(GunUpdateLayer::onShootSpeedUpdatePressed),
    ENGINE_MENU_SELECTOR(GunUpdateLayer::onGunCapacityPressed),
    ENGINE_MENU_SELECTOR(GunUpdateLayer::onLoadSpeedPressed),
};

const engine::Vec2 kCentre{0.5f, 0.5f};

engine::Sprite* addSprite(engine::Node* parent, const char* frame, const engine::Vec2& at, int depth) {
    return ShopKit::placed(parent, kTag, frame, kCentre, at, depth);
}

// The highest grade the attribute can reach; a grade equal to it counts as full.
int gradeMaximum(int gun, int attribute) {
    return shopprice::whole(UISetLayerb::shared()->getValueOfGunAttribute(gun, attribute, kGradeNumKind));
}

}  // namespace

GunUpdateLayer::~GunUpdateLayer() {
    // Only the pip arrays are released, because they were retained here; the sprites, labels and
    // buttons are children of the layer.
    for (engine::Array*& pips : m_aPips) engine::safeRelease(pips);
}

int32_t GunUpdateLayer::priceOf(int gun, int attribute) {
    return shopprice::whole(UISetLayerb::shared()->getValueOfGunAttribute(gun, attribute, kPriceKind));
}

bool GunUpdateLayer::init() {
    if (!engine::Layer::init()) return false;
    ShopKit::placed(this, kTag, "bgkuang_zhuangbei.png", engine::Vec2{0.0f, 1.0f}, engine::Vec2{0.0f, 0.0f},
                    -1);
    for (int row = 0; row < kRows; ++row) {
        SpriteButton* button =
            LevelMenuKit::addButton(this, kUpgradeFrame, kButtonPos[row], kDepth, this, kHandlers[row]);
        if (button) button->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
        m_aButtons[static_cast<size_t>(row)] = button;
        m_aGemIcons[static_cast<size_t>(row)] =
            addSprite(this, "icon_zhuanshi.png", kGemIconPos[row], kDepth);
    }
    // The first row's button is also kept under its own accessor; both pointers name the same
    // node.
    setm_pBtnHurtUpdate(m_aButtons[0]);
    m_pGunName = addSprite(this, "zi_sou01.png", engine::Vec2{309.0f, -32.0f}, kDepth);
    // Builds the pips, values and prices that the redraw on the next line fills in.
    initFourLinePointUI();
    updateFourLinePointUI();
    return true;
}

void GunUpdateLayer::initFourLinePointUI() {
    for (int row = 0; row < kRows; ++row) {
        const auto r = static_cast<size_t>(row);
        engine::Array* pips = engine::Array::createWithCapacity(kPipsPerRow);
        // The array is no node and has no parent to keep it alive, so the layer retains it until
        // the destructor.
        engine::assignRetained(m_aPips[r], pips);
        for (int i = 0; i < kPipsPerRow && pips; ++i) {
            const engine::Vec2 at{kPipX0 + kPipStep * static_cast<float>(i), kPipY[row]};
            if (engine::Sprite* pip = addSprite(this, kPipEmpty, at, kDepth)) pips->addObject(pip);
        }
        engine::LabelBMFont* value = engine::LabelBMFont::create("0", "fonts/wuqiUpdate.fnt");
        if (value) {
            value->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
            value->setPosition(kValuePos[row]);
            addChild(value, kDepth);
        }
        m_aValues[r] = value;
        UILoadingi* price = UILoadingi::create("09", "pic/shuzi_14x20.png", 14, 20, '0');
        if (price) {
            // Only the bottom row's counter is placed by its top-left corner; the others keep the
            // anchor they were created with.
            if (row == kRows - 1) price->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
            price->setPosition(kPricePos[row]);
            addChild(price, kDepth);
        }
        m_aPrices[r] = price;
    }
}

void GunUpdateLayer::updateGunNameSprite() {
    const std::string name = GeneralDialog::gunNameFrame(SelectGunScrollView::m_nCurSelectItemGunType);
    // A gun without a name frame leaves the previous picture in place.
    if (m_pGunName && !name.empty()) m_pGunName->setSpriteFrame(name);
}

SpriteButton* GunUpdateLayer::getButton(int row) const {
    return inRow(row) ? m_aButtons[static_cast<size_t>(row)] : nullptr;
}

// Only the row is checked. The index goes to the array as it is, so callers keep it from 0 to
// kPipsPerRow - 1.
engine::Sprite* GunUpdateLayer::getPip(int row, int index) const {
    if (!inRow(row) || !m_aPips[static_cast<size_t>(row)]) return nullptr;
    return static_cast<engine::Sprite*>(
        m_aPips[static_cast<size_t>(row)]->objectAtIndex(static_cast<size_t>(index)));
}

void GunUpdateLayer::updateFourLinePointUI() {
    const UISetLayerb* state = UISetLayerb::shared();
    const int gun = SelectGunScrollView::m_nCurSelectItemGunType;
    updateGunNameSprite();
    // All pips are hidden first because the previous gun may have had more grades: going from 7
    // grades to 5 must leave the last two hidden.
    for (engine::Array* pips : m_aPips)
        if (pips)
            for (engine::Ref* pip : *pips) static_cast<engine::Sprite*>(pip)->setVisible(false);

    for (int row = 0; row < kRows; ++row) {
        const auto r = static_cast<size_t>(row);
        const int attribute = kRowAttributes[r];
        const int grade = state->getGradeOfGunAttribute(gun, attribute);
        const int top = gradeMaximum(gun, attribute);
        // Capped at the seven pips that exist. Grade 3 of 5 shows three full pips and two empty
        // ones, and the remaining two stay hidden.
        for (int i = 0; i < std::min(top, kPipsPerRow); ++i) {
            if (engine::Sprite* pip = getPip(row, i)) {
                pip->setVisible(true);
                pip->setSpriteFrame(i < grade ? kPipFull : kPipEmpty);
            }
        }
        SpriteButton* button = m_aButtons[r];
        const bool atTop = grade >= top;
        if (button) {
            button->setEnable(!atTop);
            // Undoes the grey tint that an unowned gun may have left on the button at an earlier
            // redraw.
            button->setColor(kWhite);
            ShopKit::showOnButton(button, kTag, atTop ? kMaxFrame : kUpgradeFrame);
        }
        if (m_aGemIcons[r]) m_aGemIcons[r]->setVisible(!atTop);
        if (m_aValues[r])
            m_aValues[r]->setString(state->getValueOfGunAttributeCString(gun, attribute, kValueKind));
        if (UILoadingi* price = m_aPrices[r]) {
            const int32_t gems = priceOf(gun, attribute);
            price->setValue(gems, true);
            // A price of 0 hides the counter instead of showing a zero.
            price->setVisible(gems != 0);
        }
    }
    // Has to follow the row loop, which enables every button below its top grade; for a gun not
    // yet bought this pass overrides that and greys all four, while grades and prices stay
    // readable.
    if (!state->isGunHasBuy(gun)) {
        for (SpriteButton* button : m_aButtons) {
            if (!button) continue;
            button->setEnable(false);
            button->setColor(kGreyTint);
        }
    }
}

// Expects a row from 0 to 3, as the four handlers pass; it is not checked here. The store layer
// may be null, in which case the upgrade still happens without its animation and messages.
void GunUpdateLayer::upgradeRow(int row) {
    UISetLayerb* state = UISetLayerb::shared();
    UIStoreLayer* store = state->getm_pUIStoreLayer();
    const int gun = SelectGunScrollView::m_nCurSelectItemGunType;
    const int attribute = kRowAttributes[static_cast<size_t>(row)];
    // Read before the upgrade, because afterwards the state may already give the price of the
    // following grade.
    const int32_t price = priceOf(gun, attribute);
    // Having exactly the price is enough: 30 gems buy an upgrade costing 30 and leave 0.
    if (state->getGradeOfGunAttribute(gun, attribute) < gradeMaximum(gun, attribute) &&
        state->getGemsValue() >= price) {
        state->updateGunAttributeOnce(gun, attribute);
        state->alterGemsNum(-static_cast<int64_t>(price));
        // The %f conversion takes a double, hence the cast of the whole-number price.
        engine::logf(engine::LogLevel::Info, kTag, "JNI-sendMobUse-ch=%s,number=%d,price=%f", kLogNames[row],
                     1, static_cast<double>(price));
        if (store) store->createUpdateAnimation();
        GameTask::shared()->updateData(TaskEvent_GunUpgrade);
        MusicHelper::shared()->playEffect(kLevelUp);
    } else {
        MusicHelper::shared()->playEffect(kClick);
        if (store) store->showCoinsZuanShiXunZhangNotEnough(kGemShortfall);
    }
    // Done after either outcome, so the currency display and the rows always match the state once
    // the press is over.
    if (store) store->updateCurrencyValue();
    updateFourLinePointUI();

    if (row == 0 && !state->m_bStoreTeachingDone) {
        // The lesson's step ends with the press, whatever the upgrade did.
        if (store)
            if (auto* shield = dynamic_cast<HelpShieldLayer*>(store->getChildByTag(kStepAttack))) {
                shield->removeAllDelegate();
                shield->removeDarkness();
            }
        // Marks the step complete even when there is no store or no shield to remove. The flag
        // tested above keeps this from running once teaching is done.
        state->doCompleteTeachingType(kStepAttack);
    }
}

// A selector passes only the sender, so each row has its own handler to supply its number.
void GunUpdateLayer::onHurtUpdatePressed(engine::Ref*) {
    upgradeRow(0);
}
void GunUpdateLayer::onShootSpeedUpdatePressed(engine::Ref*) {
    upgradeRow(1);
}
void GunUpdateLayer::onGunCapacityPressed(engine::Ref*) {
    upgradeRow(2);
}
void GunUpdateLayer::onLoadSpeedPressed(engine::Ref*) {
    upgradeRow(3);
}
