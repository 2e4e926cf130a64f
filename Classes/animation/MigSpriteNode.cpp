/*
 * Loads clips into a node and plays one of them against a clock. initWithFile has the loader run
 * first, then makes the draw node, then shows a clip, because the later steps use what the earlier
 * ones set up. An update turns elapsed time into a loop count and a position within the loop;
 * updateSprite maps that position to a frame, and rebuildDrawNode swaps the sprites. The callbacks
 * come last in an update, since a handler may start another clip or drop the node.
 */
#include "animation/MigSpriteNode.h"

#include <cmath>
#include <limits>
#include <new>

#include "animation/MigAnimationLoader.h"
#include "engine/system/Log.h"
#include "engine/draw/SpriteBatchNode.h"

namespace {

constexpr const char* kTag = "MigSpriteNode";
// Where a held clip rests: inside its last frame.
constexpr double kHoldPosition = 0.999999;

bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    // The size test comes first because the unsigned subtraction would wrap for a string shorter
    // than the suffix.
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

template <class F>
void forEachChildOf(engine::Node* parent, F&& f) {
    // The draw node is null for a batched node without a texture, so the setters can pass it here
    // unchecked.
    if (!parent) return;
    for (engine::Node* child : parent->getChildren()) f(child);
}

}  // namespace

MigSpriteNode* MigSpriteNode::create(const std::string& fileName, const std::string& sheetName,
                                     const std::string& folder, bool useBatch, const std::string& defaultClip,
                                     float delayPerUnit) {
    MigSpriteNode* node = new (std::nothrow) MigSpriteNode();
    if (!node) return nullptr;
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    // The result is not looked at: a file that yields no clips still gives a node, one that shows
    // nothing.
    node->initWithFile(fileName, sheetName, folder, useBatch, defaultClip, delayPerUnit);
    return node;
}

MigSpriteNode::~MigSpriteNode() {
    engine::safeRelease(m_pDefaultSprite);
    engine::safeRelease(m_pCurrentSprite);
    engine::safeRelease(m_pDrawNode);
}

bool MigSpriteNode::init() {
    if (!engine::Node::init()) return false;
    scheduleUpdate();
    return true;
}

bool MigSpriteNode::initWithFile(const std::string& fileName, const std::string& sheetName,
                                 const std::string& folder, bool useBatch, const std::string& defaultClip,
                                 float delayPerUnit) {
    engine::logInfo(kTag, "MigSpriteNode::initWithFile:start");
    engine::logf(engine::LogLevel::Info, kTag, "MigSpriteNode::initWithFile:migXmlFile=%s.",
                 fileName.c_str());
    engine::logf(engine::LogLevel::Info, kTag, "MigSpriteNode::initWithFile:plistFile=%s.",
                 sheetName.c_str());

    MigAnimationLoader* loader = new (std::nothrow) MigAnimationLoader(folder);
    if (loader) {
        if (endsWith(fileName, ".dat"))
            loader->loadBin(this, fileName, sheetName, useBatch);
        else if (endsWith(fileName, ".xml"))
            loader->load(this, fileName, sheetName, useBatch);
        loader->release();
    }

    engine::Node* drawNode = nullptr;
    if (!useBatch) {
        drawNode = engine::Node::create();
    } else {
        engine::logf(engine::LogLevel::Info, kTag, "MigSpriteNode::initWithFile:m_sTextureName=%s.",
                     m_sTextureName.c_str());
        // No texture, no batch: the node still plays (boxes, events) but draws nothing.
        if (!m_sTextureName.empty())
            drawNode = engine::SpriteBatchNode::create(m_sTextureName, kBatchCapacity);
    }
    engine::logInfo(kTag, "MigSpriteNode::initWithFile:0");
    // On a repeated load the old draw node has to leave the child list as well as lose the
    // reference held here.
    if (m_pDrawNode) {
        removeChild(m_pDrawNode, true);
        engine::safeRelease(m_pDrawNode);
    }
    if (drawNode) {
        engine::assignRetained(m_pDrawNode, drawNode);
        addChild(drawNode);
    }
    engine::logInfo(kTag, "MigSpriteNode::initWithFile:1");
    engine::logInfo(kTag, "MigSpriteNode::initWithFile:2");

    MigSprite* first = defaultClip.empty() ? nullptr : getSpriteChildByName(defaultClip);
    // An unknown or empty clip name falls back to the first clip; with no clips at all this stays
    // null and so does the default.
    if (!first) first = getSpriteChildByIndex(0);
    setDefaultSprite(first);

    engine::logInfo(kTag, "MigSpriteNode::initWithFile:end");
    // Build the clips before showing one: the first frame needs the draw node.
    m_pCurrentFrame = nullptr;
    // The frame pointer is only borrowed from the clip, so it is cleared before the clip is let
    // go. Being null, it also makes updateSprite see a change and fill the new draw node.
    engine::safeRelease(m_pCurrentSprite);
    if (first) setCurrentSprite(first);
    // setCurrentSprite worked out the clip length with the previous delay; this replaces it with
    // the length for the new one.
    setDelayPerUnit(delayPerUnit);
    setBlendFunc(m_blendFunc);
    return true;
}

void MigSpriteNode::update(float dt) {
    updateAnimation(dt);
}

void MigSpriteNode::recomputeClipLength() {
    // The product is taken in double and narrowed once: 12 units at 1/60 second each give 0.2
    // seconds.
    m_fClipLength = m_pCurrentSprite
                        ? static_cast<float>(static_cast<double>(m_pCurrentSprite->getTotalUnits()) *
                                             static_cast<double>(m_fDelayPerUnit))
                        : 0.0f;
}

void MigSpriteNode::setDelayPerUnit(float seconds) {
    m_fDelayPerUnit = seconds;
    recomputeClipLength();
}

void MigSpriteNode::setDefaultSprite(MigSprite* clip) {
    engine::assignRetained(m_pDefaultSprite, clip);
}

void MigSpriteNode::addSprite(MigSprite* clip) {
    m_pSprites.push_back(clip);
}

MigSprite* MigSpriteNode::getSpriteChildByName(const std::string& name) const {
    // When two clips share a name, the one added first is found.
    for (MigSprite* clip : m_pSprites)
        if (clip->getName() == name) return clip;
    return nullptr;
}

MigSprite* MigSpriteNode::getSpriteChildByIndex(int index) const {
    if (index < 0) return nullptr;
    return m_pSprites.at(static_cast<size_t>(index));
}

// Choosing the clip that is already current only resets the clock and the counters; its shown
// frame stays until the next update. The loop count is left alone, which is why runAnimation sets
// it afterwards.
void MigSpriteNode::setCurrentSprite(MigSprite* clip) {
    m_nExecutedLoops = 0;
    m_bDone = false;
    m_fElapsed = 0.0f;
    if (clip != m_pCurrentSprite) {
        engine::assignRetained(m_pCurrentSprite, clip);
        recomputeClipLength();
        updateSprite(0.0);
        // The first frame is already showing, so the next update would see no frame change; this
        // flag lets its key frame be reported all the same.
        m_bNewSprite = true;
    }
}

bool MigSpriteNode::runAnimation(MigSprite* clip, uint32_t loops, bool backToDefault) {
    if (!clip) return false;
    setCurrentSprite(clip);
    // A count of 0 means the clip loops without end.
    m_nLoopCount = loops;
    m_nExecutedLoops = 0;
    m_bBackToDefault = backToDefault;
    return true;
}

bool MigSpriteNode::runAnimation(const std::string& name, uint32_t loops, bool backToDefault) {
    MigSprite* clip = getSpriteChildByName(name);
    if (!clip) {
        engine::logf(engine::LogLevel::Warn, kTag,
                     "MigAnimation-runAnimation:cannot find animation by name=%s.", name.c_str());
        return false;
    }
    return runAnimation(clip, loops, backToDefault);
}

bool MigSpriteNode::runAnimation(int index, uint32_t loops, bool backToDefault) {
    return runAnimation(getSpriteChildByIndex(index), loops, backToDefault);
}

void MigSpriteNode::updateAnimation(float dt) {
    if (!m_pCurrentSprite) return;
    // A handler may drop its last reference to this node from inside a callback.
    retain();
    // A broken frame time would wreck the clock for good; it counts as no time.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;

    // Taken before the clock moves, so that the key-frame test below can tell whether this update
    // changed the frame.
    const MigFrame* const before = m_pCurrentFrame;
    m_fElapsed += dt;
    // A clip of length 0 completes one loop per update and shows nothing, so a counted run of it
    // still ends (actors waiting for the end are not stuck).
    double r = m_fClipLength > 0.0f ? static_cast<double>(m_fElapsed) / static_cast<double>(m_fClipLength)
                                    : static_cast<double>(m_nExecutedLoops) + 1.0;
    bool ended = false;
    // The whole part of r is the number of loops the clock has passed, but an update counts at
    // most one. With a 0.5 second clip and 1.3 seconds elapsed, r is 2.6: the count goes from 0 to
    // 1 now and to 2 on the next update, while the position is 0.6 at once.
    if (std::floor(r) > static_cast<double>(m_nExecutedLoops)) {
        const uint32_t old = m_nExecutedLoops;
        if (m_nExecutedLoops < std::numeric_limits<uint32_t>::max()) ++m_nExecutedLoops;
        if (m_nLoopCount != 0 && m_nExecutedLoops >= m_nLoopCount) {
            // The clock keeps running while a finished clip is held, so this branch is entered
            // again later; comparing the old count makes the end be reported once per run.
            ended = old < m_nLoopCount;
            if (m_bBackToDefault && m_pDefaultSprite) {
                // This resets the clock and the done flag, which is set again below. The zero loop
                // count then lets the default clip run on without end.
                setCurrentSprite(m_pDefaultSprite);
                m_nLoopCount = 0;
                r = 0.0;
            } else {
                r = kHoldPosition;
                // Pinned to the limit so that the count does not grow while the clip is held.
                m_nExecutedLoops = m_nLoopCount;
            }
        }
    } else if (m_nLoopCount != 0 && m_nExecutedLoops >= m_nLoopCount) {
        r = kHoldPosition;
    }

    // Dropping the whole loops leaves a position from 0 up to but not including 1; the hold
    // position passes through unchanged.
    updateSprite(r - std::floor(r));

    if ((m_bNewSprite || m_pCurrentFrame != before) && m_pCurrentFrame && m_pCurrentFrame->getFlag() > 0) {
        m_keyFrameParameter.setFlag(m_pCurrentFrame->getFlag());
        // Cleared before the callback, because a handler that starts a different clip sets it
        // again for that clip's first frame.
        m_bNewSprite = false;
        onKeyFrame();
    }
    if (ended) {
        // Done even when a key-frame handler just started another clip: the counted one ended.
        m_bDone = true;
        onAnimationDone();
    }
    // Pairs with the retain above and may destroy the node, so no member may be touched after it.
    release();
}

void MigSpriteNode::onKeyFrame() {
    // The handler is a plain pointer with no reference held; whoever sets it must reset it to null
    // before the handler goes away.
    if (m_pHandler) m_pHandler->KeyFrameEvent(this, &m_keyFrameParameter);
}

void MigSpriteNode::onAnimationDone() {
    if (m_pHandler) m_pHandler->animationDone(this);
}

// Durations 5, 10, 5 make 20 units: position 0.6 is unit 12, in the second frame, and the hold
// position is unit 19.99998, in the last. Position 1 would fall outside the table and show
// nothing, hence a hold position just below it.
void MigSpriteNode::updateSprite(double position) {
    MigFrame* frame = nullptr;
    if (m_pCurrentSprite)
        frame =
            m_pCurrentSprite->frameAtUnits(static_cast<double>(m_pCurrentSprite->getTotalUnits()) * position);
    if (frame == m_pCurrentFrame) return;
    m_pCurrentFrame = frame;
    rebuildDrawNode();
}

void MigSpriteNode::rebuildDrawNode() {
    if (!m_pDrawNode) return;
    // The frame's own list still holds the sprites, so they outlive this and can be added again
    // when the frame returns.
    m_pDrawNode->removeAllChildrenWithCleanup(true);
    if (!m_pCurrentFrame) return;
    for (engine::Sprite* sprite : m_pCurrentFrame->getModuleSprites()) {
        m_pDrawNode->addChild(sprite);
        // Sprites of frames not on show are missed by setColor and setOpacity, so they take the
        // current values as they come in.
        sprite->setColor(m_color);
        sprite->setOpacity(m_nOpacity);
    }
}

void MigSpriteNode::setOpacity(uint8_t opacity) {
    m_nOpacity = opacity;
    auto apply = [opacity](engine::Node* child) {
        if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(child)) rgba->setOpacity(opacity);
    };
    forEachChildOf(this, apply);
    // The sprites are children of the draw node, not of this node, so they need a pass of their
    // own.
    forEachChildOf(m_pDrawNode, apply);
}

void MigSpriteNode::setColor(const engine::Color3B& color) {
    m_color = color;
    auto apply = [&color](engine::Node* child) {
        if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(child)) rgba->setColor(color);
    };
    forEachChildOf(this, apply);
    forEachChildOf(m_pDrawNode, apply);
}

void MigSpriteNode::setBlendFunc(const engine::BlendFunc& blendFunc) {
    m_blendFunc = blendFunc;
    auto apply = [&blendFunc](engine::Node* child) {
        if (auto* blend = dynamic_cast<engine::BlendProtocol*>(child)) blend->setBlendFunc(blendFunc);
    };
    forEachChildOf(this, apply);
    forEachChildOf(m_pDrawNode, apply);
}

void MigSpriteNode::setFlipX(bool flip) {
    m_bFlipX = flip;
    // The absolute value makes repeated calls harmless: a scale of -2 stays -2 when flipped again
    // and becomes 2 when the flip is taken off.
    const float s = std::fabs(getScaleX());
    setScaleX(flip ? -s : s);
}

void MigSpriteNode::setFlipY(bool flip) {
    m_bFlipY = flip;
    const float s = std::fabs(getScaleY());
    setScaleY(flip ? -s : s);
}

std::string MigSpriteNode::describeExtra() const {
    std::string s = "anim=" + m_sXmlName;
    if (m_pCurrentSprite) s += " clip=" + m_pCurrentSprite->getName();
    return s;
}
