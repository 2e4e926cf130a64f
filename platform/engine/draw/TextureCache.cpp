/*
 * Maps resolved paths to textures and holds one reference on each while its entry exists. addImage
 * fills the map and reads a file only on a miss; the removal methods drop an entry and its
 * reference together. Returned pointers are borrowed, so a caller that needs a texture beyond its
 * removal must retain it.
 */
#include "engine/draw/TextureCache.h"

#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/draw/PngInfo.h"

namespace engine {
namespace {
constexpr const char* kTag = "texture";
}

std::unique_ptr<TextureCache> TextureCache::s_instance;

TextureCache* TextureCache::getInstance() {
    if (!s_instance) s_instance.reset(new TextureCache());
    return s_instance.get();
}

void TextureCache::destroyInstance() { s_instance.reset(); }

TextureCache::~TextureCache() { removeAllTextures(); }

// Has to form keys exactly as addImage does, or textureForKey would miss textures that are cached.
std::string TextureCache::keyFor(const std::string& path) const {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    const std::string key = full.empty() ? path : full;
    const auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second;

    int width = 0;
    int height = 0;
    if (full.empty()) {
        logf(LogLevel::Error, kTag, "image not found: %s", path.c_str());
    } else {
        const Data data = FileUtils::getInstance()->getFileData(full);
        // A failed read and an unreadable header both leave the size at 0 by 0, but only the
        // header case is logged here.
        const auto size = data.isNull() ? std::nullopt : readImageSize(data.bytes(), data.size());
        if (size) {
            width = static_cast<int>(size->width);
            height = static_cast<int>(size->height);
        } else if (!data.isNull()) {
            logf(LogLevel::Error, kTag, "not a readable image: %s", path.c_str());
        }
    }
    Texture2D* texture = Texture2D::createOwned(path, full, width, height);
    if (texture == nullptr) return nullptr;
    // The reference from createOwned becomes the cache's own, so there is no retain here.
    m_textures.emplace(key, texture);
    return texture;
}

size_t TextureCache::reloadAllTextures() {
    size_t reloaded = 0;
    for (auto& entry : m_textures) {
        Texture2D* texture = entry.second;
        if (texture->m_fullPath.empty()) continue;  // never found: nothing to read again
        const Data data = FileUtils::getInstance()->getFileData(texture->m_fullPath);
        const auto size = data.isNull() ? std::nullopt : readImageSize(data.bytes(), data.size());
        // An image that can no longer be read drops to size 0, yet still counts as reloaded.
        texture->m_width = size ? static_cast<int>(size->width) : 0;
        texture->m_height = size ? static_cast<int>(size->height) : 0;
        ++reloaded;
    }
    return reloaded;
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
    // The path is tried as a key first, which spares a file lookup for full paths and finds
    // entries stored under the plain name because their file was missing.
    auto it = m_textures.find(path);
    if (it == m_textures.end()) it = m_textures.find(keyFor(path));
    return it == m_textures.end() ? nullptr : it->second;
}

// Matches by pointer, so null or a texture that is not cached changes nothing; removeTextureForKey
// relies on this when its lookup finds nothing.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) { removeTexture(textureForKey(path)); }

void TextureCache::removeAllTextures() {
    // The entries are moved out first, so the cache is already empty while the references are
    // being released.
    auto textures = std::move(m_textures);
    m_textures.clear();
    for (auto& [key, texture] : textures) texture->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<std::string> TextureCache::residentTextures() const {
    std::vector<std::string> keys;
    keys.reserve(m_textures.size());
    for (const auto& [key, texture] : m_textures) keys.push_back(key);
    return keys;
}

}  // namespace engine
