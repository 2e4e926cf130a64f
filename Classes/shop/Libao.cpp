/*
 * Runs the pack selection page over a stock dialog. A press on a pack only stores the button's
 * tag, and update, run every frame, turns that tag into the large picture and refreshes both
 * currency counters. The buy button maps the same tag to an offer kind and opens a towcoms
 * confirmation on the page. Closing removes the page and hands control back to the owner, which
 * the page does not retain and which must therefore outlive it.
 */
#include "shop/Libao.h"

#include <new>

#include "app/MusicHelper.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/system/Log.h"
#include "shop/towcoms.h"
#include "state/UISetLayerb.h"
#include "ui/DialogPieces.h"
#include "ui/GeneralDialog.h"
#include "ui/SpriteButton.h"
#include "ui/UILoadingi.h"

namespace {

constexpr const char* kTag = "Libao";
constexpr const char* kClick = "raw/anjian.mp3";

// The offer kind is what the confirmation is created with; the position is where the pack's button
// stands on the page.
struct Pack {
    const char* file;
    engine::Vec2 position;
    const char* selectedPicture;
    int32_t offerKind;
};
// The order fixes the tags: entry i belongs to tag i + 1, so inserting a pack in the middle shifts
// the selection numbers after it.
const std::array<Pack, Libao::kPackNum> kPacks = {{
    {"extension/libao1.png", {212.0f, 269.0f}, "pai_hjq02.png", 0},
    {"extension/libao2.png", {406.0f, 319.0f}, "pai_th02.png", 10},
    {"extension/libao3.png", {587.0f, 319.0f}, "pai_zuanshi_02.png", 11},
    {"extension/libao4.png", {406.0f, 218.0f}, "pai_jinbao02.png", 12},
    {"extension/libao5.png", {587.0f, 218.0f}, "pai_zhwz02.png", 13},
}};

// Guards every lookup that subtracts 1 from a tag; without it selection 0, the starting value,
// would wrap to a huge index.
bool isPackTag(int selection) { return selection >= 1 && selection <= Libao::kPackNum; }

}  // namespace

Libao::Libao() {
    // Loaded in the constructor so that the sheet is registered before init lays out the page.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pic/ui_store1.plist", "pic/ui_store1.png");
}

Libao* Libao::create(GeneralDialog* owner) {
    auto* page = new (std::nothrow) Libao();
    if (page && page->init()) {
        page->autorelease();
        // Set after init, so init must not use the owner.
        page->m_pOwner = owner;
        return page;
    }
    delete page;
    return nullptr;
}

int32_t Libao::offerKindOfSelection(int selection) {
    // Selection 3 reads entry 2 and gives 11. With nothing selected the result is 0, the same kind
    // as the first pack, which matches the picture init shows at the start.
    return isPackTag(selection) ? kPacks[static_cast<size_t>(selection - 1)].offerKind : 0;
}

const char* Libao::selectedPictureOf(int selection) {
    return isPackTag(selection) ? kPacks[static_cast<size_t>(selection - 1)].selectedPicture : nullptr;
}

SpriteButton* Libao::getPackButton(int tag) const {
    return isPackTag(tag) ? m_aPackButtons[static_cast<size_t>(tag - 1)] : nullptr;
}

bool Libao::init() {
    if (!DiTranslation::init()) return false;
    scheduleUpdate();
    dialogpieces::addShade(this, 200, 900.0f, 600.0f, -2);
    dialogpieces::popIn(this);
    dialogpieces::addPicture(this, kTag, "jf_bg.png", {400.0f, 240.0f}, -1);
    dialogpieces::addPicture(this, kTag, "icon_jinbi.png", {136.0f, 405.0f}, 1);
    dialogpieces::addPicture(this, kTag, "icon_zhuanshi.png", {309.5f, 405.0f}, 1);
    m_pCloseButton = dialogpieces::addButton(this, kTag, "jf_an_fanhui.png", {643.0f, 403.5f}, 3, this,
                                             ENGINE_MENU_SELECTOR(Libao::onReturnPressed), true);
    m_pCoins = addCounter("pic/zi_11x16.png", 154.0f, 411.0f);
    m_pGems = addCounter("pic/zi_11x16_lan.png", 332.0f, 411.0f);

    for (size_t i = 0; i < kPacks.size(); ++i) {
        SpriteButton* pack = SpriteButton::createWithFile(kPacks[i].file);
        // A pack that could not be created leaves its slot null; the others keep their own tags,
        // because the tag comes from the index and not from a running count.
        if (!pack) continue;
        pack->setZoomInOnHighlight(true);
        pack->setPosition(kPacks[i].position);
        pack->setPressedUpHandler(this, ENGINE_MENU_SELECTOR(Libao::onSelectPressed));
        addChild(pack, 3, static_cast<int>(i) + 1);
        m_aPackButtons[i] = pack;
    }
    m_pSelectedPicture = dialogpieces::addPicture(this, kTag, kPacks[0].selectedPicture, {311.5f, 102.5f}, 2);
    m_pBuyButton = dialogpieces::addButton(this, kTag, "an_lingqu.png", {601.0f, 109.5f}, 3, this,
                                           ENGINE_MENU_SELECTOR(Libao::onBuyPressed), true);

    // Registered with the page only now that all buttons exist, close and buy ahead of the packs.
    for (SpriteButton* button : {m_pCloseButton, m_pBuyButton})
        if (button) addDelegate(button, nullptr);
    for (SpriteButton* pack : m_aPackButtons)
        if (pack) addDelegate(pack, nullptr);
    return true;
}

UILoadingi* Libao::addCounter(const char* atlas, float x, float y) {
    // The atlas is cut into 11 by 16 cells, the first being the digit 0.
    UILoadingi* counter = UILoadingi::create("09", atlas, 11, 16, '0');
    if (!counter) return nullptr;
    counter->setPosition(x, y);
    addChild(counter, 2);
    return counter;
}

void Libao::update(float) {
    // Selection 0 has no picture, so the one from init stays until a pack is pressed.
    if (const char* picture = selectedPictureOf(m_nSelected); picture && m_pSelectedPicture)
        m_pSelectedPicture->setSpriteFrame(picture);
    const UISetLayerb* state = UISetLayerb::shared();
    if (m_pCoins) m_pCoins->setValue(state->getCoinsValue(), true);
    if (m_pGems) m_pGems->setValue(state->getGemsValue(), true);
}

void Libao::onSelectPressed(engine::Ref* sender) {
    // A sender that is null or no node leaves the selection as it was.
    if (auto* pack = dynamic_cast<engine::Node*>(sender)) m_nSelected = pack->getTag();
}

void Libao::onBuyPressed(engine::Ref*) {
    // The confirmation is a child of the page, so it goes away with it, and its depth puts it
    // above everything init adds.
    if (towcoms* confirm = towcoms::create(offerKindOfSelection(m_nSelected), this))
        addChild(confirm, kConfirmDepth, kConfirmTag);
}

void Libao::onReturnPressed(engine::Ref*) {
    // The page goes first; removed inside its own handler it lives on until the frame's pool
    // drains, so the owner's second action below may close the owner too.
    GeneralDialog* owner = m_pOwner;
    // The owner was copied to a local first, so the call below needs nothing from the detached
    // page.
    removeFromParentAndCleanup(true);
    MusicHelper::shared()->playEffect(kClick);
    if (owner) owner->onNextLive();
}
