/*
 * Builds the shop's pictures, counters and item buttons once in init, then redraws the counters
 * and the gift row from UISetLayerb on each update while m_bUpdateNext is set. An item button
 * carries its kind as tag and a gift button its pack index, so one handler serves each group by
 * reading its sender's tag. Buttons are also registered through addDelegate, and the gift row must
 * be unregistered before it is taken down. The handlers only open further dialogs; a grant shows
 * here when the state is next read.
 */
#include "shop/UINStoreDialog.h"

#include <cstdio>
#include <new>
#include <string>

#include "app/MusicHelper.h"
#include "app/Platform.h"
#include "engine/core/Array.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "menus/ScreenSeams.h"
#include "shop/BuyGunGiftDialog.h"
#include "shop/towcoms.h"
#include "state/UISetLayerb.h"
#include "ui/DialogPieces.h"
#include "ui/SpriteButton.h"
#include "ui/UILoadingi.h"

namespace {

constexpr const char* kTag = "UINStoreDialog";
constexpr const char* kClick = "raw/anjian.mp3";
constexpr const char* kPage = "Store";
constexpr int kButtonDepth = 3;

struct Item {
    const char* picture;
    bool file;  // an image file rather than a frame of the loaded sheets
    float x;
    float y;
};
// By OfferKind, which is also the item's tag.
constexpr Item kItems[UINStoreDialog::kItemCount] = {
    {"extension/buy1.png", true, 108.5f, 259.0f},     {"pai_fuhuo.png", false, 281.5f, 324.0f},
    {"pai_jinbi01.png", false, 454.5f, 324.0f},       {"pai_jinsdfbi2.png", false, 660.5f, 324.0f},
    {"pai_choujiang.png", false, 281.5f, 197.0f},     {"pai_zuanshi01.png", false, 454.5f, 197.0f},
    {"pai_zuanssdfhi02.png", false, 660.5f, 197.0f},
};

// The values of m_aWeaponPackStates. Only an offered pack gets a button; the other two are plain
// pictures that can't be pressed.
enum PackState { kPackLocked = 0, kPackOffered = 1, kPackBought = 2 };

// Packs count from 0 and their pictures from 1: pack 0 gives libao01.png, pack 5 gives
// libao06.png.
std::string packPicture(int pack) {
    char name[32];
    std::snprintf(name, sizeof name, "libao0%d.png", pack + 1);
    return name;
}

// Gives null after logging when the frame is absent, so callers test the result and the rest of
// the dialog is still built.
engine::Sprite* frameSprite(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) engine::logf(engine::LogLevel::Error, kTag, "no frame %s: left out", frame.c_str());
    return sprite;
}

UILoadingi* addCounter(engine::Node* parent, const char* atlas, const engine::Vec2& topLeft) {
    UILoadingi* counter = UILoadingi::create("09", atlas, 11, 16, '0');
    if (!counter) return nullptr;
    counter->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
    counter->setPosition(topLeft);
    parent->addChild(counter, 2);
    return counter;
}

}  // namespace

// Registering in the constructor means the destructor also clears the entry when init fails and
// create deletes the dialog.
UINStoreDialog::UINStoreDialog() {
    UISetLayerb::shared()->setUINStoreDialo(this);
}

UINStoreDialog::~UINStoreDialog() {
    engine::safeRelease(m_pGiftNodes);
    // The state may already be gone at shutdown, hence the lookup that can give null.
    if (UISetLayerb* state = UISetLayerb::sharedIfExists()) state->setUINStoreDialo(nullptr);
}

// The result is autoreleased: the caller has to add it to a parent or retain it before the pool is
// drained.
UINStoreDialog* UINStoreDialog::create() {
    auto* dialog = new (std::nothrow) UINStoreDialog();
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool UINStoreDialog::init() {
    if (!DiTranslation::init()) return false;
    m_nLastKind = 0;
    scheduleUpdate();

    // Depths run from back to front: shade -2, background -1, top bar 0, icons 1, counters 2,
    // buttons 3.
    dialogpieces::addShade(this, 200, 900.0f, 600.0f, -2);
    dialogpieces::addPicture(this, kTag, "uistore_bg.png", {400.0f, 240.0f}, -1);
    if (engine::Sprite* top = frameSprite("bg_top.png")) {
        top->setAnchorPoint(engine::Vec2{0.0f, 1.0f});
        top->setPosition(0.0f, 480.0f);
        addChild(top, 0);
    }
    dialogpieces::addPicture(this, kTag, "icon_jinbi.png", {29.0f, 452.0f}, 1);
    dialogpieces::addPicture(this, kTag, "icon_zhuanshi.png", {180.5f, 452.0f}, 1);
    m_pCoinCounter = addCounter(this, "pic/zi_11x16.png", {52.0f, 455.0f});
    m_pGemCounter = addCounter(this, "pic/zi_11x16_lan.png", {205.0f, 455.0f});

    SpriteButton* close = dialogpieces::addButton(this, kTag, "an_shangdian02.png", {733.5f, 451.5f}, kButtonDepth,
                                                  this, ENGINE_MENU_SELECTOR(UINStoreDialog::onReturnPressed), true);
    // A button that can't be made leaves a null slot, which the registration loop below skips. The
    // other items keep their kinds, since the tag is the loop index.
    SpriteButton* items[kItemCount] = {};
    for (int kind = 0; kind < kItemCount; ++kind) {
        const Item& item = kItems[kind];
        SpriteButton* button =
            item.file ? SpriteButton::createWithFile(item.picture) : SpriteButton::createWithFrameName(item.picture);
        if (!button) continue;
        button->setZoomInOnHighlight(true);
        button->setPosition(item.x, item.y);
        button->setPressedUpHandler(this, ENGINE_MENU_SELECTOR(UINStoreDialog::onBuyPressed));
        addChild(button, kButtonDepth, kind);
        items[kind] = button;
    }

    // The array must exist before updateGift, which returns at once without it. It is retained
    // because the created array is autoreleased and would not outlast the frame.
    m_pGiftNodes = engine::Array::create();
    engine::safeRetain(m_pGiftNodes);
    updateGift();
    m_nOpenTime = Platform::unixTime();
    addDelegate(close, nullptr);
    for (SpriteButton* item : items)
        if (item) addDelegate(item, nullptr);
    return true;
}

void UINStoreDialog::update(float /*dt*/) {
    // With the flag off, the counters and the gift row keep what they last showed.
    if (!m_bUpdateNext) return;
    UISetLayerb* state = UISetLayerb::shared();
    if (m_pCoinCounter) m_pCoinCounter->setValue(state->getCoinsValue(), true);
    if (m_pGemCounter) m_pGemCounter->setValue(state->getGemsValue(), true);
    updateGift();
}

void UINStoreDialog::updateGift() {
    if (!m_pGiftNodes) return;
    // The array's own references keep the nodes alive while they leave their parent, so it is
    // emptied after the loop and not inside it.
    for (engine::Ref* ref : *m_pGiftNodes) {
        auto* node = static_cast<engine::Node*>(ref);
        removeDelegate(node, nullptr);
        node->removeFromParentAndCleanup(true);
    }
    m_pGiftNodes->removeAllObjects();

    const UISetLayerb* state = UISetLayerb::shared();
    for (int pack = 0; pack < UISetLayerb::kWeaponPackNum; ++pack) {
        // Places run from x = 85 for pack 0 to 85 + 128 * 5 = 725 for pack 5.
        const engine::Vec2 at{85.0f + 128.0f * static_cast<float>(pack), 65.5f};
        engine::Node* node = nullptr;
        int depth = 0;
        switch (state->m_aWeaponPackStates[pack]) {
            case kPackLocked:
                node = frameSprite("libao.png");
                break;
            case kPackOffered:
                if (SpriteButton* button = SpriteButton::createWithFrameName(packPicture(pack))) {
                    button->setZoomInOnHighlight(true);
                    button->setTag(pack);
                    button->setPressedUpHandler(this, ENGINE_MENU_SELECTOR(UINStoreDialog::onGiftPressed));
                    addDelegate(button, nullptr);
                    node = button;
                    depth = kButtonDepth;
                }
                break;
            case kPackBought:
                if (engine::Sprite* picture = frameSprite(packPicture(pack))) {
                    if (engine::Sprite* bought = frameSprite("yigoumai.png")) {
                        const engine::Size size = picture->getContentSize();
                        // A child's position counts from its parent's lower left corner, so half
                        // the size each way centres the mark.
                        bought->setPosition(size.width * 0.5f, size.height * 0.5f);
                        picture->addChild(bought);
                    }
                    node = picture;
                }
                break;
            default:
                break;
        }
        // A pack without a node leaves a gap; the others don't move up, as the place comes from
        // the index.
        if (!node) continue;
        node->setPosition(at);
        addChild(node, depth);
        m_pGiftNodes->addObject(node);
    }
}

void UINStoreDialog::onBuyPressed(engine::Ref* sender) {
    MusicHelper::shared()->playEffect(kClick);
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    m_nLastKind = item->getTag();
    if (towcoms* confirm = towcoms::create(m_nLastKind, this)) addChild(confirm, kConfirmDepth, kConfirmTag);
}

void UINStoreDialog::onGiftPressed(engine::Ref* sender) {
    MusicHelper::shared()->playEffect(kClick);
    auto* button = dynamic_cast<engine::Node*>(sender);
    // A sender that is no node gives -1 and fails the range test below. Pack 3, for example, asks
    // for offer code 46 + 3 = 49.
    const int pack = button ? button->getTag() : -1;
    if (pack < 0 || pack >= UISetLayerb::kWeaponPackNum) return;
    // The offer becomes a sibling of this dialog, not a child, so without a parent nothing opens.
    engine::Node* screen = getParent();
    if (!screen) return;
    if (BuyGunGiftDialog* offer = BuyGunGiftDialog::create(kFirstPackCode + pack))
        screen->addChild(offer, kPackOfferDepth);
}

void UINStoreDialog::onReturnPressed(engine::Ref* /*sender*/) {
    MusicHelper::shared()->playEffect(kClick);
    ScreenSeams::viewItem(kPage, Platform::unixTime() - m_nOpenTime);
    // Removal may drop the last reference while this method and the button that called it are
    // still running. The extra reference keeps the dialog alive until the pool is drained.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}
