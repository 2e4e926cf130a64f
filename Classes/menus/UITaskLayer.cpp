/*
 * Lays out one row for each daily task and pays a finished task when its button is pressed. init
 * builds the rows from the shared task array in UISetLayerb, then updateView gives the buttons
 * their state frames. A press finds its task through the button's tag, marks it claimed, credits
 * the reward, redraws the buttons and saves. Only the button frames are refreshed after init;
 * description, progress and reward keep what they showed when built.
 */
#include "menus/UITaskLayer.h"

#include <array>
#include <cstdio>

#include "app/MusicHelper.h"
#include "engine/draw/LabelBMFont.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "state/DailyTaskSlot.h"
#include "state/GameRecord.h"
#include "state/UISetLayerb.h"
#include "ui/DialogPieces.h"
#include "ui/SpriteButton.h"
#include "ui/UILoadingi.h"

namespace {

constexpr const char* kTag = "UITaskLayer";
constexpr const char* kClick = "raw/anjian.mp3";
constexpr const char* kRewardDigits = "extension/shuzi_14x23_huang.png";
constexpr const char* kProgressDigits = "extension/shuzi_14x23_bai.png";
constexpr const char* kFont = "fonts/task.fnt";

// Text-table keys by task type.
constexpr std::array<const char*, 18> kDescriptionKeys = {
    "TASK_XIAOMIE500S", "TASK_XIAOMIE1000S", "TASK_XIAOMIE3000S", "TASK_XIAOMIE2BOSS",   "TASK_XIAOMIE5BOSS",
    "TASK_XIAOMIE10BOSS", "TASK_GET3S",      "TASK_GET5S",        "TASK_GET10S",         "TASK_UPDATE1W",
    "TASK_UPDATE2W",    "TASK_UPDATE3W",     "TASK_XIAOMIE100BOMB", "TASK_XIAOMIE200BOMB", "TASK_XIAOMIE500BOMB",
    "TASK_UPDATE1SKILL", "TASK_UPDATE2SKILL", "TASK_UPDATE3SKILL"};

// Button frames by task state: finished, running, claimed.
constexpr std::array<const char*, 3> kStateFrames = {"renwu_an_lq.png", "renwu_an_wwc.png", "renwu_an_ylq.png"};

std::string textFor(const char* key) { return UISetLayerb::shared()->m_dTextTable.stringFor(key); }

UILoadingi* addDigits(engine::Node* parent, const char* atlas, const engine::Vec2& position) {
    // The '0' argument names the first character of the digit strip, and 14 and 23 are the size of
    // one character in it.
    UILoadingi* digits = UILoadingi::create("0", atlas, 14, 23, '0');
    if (!digits) return nullptr;
    // Anchored at the right edge, so longer numbers grow to the left and the column stays aligned.
    digits->setAnchorPoint(engine::Vec2{1.0f, 0.5f});
    digits->setPosition(position);
    parent->addChild(digits, 1);
    return digits;
}

}  // namespace

bool UITaskLayer::init() {
    if (!DiTranslation::init()) return false;
    dialogpieces::addShade(this, 150, 900.0f, 600.0f, -2);
    dialogpieces::addPicture(this, kTag, "renwu_bg.png", {408.0f, 239.0f}, -1);
    if (SpriteButton* close = dialogpieces::addButton(this, kTag, "zhuanpan_an_guanbi.png", {706.0f, 443.0f}, 1,
                                                      this, ENGINE_MENU_SELECTOR(UITaskLayer::onEscPressed), true))
        addDelegate(close, nullptr);

    UISetLayerb* state = UISetLayerb::shared();
    for (int slot = 0; slot < UISetLayerb::kTaskSlotNum; ++slot) {
        const DailyTaskSlot& task = state->m_aTasks[static_cast<size_t>(slot)];
        // Rows go down the screen in steps of 60: slot 3 gives o = 180, so its button sits at y
        // 154.5.
        const float o = 60.0f * static_cast<float>(slot);
        if (SpriteButton* button =
                dialogpieces::addButton(this, kTag, kStateFrames[0], {656.0f, 334.5f - o}, 1, this,
                                        ENGINE_MENU_SELECTOR(UITaskLayer::onTakeTaskPressed), true)) {
            // The tag is the only link between a button and its task. updateView looks the button
            // up by it, and onTakeTaskPressed uses it as the array index.
            button->setTag(slot);
            addDelegate(button, nullptr);
        }
        engine::Sprite* icon = dialogpieces::addPicture(this, kTag, "icon_jinbi_s.png", {538.0f, 340.0f - o}, 1);
        UILoadingi* reward = addDigits(this, kRewardDigits, {604.0f, 337.5f - o});
        if (UILoadingi* progress = addDigits(this, kProgressDigits, {461.0f, 338.5f - o})) {
            progress->setScaleX(0.8f);
            char text[32];
            // ':' directly follows '9' in ASCII, so it is the eleventh character counted from the
            // strip's '0'. Two 32-bit numbers, the colon and the terminator need at most 24 of the
            // 32 bytes.
            std::snprintf(text, sizeof text, "%d:%d", task.m_nProgress, task.m_nTarget);
            progress->setString(text);
        }
        // Created with the text of type 0 as a start value; updateTaskChinese then sets the real
        // one. A task id outside the table therefore keeps the type 0 text.
        if (engine::LabelBMFont* description = engine::LabelBMFont::create(textFor(kDescriptionKeys[0]), kFont)) {
            description->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
            description->setPosition(125.0f, 352.0f - o);
            description->setScale(0.8f);
            addChild(description, 1);
            updateTaskChinese(description, task);
        }
        // A row has room for one reward. Coins take it whenever they are not zero; otherwise the
        // coin icon is swapped for the gem icon and the gems are shown.
        if (task.m_nCoins != 0) {
            if (reward) reward->setValue(task.m_nCoins, true);
        } else {
            if (icon) {
                if (engine::SpriteFrame* gem =
                        engine::SpriteFrameCache::getInstance()->findSpriteFrame("icon_zhuanshi_s.png"))
                    icon->setSpriteFrame(gem);
            }
            if (reward) reward->setValue(task.m_nGems, true);
        }
    }
    // Needed here because the loop gave the buttons the frame of state 0, whatever state their
    // tasks are in.
    updateView();
    dialogpieces::popIn(this);
    return true;
}

void UITaskLayer::updateTaskChinese(engine::LabelBMFont* label, const DailyTaskSlot& slot) {
    // The sign is checked before the cast to size_t, where a negative id would turn into a huge
    // index. With 18 keys, ids 0 to 17 pass.
    if (!label || slot.m_nTaskID < 0 || slot.m_nTaskID >= static_cast<int32_t>(kDescriptionKeys.size())) return;
    label->setString(textFor(kDescriptionKeys[static_cast<size_t>(slot.m_nTaskID)]));
}

void UITaskLayer::updateView() {
    UISetLayerb* state = UISetLayerb::shared();
    for (int slot = 0; slot < UISetLayerb::kTaskSlotNum; ++slot) {
        auto* button = dynamic_cast<SpriteButton*>(getChildByTag(slot));
        const int32_t taskState = state->m_aTasks[static_cast<size_t>(slot)].m_nState;
        // Skips just this row, when its button was never made or its state has no frame; the
        // others are still updated.
        if (!button || taskState < 0 || taskState >= static_cast<int32_t>(kStateFrames.size())) continue;
        if (engine::SpriteFrame* frame =
                engine::SpriteFrameCache::getInstance()->findSpriteFrame(kStateFrames[static_cast<size_t>(taskState)]))
            button->setNormalFrame(frame);
    }
}

void UITaskLayer::onTakeTaskPressed(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node gives -1, which the range check below rejects before the array
    // is touched.
    const int slot = button ? button->getTag() : -1;
    UISetLayerb* state = UISetLayerb::shared();
    if (slot >= 0 && slot < UISetLayerb::kTaskSlotNum) {
        DailyTaskSlot& task = state->m_aTasks[static_cast<size_t>(slot)];
        if (task.m_nState == DailyTaskSlot::kStateClaimable) {
            MusicHelper::shared()->playEffect(kClick);
            // Marked claimed before the credits, so another press on this row fails the state
            // check and pays nothing.
            task.m_nState = DailyTaskSlot::kStateClaimed;
            state->alterGemsNum(task.m_nGems);
            state->alterCoinsNum(task.m_nCoins, true);
        }
    }
    updateView();
    // Runs on every press, also when nothing was claimed. It comes after the state change and both
    // credits, so the save is made from the completed claim.
    GameRecord::SaveGameProgress();
}

void UITaskLayer::onEscPressed(engine::Ref*) {
    MusicHelper::shared()->playEffect(kClick);
    // Must stay the last statement: the parent drops its reference here, and the dialog may no
    // longer exist afterwards.
    removeFromParentAndCleanup(true);
}
