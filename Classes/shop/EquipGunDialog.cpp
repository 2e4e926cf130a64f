/*
 * Runs the strip of gun cells from which a loadout slot is filled or emptied. EquipGunDialog is
 * the frame, and its child scroll view holds the cells and handles the touches: outside the band a
 * touch closes the strip, inside it a drag scrolls, and its release counts as a tap or a fling. A
 * tap reports the chosen gun to the WuQiLayer, found as the dialog's parent, so the dialog must be
 * a direct child of that layer. Every way out goes through runQuitAction, which slides the dialog
 * off and then removes it.
 */
#include "shop/EquipGunDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Actions.h"
#include "engine/core/Array.h"
#include "engine/core/Touch.h"
#include "engine/draw/Sprite.h"
#include "menus/LevelMenuKit.h"
#include "shop/ShopKit.h"
#include "shop/WuQiLayer.h"
#include "state/UISetLayerb.h"
#include "ui/FlingTime.h"

namespace {

constexpr const char* kTag = "EquipGunDialog";
constexpr const char* kCellFrame = "aocao_zhuangbei.png";
// The band of the screen the strip takes touches in.
const engine::Rect kTouchBand{0.0f, 108.0f, 800.0f, 112.0f};
constexpr float kStripY = -207.0f;
constexpr float kQuitX = -960.0f;
constexpr float kQuitSeconds = 0.13f;
// Right edge of the last cell the strip may scroll to, and the cells that fit without scrolling.
constexpr double kVisibleWidth = 744.0;
constexpr int kCellsWithoutScroll = 6;

engine::Sprite* placed(engine::Node* parent, const char* frame, const engine::Vec2& anchor,
                       const engine::Vec2& at, int depth) {
    return ShopKit::placed(parent, kTag, frame, anchor, at, depth);
}

}  // namespace

int32_t EquipGunDialogScrollView::m_nCurSelectItem = 0;

// ---------------------------------------------------------------------------------- the dialog

bool EquipGunDialog::init() {
    if (!DiTranslation::init()) return false;
    // Three depths make a window: backdrop at -1, the scrolling strip at 0, the front frame at 1,
    // so the cells pass beneath the frame.
    placed(this, "bgkuang_beibao02.png", {0.0f, 0.0f}, {56.0f, 20.0f}, -1);
    m_pScrollView = EquipGunDialogScrollView::create();
    if (!m_pScrollView) return false;
    addChild(m_pScrollView, 0);
    placed(this, "bgkuang_beibao.png", {0.0f, 0.0f}, {0.0f, 0.0f}, 1);
    addDelegate(m_pScrollView, nullptr);
    return true;
}

void EquipGunDialog::clearSelf() {
    removeFromParentAndCleanup(true);
}

// ----------------------------------------------------------------------------- the scroll view

EquipGunDialogScrollView::~EquipGunDialogScrollView() {
    engine::safeRelease(m_pCells);
}

bool EquipGunDialogScrollView::init() {
    if (!engine::Layer::init()) return false;
    setContentSize(engine::Size{EquipGunDialog::kWidth, EquipGunDialog::kHeight});
    m_pCells = engine::Array::create();
    if (!m_pCells) return false;
    // Array::create returns an autoreleased object, so without this retain the array would be gone
    // after the pool drains. The destructor releases it.
    m_pCells->retain();

    const auto addCell = [this](int index, int gun) {
        m_mCells[index] = gun;
        // Cells are 94 apart: index 3 is centred at x = 119 + 3 * 94 = 401.
        engine::Sprite* cell = placed(this, kCellFrame, {0.5f, 0.5f},
                                      {kFirstCellX + kCellPitch * static_cast<float>(index), kCellY}, 0);
        if (!cell) return static_cast<engine::Sprite*>(nullptr);
        m_pCells->addObject(cell);
        return cell;
    };
    if (engine::Sprite* unload = addCell(0, UISetLayerb::kNoGun)) {
        const engine::Size size = unload->getContentSize();
        placed(unload, "zi_xiezai (2).png", {0.5f, 0.5f}, {size.width / 2.0f, size.height / 2.0f}, 1);
    }
    // Bought guns start at 1 because cell 0 is the unload cell.
    int index = 1;
    for (const int32_t gun : UISetLayerb::shared()->m_vBoughtGuns) {
        if (engine::Sprite* cell = addCell(index, gun)) {
            const engine::Size size = cell->getContentSize();
            if (engine::Sprite* picture =
                    placed(cell, kCellFrame, {0.5f, 0.5f}, {size.width / 2.0f, size.height / 2.0f}, 1))
                chartletSprite(picture, gun);
        }
        ++index;
    }
    return true;
}

int EquipGunDialogScrollView::gunOfCell(int index) const {
    const auto it = m_mCells.find(index);
    return it == m_mCells.end() ? 0 : it->second;
}

engine::Sprite* EquipGunDialogScrollView::getCell(int index) const {
    if (!m_pCells || index < 0) return nullptr;
    return static_cast<engine::Sprite*>(m_pCells->objectAtIndex(static_cast<size_t>(index)));
}

void EquipGunDialogScrollView::chartletSprite(engine::Sprite* sprite, int gun) {
    if (!sprite || gun == UISetLayerb::kNoGun) return;
    const char* picture = WuQiLayer::gunPicture(gun);
    // An empty name means the gun has no picture. The pointer itself is read without a check, so
    // gunPicture must not return null.
    if (!*picture) return;
    if (engine::SpriteFrame* frame = ShopKit::frame(kTag, picture)) sprite->setDisplayFrame(frame);
}

bool EquipGunDialogScrollView::isTouchInsideNode(const engine::Node* node, const engine::Touch* touch) const {
    if (!node || !touch) return false;
    const engine::Node* parent = node->getParent();
    // boundingBox is given in the parent's space, so the touch is converted to that space first.
    // This keeps the test correct while the strip is scrolled.
    const engine::Vec2 at = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return node->boundingBox().containsPoint(at);
}

WuQiLayer* EquipGunDialogScrollView::weapons() const {
    const engine::Node* dialog = getParent();
    return dialog ? dynamic_cast<WuQiLayer*>(dialog->getParent()) : nullptr;
}

bool EquipGunDialogScrollView::onTouchBegan(engine::Touch* touch) {
    m_tStartPoint = touch->getLocation();
    if (!kTouchBand.containsPoint(m_tStartPoint)) {
        runQuitAction();
        // Returning false gives up the touch, so no move or end follows for it and the start
        // values below are not needed.
        return false;
    }
    m_tLastPoint = m_tStartPoint;
    m_tBeginTime = engine::Clock::timeOfDay();
    return true;
}

void EquipGunDialogScrollView::onTouchMoved(engine::Touch* touch) {
    const engine::Vec2 at = touch->getLocation();
    // Follows the finger without any limit, even past the ends. The limits are applied on release,
    // by flingTarget.
    setPositionX(getPositionX() + (at.x - m_tLastPoint.x));
    m_tLastPoint = at;
}

void EquipGunDialogScrollView::onTouchEnded(engine::Touch* touch) {
    m_tEndTime = engine::Clock::timeOfDay();
    m_tEndPoint = touch->getLocation();
    const engine::Vec2 moved = m_tEndPoint - m_tStartPoint;
    // Squares are compared to avoid a root. A move of (3, 3) gives 18 and is a tap; (3, 4) gives
    // exactly 25 and is already a drag.
    if (moved.x * moved.x + moved.y * moved.y < kTapSquaredDistance) {
        int index = 0;
        for (engine::Ref* object : *m_pCells) {
            // This position in m_pCells is later used as a key into m_mCells, so both must list
            // the cells in the same order.
            if (isTouchInsideNode(static_cast<engine::Node*>(object), touch)) m_nCurSelectItem = index;
            ++index;
        }
        WuQiLayer* tab = weapons();
        // For the unload cell the slot is emptied first; equipGun is then still called below, with
        // kNoGun.
        if (tab && m_nCurSelectItem == 0) tab->unLoadPressedGun();
        LevelMenuKit::click();
        if (tab) tab->equipGun(gunOfCell(m_nCurSelectItem));
        runQuitAction();
        return;
    }
    const double ms = FlingTime::milliseconds(m_tBeginTime, m_tEndTime);
    // Average speed over the whole drag, signed, in px per second. 120 px in 200 ms gives 600, so
    // h = 1: a distance of 300 px, with the time cut to 0.5 s.
    const double velocity = static_cast<double>(m_tEndPoint.x - m_tStartPoint.x) / ms * 1000.0;
    const double h = std::abs(velocity) / kFlingSpeedUnit;
    const float seconds = static_cast<float>(std::min(h, kFlingMaxSeconds));
    const float target = flingTarget(getPositionX(), velocity);
    // Runs after slow drags too: the distance is then near zero, but the limits still pull an
    // overdragged strip back. EaseBackOut overshoots the target a little before settling.
    runAction(
        engine::EaseBackOut::create(engine::MoveTo::create(seconds, engine::Vec2{target, getPositionY()})));
}

float EquipGunDialogScrollView::flingTarget(float x, double velocity) const {
    const double h = std::abs(velocity) / kFlingSpeedUnit;
    const double distance = std::min(kFlingDistanceUnit * h * h, kFlingMaxDistance);
    double target = static_cast<double>(x) + (velocity < 0.0 ? -distance : distance);
    const int cells = getCellCount();
    // The leftmost x. With 8 cells it is -(9 * 94 - 744) = -102. With 6 it is +86, so any target
    // below that becomes 0 in the next step, and any above it is cut to 0 after that: a short
    // strip never stays scrolled.
    const double minimum = -((cells + 1) * static_cast<double>(kCellPitch) - kVisibleWidth);
    if (target < minimum) target = cells > kCellsWithoutScroll ? minimum : 0.0;
    if (target > 0.0) target = 0.0;
    return static_cast<float>(target);
}

// A cancelled touch neither chooses a cell nor flings; the strip stays where the last move left
// it.
void EquipGunDialogScrollView::onTouchCancelled(engine::Touch*) {}

void EquipGunDialogScrollView::runQuitAction() {
    engine::Node* dialog = getParent();
    if (!dialog) return;
    // Stops a slide still in progress, so two moves do not compete for the dialog's position. A
    // repeated quit replaces the earlier one, and its callback runs once.
    dialog->stopAllActions();
    dialog->runAction(
        engine::Sequence::create(engine::MoveTo::create(kQuitSeconds, engine::Vec2{kQuitX, kStripY}),
                                 engine::CallFunc::create([this] { actionDoneCallBack(); })));
}

void EquipGunDialogScrollView::actionDoneCallBack() {
    // The arrow must be hidden before clearSelf: weapons() reaches the tab through the dialog's
    // parent, and that link ends with the removal.
    if (WuQiLayer* tab = weapons())
        if (engine::Sprite* arrow = tab->getm_pEqupGunSelect()) arrow->setVisible(false);
    if (auto* dialog = dynamic_cast<EquipGunDialog*>(getParent())) dialog->clearSelf();
}
