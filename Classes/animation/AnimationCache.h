#pragma once
// One parsed animation file as the process-wide cache keeps it: the names from the file and the
// paths it was loaded under, and its clips in file order.
#include <new>
#include <string>

#include "animation/RefArray.h"
#include "animation/SpriteCache.h"

class AnimationCache : public engine::Ref {
public:
    // The caller holds the one reference of the new record.
    static AnimationCache* make() { return new (std::nothrow) AnimationCache(); }

    // The animation's own name, from the file.
    const std::string& getName() const { return m_sName; }
    void setName(std::string name) { m_sName = std::move(name); }
    // Folder + file name ("anim/hero0.dat"): what the cache is looked up by.
    const std::string& getKey() const { return m_sKey; }
    void setKey(std::string key) { m_sKey = std::move(key); }
    // Folder + sheet name.
    const std::string& getPlistName() const { return m_sPlistName; }
    void setPlistName(std::string path) { m_sPlistName = std::move(path); }
    // Folder + the sheet's texture file name; empty when the sheet names no texture.
    const std::string& getTextureName() const { return m_sTextureName; }
    void setTextureName(std::string path) { m_sTextureName = std::move(path); }

    const RefArray<SpriteCache>& getSprites() const { return m_pSprites; }
    void addSprite(SpriteCache* sprite) { m_pSprites.push_back(sprite); }
    void removeAllSprites() { m_pSprites.clear(); }

private:
    AnimationCache() = default;

    std::string m_sName;
    std::string m_sKey;
    std::string m_sPlistName;
    std::string m_sTextureName;
    RefArray<SpriteCache> m_pSprites;
};
