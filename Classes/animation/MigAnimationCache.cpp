/*
 * Turns cached animation records into live objects for a node. A build looks the record up by key,
 * registers its sprite sheet, then works down through clips and frames to the module sprites. The
 * sheet comes first because modules find their images by sheet frame name. Objects from a make()
 * call carry one reference, released here once the parent has been given the object.
 */
#include "animation/MigAnimationCache.h"

#include "animation/MigFrame.h"
#include "animation/MigSprite.h"
#include "animation/MigSpriteNode.h"
#include "engine/system/Log.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"

namespace {
constexpr const char* kTag = "MigAnimationCache";
}

MigAnimationCache* MigAnimationCache::s_pShared = nullptr;

MigAnimationCache* MigAnimationCache::getShared() {
    if (!s_pShared) s_pShared = new MigAnimationCache();
    return s_pShared;
}

void MigAnimationCache::purgeAll() {
    delete s_pShared;
    s_pShared = nullptr;
}

MigAnimationCache::~MigAnimationCache() {
    m_pLastAnimation = nullptr;
    m_pAnimations.clear();
}

// Linear search; the pointer is borrowed and good while the record stays in the cache.
AnimationCache* MigAnimationCache::getAnimationCache(const std::string& key) const {
    for (AnimationCache* record : m_pAnimations)
        if (record->getKey() == key) return record;
    return nullptr;
}

void MigAnimationCache::addAnimationCache(AnimationCache* record) {
    m_pAnimations.push_back(record);
}

void MigAnimationCache::removeAnimationCache(const std::string& key) {
    for (size_t i = 0; i < m_pAnimations.size(); ++i) {
        if (m_pAnimations[i]->getKey() != key) continue;
        // Compared before the removal, so the unowned pointer cannot be left naming a record that
        // is gone.
        if (m_pAnimations[i] == m_pLastAnimation) m_pLastAnimation = nullptr;
        m_pAnimations.removeAt(i);
        // Stops at the first match: a second record with the same key would stay and be found by
        // the next lookup.
        return;
    }
}

void MigAnimationCache::removeAllCache() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The sheet paths live in the records, so the frames must go before the records do.
    for (const AnimationCache* record : m_pAnimations)
        if (!record->getPlistName().empty()) frames->removeSpriteFramesFromFile(record->getPlistName());
    m_pLastAnimation = nullptr;
    m_pAnimations.clear();
}

bool MigAnimationCache::createAnimationFromCache(MigSpriteNode* node, const std::string& key, bool useBatch) {
    AnimationCache* record = getAnimationCache(key);
    // Checked before anything changes, so on false the node and the last-build fields are as they
    // were.
    if (!record || !node) return false;
    m_pLastAnimation = record;
    m_bLastUseBatch = useBatch;
    // Every build registers the sheet: it may have been dropped since the record was read.
    if (!record->getPlistName().empty())
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(record->getPlistName());

    node->setName(record->getName());
    node->setXmlName(record->getKey());
    node->setPlistName(record->getPlistName());
    node->setTextureName(record->getTextureName());
    for (const SpriteCache* cached : record->getSprites()) {
        MigSprite* clip = createSpriteFromCache(cached);
        // A clip that cannot be made is left out, and the ones after it move up a place.
        if (!clip) continue;
        node->addSprite(clip);
        clip->release();
    }
    return true;
}

MigSprite* MigAnimationCache::createSpriteFromCache(const SpriteCache* cached) const {
    if (!cached) return nullptr;
    MigSprite* clip = MigSprite::make(cached->getName());
    if (!clip) return nullptr;
    for (const FrameCache* cachedFrame : cached->getFrames()) {
        MigFrame* frame = createFrameFromCache(cachedFrame);
        if (!frame) continue;
        clip->addFrame(frame);
        frame->release();
    }
    // Runs once, after the last frame is in, so that it sees the complete clip.
    clip->refreshFrameInfo();
    return clip;
}

MigFrame* MigAnimationCache::createFrameFromCache(const FrameCache* cached) const {
    if (!cached) return nullptr;
    MigFrame* frame = MigFrame::make();
    if (!frame) return nullptr;
    frame->setRectRed(cached->getRectRed());
    frame->setRectGreen(cached->getRectGreen());
    frame->setDuration(cached->getDuration());
    frame->setFlag(cached->getFlag());

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const ModuleCache* module : cached->getModules()) {
        engine::SpriteFrame* sheetFrame = frames->findSpriteFrame(module->getName());
        if (!sheetFrame) {
            engine::logf(engine::LogLevel::Warn, kTag,
                         "MigAnimationCache: no sheet frame [%s]; module skipped.",
                         module->getName().c_str());
            // Only this module is lost; the frame keeps its boxes, duration and flag, so the
            // clip's timing does not change.
            continue;
        }
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(sheetFrame);
        if (!sprite) continue;
        const engine::Size size = sprite->getContentSize();
        const float w = size.width;
        const float h = size.height;
        sprite->setAnchorPoint({0.5f, 0.5f});
        const int32_t rotate = module->getRotate();
        // Any other angle is drawn unrotated.
        if (rotate == 90 || rotate == 180 || rotate == 270) sprite->setRotation(static_cast<float>(rotate));
        if (module->getFlip() == 1) sprite->setScaleX(-1.0f);
        if (module->getFlip() == 2) sprite->setScaleY(-1.0f);
        // (x, y) is the top-left corner of the drawn bounds, right of and below the origin.
        const float x = static_cast<float>(module->getX());
        const float y = static_cast<float>(module->getY());
        // The anchor is the centre, so half the drawn size is added. A quarter turn swaps width
        // and height: a 40 by 20 image at (10, 5) is centred at (30, -15) upright, but at (20,
        // -25) when turned by 90.
        if (rotate == 90 || rotate == 270)
            sprite->setPosition(x + h / 2.0f, -y - w / 2.0f);
        else
            sprite->setPosition(x + w / 2.0f, -y - h / 2.0f);
        frame->addModuleSprite(sprite);
    }
    return frame;
}
