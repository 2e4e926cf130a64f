/*
 * Puts one face sprite inside a touch layer and turns touches into calls of four handlers. The
 * factories run init first and then initWithFrame or initWithSprite, which install the face
 * through setFace. A touch that passes the tests in onTouchBegan is remembered by its id, and
 * later move, end and cancel events count only while that press is held by that id. Pressing,
 * releasing and enabling swap the picture through showFrame, which works only in frame mode;
 * colour and opacity are copied to the children by hand.
 */
#include "ui/SpriteButton.h"

#include <new>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/system/Log.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrame.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"
#include "engine/core/Touch.h"

namespace {

constexpr const char* kTag = "SpriteButton";
constexpr float kZoomSeconds = 0.1f;
constexpr float kZoomScale = 1.1f;
constexpr int kZoomActionTag = 0x5b7;

// The object is deleted directly if init fails, since it is not in the pool yet. The result of the
// second step is dropped, so a button that got no face still comes back non-null.
template <class Init>
SpriteButton* makeButton(SpriteButton* button, Init&& init) {
    if (!button) return nullptr;
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    init(button);
    return button;
}

}  // namespace

// Gives back the references assignRetained took; the face belongs to the child list and needs no
// release here.
SpriteButton::~SpriteButton() {
    engine::safeRelease(m_pNormalFrame);
    engine::safeRelease(m_pHighlightFrame);
    engine::safeRelease(m_pDisableFrame);
}

SpriteButton* SpriteButton::createWithFrame(engine::SpriteFrame* normal, engine::SpriteFrame* highlight,
                                            engine::SpriteFrame* disable) {
    ENGINE_ASSERT(normal != nullptr, "normal frame cannot be null!");
    return makeButton(new (std::nothrow) SpriteButton(),
                      [&](SpriteButton* b) { b->initWithFrame(normal, highlight, disable); });
}

SpriteButton* SpriteButton::createWithSprite(engine::Sprite* sprite) {
    ENGINE_ASSERT(sprite != nullptr, "SpriteButton::createWithSprite(sprite)-sprite cannot be null!");
    return makeButton(new (std::nothrow) SpriteButton(), [&](SpriteButton* b) { b->initWithSprite(sprite); });
}

SpriteButton* SpriteButton::createWithFrameName(const std::string& normal, const std::string& highlight,
                                                const std::string& disable) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* n = cache->findSpriteFrame(normal);
    if (!n)
        engine::logf(engine::LogLevel::Error, kTag, "no frame %s: the button stays inert", normal.c_str());
    engine::SpriteFrame* h = highlight.empty() ? nullptr : cache->findSpriteFrame(highlight);
    engine::SpriteFrame* d = disable.empty() ? nullptr : cache->findSpriteFrame(disable);
    if (!highlight.empty() && !h)
        engine::logf(engine::LogLevel::Warn, kTag, "no frame %s", highlight.c_str());
    if (!disable.empty() && !d) engine::logf(engine::LogLevel::Warn, kTag, "no frame %s", disable.c_str());
    return createWithFrame(n, h, d);
}

SpriteButton* SpriteButton::createWithFile(const std::string& imageFile) {
    engine::Sprite* sprite = nullptr;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(imageFile);
    if (texture && texture->isValid()) sprite = engine::Sprite::createWithTexture(texture);
    if (!sprite)
        engine::logf(engine::LogLevel::Error, kTag, "no image %s: the button stays inert", imageFile.c_str());
    return createWithSprite(sprite);
}

bool SpriteButton::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    // Placed by its centre, like a sprite.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    // Zero until setFace copies the face's size, so a button without a face has no area.
    setContentSize(engine::Size{});
    return true;
}

bool SpriteButton::initWithFrame(engine::SpriteFrame* normal, engine::SpriteFrame* highlight,
                                 engine::SpriteFrame* disable) {
    m_bSpriteMode = false;
    setHighlightFrame(highlight);
    setDisableFrame(disable);
    if (!normal) return false;  // inert: no face, never hit
    engine::assignRetained(m_pNormalFrame, normal);
    setFace(engine::Sprite::createWithSpriteFrame(normal));
    return m_pFace != nullptr;
}

bool SpriteButton::initWithSprite(engine::Sprite* sprite) {
    m_bSpriteMode = true;
    if (!sprite) return false;
    setFace(sprite);
    return true;
}

// The old face leaves with its actions cleaned up, while a face taken from another parent keeps
// its running actions. The button takes the face's size: a face of 80 by 40 sits at 40, 20. Later
// frame swaps do not set the button's size again.
void SpriteButton::setFace(engine::Sprite* face) {
    if (m_pFace) removeChild(m_pFace, true);
    m_pFace = face;
    if (!face) return;
    if (face->getParent()) face->removeFromParentAndCleanup(false);
    addChild(face);
    setContentSize(face->getContentSize());
    face->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    face->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
}

void SpriteButton::showFrame(engine::SpriteFrame* frame) {
    if (m_pFace && frame && !m_bSpriteMode) m_pFace->setDisplayFrame(frame);
}

void SpriteButton::cleanup() {
    engine::Layer::cleanup();
}

void SpriteButton::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// ---- handlers -----------------------------------------------------------------------------------

void SpriteButton::setPressedDownHandler(engine::Ref* target, engine::SelMenuHandler selector) {
    m_tPressedDown = Handler{target, selector};
}
void SpriteButton::setPressedUpHandler(engine::Ref* target, engine::SelMenuHandler selector) {
    m_tPressedUp = Handler{target, selector};
}
void SpriteButton::setPressedMoveInsideHandler(engine::Ref* target, engine::SelMenuHandler selector) {
    m_tPressedMoveInside = Handler{target, selector};
}
void SpriteButton::setPressedMoveOutsideHandler(engine::Ref* target, engine::SelMenuHandler selector) {
    m_tPressedMoveOutside = Handler{target, selector};
}

void SpriteButton::call(const Handler& handler) {
    if (handler.target && handler.selector) (handler.target->*handler.selector)(this);
}

// ---- colour -------------------------------------------------------------------------------------

void SpriteButton::setOpacity(uint8_t opacity) {
    // Kept for getOpacity; only children present now get the value, and one added later has to be
    // set on its own.
    m_cOpacity = opacity;
    for (engine::Node* child : getChildren()) {
        if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(child)) rgba->setOpacity(opacity);
    }
}

void SpriteButton::setColor(const engine::Color3B& color) {
    m_tColor = color;
    for (engine::Node* child : getChildren()) {
        if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(child)) rgba->setColor(color);
    }
}

void SpriteButton::setOpacityModifyRGB(bool value) {
    m_bOpacityModifyRGB = value;
    for (engine::Node* child : getChildren()) {
        if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(child)) rgba->setOpacityModifyRGB(value);
    }
}

// ---- frames and enable --------------------------------------------------------------------------

void SpriteButton::setNormalFrame(engine::SpriteFrame* frame) {
    engine::assignRetained(m_pNormalFrame, frame);
    // Replaces the picture at once but does not make a face, so a faceless button stays inert.
    showFrame(frame);
}

void SpriteButton::setHighlightFrame(engine::SpriteFrame* frame) {
    engine::assignRetained(m_pHighlightFrame, frame);
}

void SpriteButton::setDisableFrame(engine::SpriteFrame* frame) {
    engine::assignRetained(m_pDisableFrame, frame);
}

void SpriteButton::setEnable(bool enable) {
    // A repeated call changes nothing, so a new unable colour shows only at the next change from
    // enabled to disabled.
    if (m_bEnable == enable) return;
    m_bEnable = enable;
    if (enable) {
        showFrame(m_pNormalFrame);
        // White removes the tint, and with it any colour set earlier through setColor.
        setColor(engine::Color3B{255, 255, 255});
    } else if (!m_pDisableFrame) {
        setColor(m_tUnableColor);
    } else {
        showFrame(m_pDisableFrame);
    }
}

// ---- presses ------------------------------------------------------------------------------------

void SpriteButton::onPressedDown() {
    if (m_pHighlightFrame) showFrame(m_pHighlightFrame);
    call(m_tPressedDown);
}

void SpriteButton::onPressedUp() {
    if (m_pNormalFrame) showFrame(m_pNormalFrame);
    call(m_tPressedUp);
}

void SpriteButton::onPressedMoveInside() {
    call(m_tPressedMoveInside);
}

void SpriteButton::onPressedMoveOutside() {
    call(m_tPressedMoveOutside);
}

void SpriteButton::onPressedCancel() {
    m_bPressed = false;
    showFrame(m_pNormalFrame);
    // A zoom still running would write its own scale over the 1.0 set next.
    stopActionByTag(kZoomActionTag);
    setScale(1.0f);
}

// Starts at the parent; onTouchBegan tests the button's own flag separately.
bool SpriteButton::isAllParentVisible() const {
    for (const engine::Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

bool SpriteButton::isTouchInside(const engine::Touch* touch) const {
    if (!touch) return false;
    engine::Vec2 point = touch->getLocation();
    // The bounding box is in the parent's space, so the touch is brought there first; with no
    // parent the location is used as it is.
    if (const engine::Node* parent = getParent()) point = parent->convertToNodeSpace(point);
    return boundingBox().containsPoint(point);
}

// The tag keeps one zoom at a time: a quick release stops the growth and shrinks from the scale
// reached so far, and actions with other tags go on.
void SpriteButton::zoomTo(float scale, float seconds) {
    stopActionByTag(kZoomActionTag);
    engine::Action* zoom = engine::ScaleTo::create(seconds, scale);
    if (!zoom) return;
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

// While finger 0 holds the button, finger 1 is refused as long as the dispatcher still knows touch
// 0. If it does not, the old press is stale: it is dropped and finger 1 is tested like a first
// touch.
bool SpriteButton::onTouchBegan(engine::Touch* touch) {
    // One finger at a time: a second finger neither steals nor ends the first one's press.
    if (m_bPressed && touch && touch->getId() != m_nPressedTouchId &&
        engine::Director::getInstance()->getTouchDispatcher()->getTouch(m_nPressedTouchId)) {
        return false;
    }
    m_bPressed = false;
    // A null touch ends here too, since isTouchInside refuses it, so getId below is not called on
    // null.
    if (!m_pFace || !m_bEnable || !isVisible() || !isAllParentVisible() || !isTouchInside(touch))
        return false;
    m_bPressed = true;
    m_nPressedTouchId = touch->getId();
    // Held across the handler: a handler that removes the button (or its screen) must not free it
    // under our feet; the pool's release comes at the end of the frame anyway.
    retain();
    onPressedDown();
    // The handler may have cancelled the press; growing then would leave the button enlarged with
    // no release to shrink it.
    if (m_bZoomInOnHighlight && m_bPressed) zoomTo(kZoomScale, kZoomSeconds);
    autorelease();
    return true;
}

bool SpriteButton::isPressingTouch(const engine::Touch* touch) const {
    // A null touch matches whichever finger is pressing.
    return m_bPressed && (!touch || touch->getId() == m_nPressedTouchId);
}

void SpriteButton::onTouchMoved(engine::Touch* touch) {
    if (!isPressingTouch(touch)) return;
    if (isTouchInside(touch)) {
        onPressedMoveInside();
    } else {
        onPressedMoveOutside();
    }
}

void SpriteButton::onTouchEnded(engine::Touch* touch) {
    if (!isPressingTouch(touch)) return;
    // Cleared before the handler, so the handler sees isPressed as false and may start from a
    // finished press.
    m_bPressed = false;
    retain();
    onPressedUp();
    // The scale test covers a button whose zoom flag was switched off during the press: at 1.1 it
    // still goes back to 1.0 in 0.1 seconds.
    if (m_bZoomInOnHighlight || getScale() > 1.0f) zoomTo(1.0f, kZoomSeconds);
    autorelease();
}

void SpriteButton::onTouchCancelled(engine::Touch* touch) {
    if (!isPressingTouch(touch)) return;
    // No handler is told of a cancel; the press is dropped and the look reset.
    onPressedCancel();
}

// A disabled button without a face reads "inert disabled".
std::string SpriteButton::describeExtra() const {
    std::string extra = m_pFace ? m_pFace->describeExtra() : std::string("inert");
    if (!m_bEnable) extra += " disabled";
    return extra;
}
