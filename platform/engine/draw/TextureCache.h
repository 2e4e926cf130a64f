#pragma once
// Textures by path. Images are read once (only their header); the cache holds one reference to each
// texture, so a texture whose count is 1 is used by nothing else and `removeUnusedTextures` drops it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();
    // Releases every texture the cache holds (objects still using one keep it alive).
    static void destroyInstance();
    ~TextureCache();

    // The cached texture for the path, loading it first. Never null: a missing or unreadable image
    // gives a size-0 texture (cached too, so it is reported once) and a log line.
    Texture2D* addImage(const std::string& path);
    // Null when the path is not resident.
    Texture2D* textureForKey(const std::string& path) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    // Drops every texture nothing else holds.
    void removeUnusedTextures();
    // After the GL context was made again: every texture reads its image again, keeping the same
    // objects so the sprites using them are untouched. Returns how many were reloaded.
    size_t reloadAllTextures();

    // Residency, for tests and the host.
    bool isTextureResident(const std::string& path) const { return textureForKey(path) != nullptr; }
    size_t getTextureCount() const { return m_textures.size(); }
    // Keys (full paths, or the name as asked when the file is missing), sorted.
    std::vector<std::string> residentTextures() const;

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;

    std::map<std::string, Texture2D*> m_textures;
    static std::unique_ptr<TextureCache> s_instance;
};

}  // namespace engine
