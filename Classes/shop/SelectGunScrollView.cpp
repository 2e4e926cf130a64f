#include "shop/SelectGunScrollView.h"

#include "state/UISetLayerb.h"
#include "engine/core/Array.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"

namespace {

constexpr const char* kButtonFrame = "an_goumai.png";
constexpr float kScrollRowHeight = 119.0f;
constexpr float kScrollVisibleHeight = 427.0f;

}  // namespace

int32_t SelectGunScrollView::m_nCurSelectItemGunType = 0;

SelectGunItem::~SelectGunItem() {
    engine::safeRelease(m_pBtnBg);
}

void SelectGunItem::setm_pBtnBg(engine::Sprite* sprite) {
    engine::assignRetained(m_pBtnBg, sprite);
}

bool SelectGunItem::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B{0, 0, 0, 0}, kWidth, kHeight)) return false;
    setAnchorPoint(engine::Vec2{0.0f, 0.0f});
    if (engine::SpriteFrameCache::getInstance()->findSpriteFrame(kButtonFrame)) {
        if (engine::Sprite* button = engine::Sprite::createWithSpriteFrameName(kButtonFrame)) {
            const engine::Size size = button->getContentSize();
            // Its bottom-right corner on the card's.
            button->setPosition(kWidth - size.width / 2.0f, size.height / 2.0f);
            addChild(button, 1);
            setm_pBtnBg(button);
        }
    }
    updateCurShow(m_nGun);
    return true;
}

void SelectGunItem::setTag(int tag) {
    engine::LayerColor::setTag(tag);
    m_nGun = tag;
    updateCurShow(m_nGun);
}

void SelectGunItem::updateCurShow(int gun) {
    const UISetLayerb* state = UISetLayerb::shared();
    if (!state->isGunHasUnClock(gun)) m_nState = 0;
    else if (!state->isGunHasBuy(gun)) m_nState = 1;
    else m_nState = state->isGunHasEquip(gun) ? 3 : 2;
}

SelectGunScrollView::~SelectGunScrollView() {
    engine::safeRelease(m_pPageLayer);
}

void SelectGunScrollView::setm_pPageLayer(engine::Array* cards) {
    engine::assignRetained(m_pPageLayer, cards);
}

bool SelectGunScrollView::init() {
    if (!engine::Layer::init()) return false;
    setm_pPageLayer(engine::Array::createWithCapacity(5));
    return m_pPageLayer != nullptr;
}

void SelectGunScrollView::addPage(SelectGunItem* card) {
    if (!card || !m_pPageLayer) return;
    const float before = static_cast<float>(m_pPageLayer->count());
    card->setContentSize(engine::Size{SelectGunItem::kWidth, SelectGunItem::kHeight});
    card->setPosition(0.0f, -(before + 1.0f) * kCardPitch);
    addChild(card);
    m_pPageLayer->addObject(card);
    m_nItemCount = static_cast<int32_t>(m_pPageLayer->count());
    m_fScrollMin = 0.0f;
    m_fScrollMax = static_cast<float>(m_nItemCount) * kScrollRowHeight - kScrollVisibleHeight;
}

void SelectGunScrollView::updateItemView() {
    if (!m_pPageLayer) return;
    for (engine::Ref* object : *m_pPageLayer) {
        auto* card = static_cast<SelectGunItem*>(object);
        card->updateCurShow(card->getTag());
    }
}

SelectGunItem* SelectGunScrollView::getItem(int index) const {
    if (!m_pPageLayer || index < 0) return nullptr;
    return static_cast<SelectGunItem*>(m_pPageLayer->objectAtIndex(static_cast<size_t>(index)));
}
