/*
 * Builds two-button message dialogs: confirmations, a purchase prompt, a locked-gun notice and the
 * win screen. init() adds the dark backdrop and runs the base class's touch setup; none of the
 * other init variants calls it, so a dialog needs both. Each variant stores the caller's target
 * and handlers, places pictures and buttons, registers the buttons for touches and starts the
 * pop-in. Button presses come to the dialog first, and onFirstPressed passes them on to the
 * caller. Pieces that cannot be made are skipped, so the stored button and counter pointers can be
 * null.
 */
#include "ui/GeneralDialog.h"

#include <cstdio>

#include "state/GameTask.h"
#include "app/MusicHelper.h"
#include "battle/HelpShieldLayer.h"
#include "menus/ScreenSeams.h"
#include "ui/SpriteButton.h"
#include "state/Tools.h"
#include "ui/UILoadingi.h"
#include "state/UISetLayerb.h"
#include "engine/core/Actions.h"
#include "engine/system/Log.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"

namespace {

constexpr const char* kTag = "GeneralDialog";
constexpr const char* kClick = "raw/anjian.mp3";
constexpr const char* kCoinAtlas = "pic/zi_11x16.png";
constexpr const char* kGemAtlas = "pic/zi_11x16_lan.png";
constexpr float kPopSeconds = 0.1f;

const engine::Vec2 kLeftButtonPos{266.0f, 158.0f};
const engine::Vec2 kRightButtonPos{533.0f, 158.0f};
const engine::Vec2 kTextPos{400.0f, 265.0f};

// A picture of the loaded sheets; a missing one is logged and left out.
engine::Sprite* framedSprite(const char* frame) {
    // A null or empty name means "no picture wanted" and stays out of the log; only a real name
    // that is not loaded is reported. Callers use this for buttons without a label and guns
    // without a name frame.
    if (!frame || !*frame) return nullptr;
    if (!engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame)) {
        engine::logf(engine::LogLevel::Error, kTag, "no frame %s: left out", frame);
        return nullptr;
    }
    return engine::Sprite::createWithSpriteFrameName(frame);
}

}  // namespace

bool GeneralDialog::init() {
    if (!DiTranslation::init()) return false;
    // Dims the whole screen, with room to spare for the pop-in's scale.
    engine::LayerColor* backdrop =
        engine::LayerColor::create(engine::Color4B{0, 0, 0, 150}, 2400.0f, 1440.0f);
    if (backdrop) {
        // Makes the position below refer to the layer's centre. At 2400 by 1440 it then reaches
        // from -800 to 2000 across and from -480 to 1200 up, and depth -100 keeps it under the
        // panels at -1.
        backdrop->ignoreAnchorPointForPosition(false);
        backdrop->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
        backdrop->setPosition(400.0f, 240.0f);
        addChild(backdrop, -100);
    }
    return true;
}

// onFirstPressed uses the first handler and onNextLive the second. The target is only stored, not
// retained here, so it has to stay alive as long as the dialog can be pressed.
void GeneralDialog::setHandlers(engine::Ref* target, engine::SelMenuHandler first,
                                engine::SelMenuHandler second) {
    m_pTarget = target;
    m_pFirstHandler = first;
    m_pSecondHandler = second;
}

engine::Sprite* GeneralDialog::addPicture(const char* frame, const engine::Vec2& position, int depth) {
    engine::Sprite* sprite = framedSprite(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    addChild(sprite, depth);
    return sprite;
}

// The press goes to a method of this dialog, not to the caller's target, so the dialog can act
// before it forwards. The button's frame is not looked up first as the label's is; if creation
// fails, null is returned and callers must cope. A missing label still leaves a working button.
SpriteButton* GeneralDialog::makeButton(const char* frame, const char* label, const engine::Vec2& position,
                                        int depth, float labelRise, engine::SelMenuHandler handler) {
    SpriteButton* button = SpriteButton::createWithFrameName(frame);
    if (!button) return nullptr;
    button->setZoomInOnHighlight(true);
    button->setPosition(position);
    button->setPressedUpHandler(this, handler);
    if (engine::Sprite* text = framedSprite(label)) {
        const engine::Size size = button->getContentSize();
        // The label is a child of the button, so this is in the button's own coordinates: a 100 by
        // 40 button with a labelRise of 3 puts it at (50, 23).
        text->setPosition(size.width * 0.5f, size.height * 0.5f + labelRise);
        button->addChild(text);
    }
    addChild(button, depth);
    return button;
}

// The counter starts at "0", and the caller sets the real value or text afterwards. Null comes
// back if the atlas gives no counter, so check it before use.
UILoadingi* GeneralDialog::addCounter(const char* atlas, int cellWidth, int cellHeight,
                                      const engine::Vec2& position, const engine::Vec2& anchor, int depth) {
    UILoadingi* counter = UILoadingi::create("0", atlas, cellWidth, cellHeight, '0');
    if (!counter) {
        engine::logf(engine::LogLevel::Error, kTag, "no counter from %s", atlas);
        return nullptr;
    }
    counter->setAnchorPoint(anchor);
    counter->setPosition(position);
    addChild(counter, depth);
    return counter;
}

// Shared by the variants with the standard panel; the win screen places its own. It fills
// m_pLeftButton and m_pRightButton, so it must run before code that reads them, such as the shield
// in the purchase prompt. A null label gives a bare button.
void GeneralDialog::layOutCommon(const char* leftFrame, const char* leftLabel, const char* rightFrame,
                                 const char* rightLabel) {
    addPicture("kuang_goumai.png", engine::Vec2{400.0f, 240.0f}, -1);
    m_pLeftButton = makeButton(leftFrame, leftLabel, kLeftButtonPos, 0, 0.0f,
                               ENGINE_MENU_SELECTOR(GeneralDialog::onFirstPressed));
    m_pRightButton = makeButton(rightFrame, rightLabel, kRightButtonPos, 0, 0.0f,
                                ENGINE_MENU_SELECTOR(GeneralDialog::onSecondPressed));
    // The list stops at its first null, so a null left button would leave the right one
    // unregistered too; the check below then adds the right one alone.
    addDelegate(m_pLeftButton, m_pRightButton, nullptr);
    // A right button that could not be made must not hide the left one from the list's end.
    if (!m_pLeftButton && m_pRightButton) addDelegate(m_pRightButton, nullptr);
}

// Runs for 0.3 s in all and scales the whole layer, backdrop included: at 0.98 the backdrop is
// still 2352 wide.
void GeneralDialog::popIn() {
    runAction(engine::Sequence::create(engine::ScaleTo::create(kPopSeconds, 1.03f),
                                       engine::ScaleTo::create(kPopSeconds, 0.98f),
                                       engine::ScaleTo::create(kPopSeconds, 1.0f)));
}

bool GeneralDialog::initCannotGamingWithoutGunDialog(engine::Ref* target, engine::SelMenuHandler first,
                                                     engine::SelMenuHandler second, int kind) {
    setHandlers(target, first, second);
    layOutCommon("an_fanhui02.png", "zi_queding.png", "an_fanhui02.png", "zi_quxiao.png");
    addPicture(kind == 1 ? "tishi_tuichu.png" : "zi_tishi.png", kTextPos, 0);
    popIn();
    return true;
}

bool GeneralDialog::initBuyJiaTeLinDialog(engine::Ref* target, engine::SelMenuHandler first,
                                          engine::SelMenuHandler second) {
    setHandlers(target, first, second);
    layOutCommon("an_fanhui02.png", "zi_queding.png", "an_fanhui02.png", "zi_quxiao.png");
    addPicture("zi_jiatltishi.png", kTextPos, 0);
    popIn();
    return true;
}

bool GeneralDialog::initUnClockPlayerDialog(engine::Ref* target, engine::SelMenuHandler first,
                                            engine::SelMenuHandler second) {
    setHandlers(target, first, second);
    // This left button gets no label picture, unlike the ones in the two variants above.
    layOutCommon("an_js.png", nullptr, "an_fanhui02.png", "zi_quxiao.png");
    addPicture("wenzi_jsyx.png", kTextPos, 0);
    popIn();
    return true;
}

// The gem price comes before the coin price. Both are plain ints, so swapped arguments would
// compile and show under the wrong icons.
bool GeneralDialog::initWhetherBuyGunDialog(engine::Ref* target, engine::SelMenuHandler first,
                                            engine::SelMenuHandler second, int gemPrice, int coinPrice) {
    setHandlers(target, first, second);
    layOutCommon("an_js.png", nullptr, "an_fanhui02.png", "zi_quxiao.png");
    addPicture("zi_gm.png", engine::Vec2{411.0f, 290.0f}, 0);
    addPicture("zi_xh.png", engine::Vec2{279.0f, 231.0f}, 0);
    addPicture("icon_zhuanshi.png", engine::Vec2{344.0f, 231.0f}, 0);
    addPicture("icon_jinbi.png", engine::Vec2{493.0f, 231.0f}, 0);
    m_pGemCounter = addCounter(kGemAtlas, 11, 16, engine::Vec2{369.0f, 238.0f}, engine::Vec2{0.0f, 1.0f}, 0);
    m_pCoinCounter =
        addCounter(kCoinAtlas, 11, 16, engine::Vec2{512.0f, 238.0f}, engine::Vec2{0.0f, 1.0f}, 0);
    // Either counter may be null when its atlas fails, so each use checks it; the dialog then
    // opens without that number.
    for (UILoadingi* counter : {m_pGemCounter, m_pCoinCounter}) {
        if (counter) counter->setZoomInOnNumberChange(true);
    }
    if (m_pGemCounter) m_pGemCounter->setValue(gemPrice, true);
    if (m_pCoinCounter) m_pCoinCounter->setValue(coinPrice, true);

    UISetLayerb* state = UISetLayerb::shared();
    if (state && !state->m_bStoreTeachingDone && !state->isThisTeachingComplete(kSpotlightTag)) {
        // Only the buy button is reached until the store lesson is done.
        if (HelpShieldLayer* shield = HelpShieldLayer::create()) {
            shield->initLayer(m_pLeftButton, "jx_dianji.png", engine::Vec2{135.5f, 188.0f});
            // The depth is the largest 32-bit int, so no sibling can have a higher one. The tag is
            // the same number as the lesson id tested above, so the two uses change together.
            addChild(shield, 2147483647, kSpotlightTag);
            shield->addDarkness(engine::Size{507.0f, 254.0f}, engine::Vec2{400.0f, 240.0f});
        }
    }
    popIn();
    return true;
}

bool GeneralDialog::initGunHasNotUnClock(engine::Ref* target, engine::SelMenuHandler first,
                                         engine::SelMenuHandler second, int difficulty, int chapter,
                                         int level) {
    setHandlers(target, first, second);
    layOutCommon("an_js.png", nullptr, "an_fanhui02.png", "zi_quxiao.png");
    addPicture("zi_tishi02.png", engine::Vec2{401.5f, 287.5f}, 1);
    addPicture("zi_moshi.png", engine::Vec2{375.5f, 231.0f}, 1);
    const char* mode = difficulty == 0   ? "zi_putong.png"
                       : difficulty == 1 ? "zi_kunnan.png"
                                         : "zi_tishi02.png";
    addPicture(mode, engine::Vec2{309.0f, 231.0f}, 1);
    // Only this variant writes free text into a counter, so the pointer stays local and neither
    // m_pCoinCounter nor m_pGemCounter is touched.
    if (UILoadingi* where = addCounter("pic/zi_tishi04_17x24.png", 17, 24, engine::Vec2{468.0f, 231.0f},
                                       engine::Vec2{0.5f, 0.5f}, 1)) {
        // Two ints of at most 11 characters, the colon and the end mark need 24 bytes, so 32
        // cannot cut the text.
        char text[32];
        std::snprintf(text, sizeof text, "%d:%d", chapter, level);
        where->setString(text);
    }
    popIn();
    return true;
}

// Fewer hits give a better grade, and the bounds are inclusive: 3 hits is still an A, 4 is a B.
// Each row holds the grade's frame, coins, gems and the counter's coin rate. The rate is half the
// coins in every row (500 and 250, 100 and 50), so keep that ratio if a reward changes.
GeneralDialog::WinReward GeneralDialog::winRewardForHits(int hits) {
    if (hits <= 1) return {"pingjia_S.png", 500, 5, 250.0f};
    if (hits <= 3) return {"pingjia_A.png", 400, 4, 200.0f};
    if (hits <= 5) return {"pingjia_B.png", 300, 2, 150.0f};
    if (hits <= 7) return {"pingjia_C.png", 200, 1, 100.0f};
    if (hits <= 9) return {"pingjia_D.png", 200, 0, 100.0f};
    return {"pingjia_E.png", 100, 0, 50.0f};
}

// The first two kinds have one fixed frame each and are tested before the numbered families. An
// empty string means that no kind matched, and addPicture then adds nothing and logs nothing.
std::string GeneralDialog::gunNameFrame(int gun) {
    if (Tools::isJiaTeLing(gun)) return "zi_jtl.png";
    if (Tools::isHuojian(gun)) return "zi_hjt.png";
    const char* family = Tools::isShouQiang(gun)     ? "zi_sou"
                         : Tools::isJiQiang(gun)     ? "zi_bu"
                         : Tools::isSanDanQiang(gun) ? "zi_sandan"
                         : Tools::isJujiQiang(gun)   ? "zi_juji"
                                                     : nullptr;
    if (!family) return std::string();
    char name[32];
    // Four consecutive gun ids share one number, which starts at 1 and has at least two digits:
    // gun 9 gives 9 / 4 + 1 = 3, so "zi_bu03.png" if it is in that family.
    std::snprintf(name, sizeof name, "%s%02d.png", family, gun / 4 + 1);
    return name;
}

// More than layout: it also unlocks the level's gun, marks the level's reward as given, reports a
// top grade to the tasks and adds the coins and gems. Calling it twice for one win would pay
// twice.
bool GeneralDialog::initGameWinDialog(engine::Ref* target, engine::SelMenuHandler first,
                                      engine::SelMenuHandler second, int hits) {
    engine::logInfo(kTag, "GeneralDialog::initGameWinDialog-start");
    setHandlers(target, first, second);
    if (hits < 0) hits = 0;

    addPicture("bgkuang_guanqia.png", engine::Vec2{400.0f, 240.0f}, -1);
    addPicture("fenggexiao_jiesuan.png", engine::Vec2{400.0f, 299.5f}, 1);
    addPicture("zi_zdsl.png", engine::Vec2{393.5f, 338.0f}, 1);
    addPicture("zi_hdjli.png", engine::Vec2{244.0f, 272.0f}, 1);
    engine::Sprite* coinIcon = addPicture("icon_jinbi.png", engine::Vec2{327.0f, 259.0f}, 1);
    engine::Sprite* gemIcon = addPicture("icon_zhuanshi.png", engine::Vec2{326.5f, 203.5f}, 0);
    addPicture("bg_pingjia.png", engine::Vec2{568.5f, 230.0f}, 1);

    m_pCoinCounter =
        addCounter(kCoinAtlas, 11, 16, engine::Vec2{355.0f, 257.0f}, engine::Vec2{0.0f, 0.5f}, 2);
    m_pGemCounter = addCounter(kGemAtlas, 11, 16, engine::Vec2{355.0f, 204.0f}, engine::Vec2{0.0f, 0.5f}, 2);
    for (UILoadingi* counter : {m_pCoinCounter, m_pGemCounter}) {
        if (counter) counter->setZoomInOnNumberChange(true);
    }

    UISetLayerb* state = UISetLayerb::shared();
    const int d = state->m_nCurDifficult;
    const int c = state->m_nCurBigLevel;
    const int l = state->m_nCurLittleLevel;
    const int gun = UISetLayerb::getUnClockGunFromLevel(d, c, l);
    // A level may have no gun, and a gun already unlocked is not announced again, so replaying the
    // level keeps the plain layout.
    if (gun != UISetLayerb::kNoGun && !state->isGunHasUnClock(gun)) {
        state->unClockAGun(gun);
        // Makes room for the notice line at height 183.5: the coin row moves up by 15 and the gem
        // row by 25, icon and counter by the same amount so that they stay level.
        if (coinIcon) coinIcon->setPosition(327.0f, 274.0f);
        if (m_pCoinCounter) m_pCoinCounter->setPosition(355.0f, 272.0f);
        if (gemIcon) gemIcon->setPosition(326.5f, 228.5f);
        if (m_pGemCounter) m_pGemCounter->setPosition(355.0f, 229.0f);
        // The notice reads into the gun's name: right-aligned just before it.
        if (engine::Sprite* notice = addPicture("zi_yjswq.png", engine::Vec2{292.0f, 183.5f}, 1)) {
            notice->setAnchorPoint(engine::Vec2{1.0f, 0.5f});
            notice->setScale(0.6f, 0.69f);
        }
        const std::string name = gunNameFrame(gun);
        // The name's left edge sits at 296, 4 units after the notice's right edge at 292.
        // Anchoring the two at facing edges keeps that gap whatever the width of the gun's
        // picture.
        if (engine::Sprite* gunName = addPicture(name.c_str(), engine::Vec2{296.0f, 183.5f}, 1)) {
            gunName->setAnchorPoint(engine::Vec2{0.0f, 0.5f});
            gunName->setScale(0.69f);
        }
    }

    // The mark does not gate the payout: the coins and gems below are added on each call.
    if (!state->isLittleLevelHasGiveJiangli(d, c, l)) state->setLittleLevelHasGiveJiangli(d, c, l);

    const WinReward reward = winRewardForHits(hits);
    // Repeats the bound of the first row in winRewardForHits; if the top grade's limit moves, this
    // must move with it.
    if (hits <= 1) GameTask::shared()->updateData(TaskEvent_GradeS);
    if (m_pCoinCounter) {
        m_pCoinCounter->setRate(reward.coinRate);
        m_pCoinCounter->setValue(reward.coins, false);
    }
    if (m_pGemCounter) m_pGemCounter->setValue(reward.gems, false);
    // The balances change outside the counter checks, so the player is paid even when a counter
    // could not be made.
    state->alterCoinsNum(reward.coins, true);
    state->alterGemsNum(reward.gems);

    if (engine::Sprite* grade = addPicture(reward.gradeFrame, engine::Vec2{569.0f, 230.5f}, 2)) {
        // Drops from seven times its size to normal in 0.4 s, so it is still shrinking when the
        // 0.3 s pop-in has settled.
        grade->setScale(7.0f);
        grade->runAction(engine::ScaleTo::create(0.4f, 1.0f));
    }

    m_pLeftButton = makeButton("an_jiesuan.png", "zi_js_chongshi.png", engine::Vec2{233.0f, 136.0f}, 1, 3.0f,
                               ENGINE_MENU_SELECTOR(GeneralDialog::onFirstPressed));
    m_pRightButton = makeButton("an_jiesuan.png", "zi_js_xiayiguan.png", engine::Vec2{572.0f, 137.0f}, 1,
                                3.0f, ENGINE_MENU_SELECTOR(GeneralDialog::onSecondPressed));
    // These buttons are made without layOutCommon, having their own frames, places and a label
    // rise of 3, so they need their own registration with the same fallback for a null left
    // button.
    addDelegate(m_pLeftButton, m_pRightButton, nullptr);
    if (!m_pLeftButton && m_pRightButton) addDelegate(m_pRightButton, nullptr);
    popIn();
    engine::logInfo(kTag, "GeneralDialog::initGameWinDialog-end");
    return true;
}

void GeneralDialog::onFirstPressed(engine::Ref*) {
    MusicHelper::shared()->playEffect(kClick);
    // The handler receives the dialog as sender, not the button, so it can act on the dialog
    // directly. Without a target or handler only the click is heard. Nothing here touches the
    // dialog after the call.
    if (m_pTarget && m_pFirstHandler) (m_pTarget->*m_pFirstHandler)(this);
}

void GeneralDialog::onSecondPressed(engine::Ref*) {
    ScreenSeams::openOfferPage(this);
}

// Reaches the second handler the way onFirstPressed reaches the first, with the same checks and
// the dialog as sender.
void GeneralDialog::onNextLive() {
    MusicHelper::shared()->playEffect(kClick);
    if (m_pTarget && m_pSecondHandler) (m_pTarget->*m_pSecondHandler)(this);
}
