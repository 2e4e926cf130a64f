#pragma once
// The process-wide cache of parsed animation files. Each file is parsed once per run; every node
// built from it gets its own clips, frames and module sprites, and only the records are shared.
#include <string>

#include "animation/AnimationCache.h"
#include "animation/RefArray.h"

class MigSpriteNode;
class MigSprite;
class MigFrame;

class MigAnimationCache {
public:
    // Created empty on first use.
    static MigAnimationCache* getShared();
    // Empties the cache and deletes it; a later getShared() makes a new, empty one.
    static void purgeAll();

    // First record whose key equals key byte for byte, in insertion order; null when none.
    AnimationCache* getAnimationCache(const std::string& key) const;
    // The cache keeps a reference.
    void addAnimationCache(AnimationCache* record);
    // Removes the first record with that key.
    void removeAnimationCache(const std::string& key);
    // Takes every record's sheet frames out of the sprite-frame cache, then drops the records.
    void removeAllCache();
    size_t getCount() const { return m_pAnimations.size(); }

    // Registers the sheet's frames and gives the node the record's names and fresh clips.
    // False when the key is not cached.
    bool createAnimationFromCache(MigSpriteNode* node, const std::string& key, bool useBatch);
    // New objects that the caller holds one reference of.
    MigSprite* createSpriteFromCache(const SpriteCache* clip) const;
    MigFrame* createFrameFromCache(const FrameCache* frame) const;

    // The most recent node build (stored, never read).
    AnimationCache* getLastAnimationCache() const { return m_pLastAnimation; }
    bool getLastUseBatch() const { return m_bLastUseBatch; }

private:
    MigAnimationCache() = default;
    ~MigAnimationCache();
    MigAnimationCache(const MigAnimationCache&) = delete;
    MigAnimationCache& operator=(const MigAnimationCache&) = delete;

    RefArray<AnimationCache> m_pAnimations;
    AnimationCache* m_pLastAnimation = nullptr;  // not owned; cleared when records go
    bool m_bLastUseBatch = false;

    static MigAnimationCache* s_pShared;
};
