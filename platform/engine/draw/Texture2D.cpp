/*
 * Builds textures in two ownership forms: createOwned leaves the first reference with its caller,
 * while create passes it to the autorelease pool. Negative sizes are stored as 0.
 */
#include "engine/draw/Texture2D.h"

namespace engine {

Texture2D* Texture2D::createOwned(const std::string& path, const std::string& fullPath, int width, int height) {
    auto* t = new (std::nothrow) Texture2D();
    if (t == nullptr) return nullptr;
    t->m_path = path;
    t->m_fullPath = fullPath;
    t->m_width = width > 0 ? width : 0;
    t->m_height = height > 0 ? height : 0;
    return t;
}

Texture2D* Texture2D::create(const std::string& path, const std::string& fullPath, int width, int height) {
    Texture2D* t = createOwned(path, fullPath, width, height);
    if (t) t->autorelease();
    return t;
}

}  // namespace engine
