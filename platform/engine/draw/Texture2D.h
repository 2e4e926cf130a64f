#pragma once
// A texture of the headless engine: the image's name and its size read from the file header. No
// pixels are kept; a missing or unreadable image is a texture of size 0.
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    // Not cached; the texture cache is the usual way in.
    static Texture2D* create(const std::string& path, const std::string& fullPath, int width, int height);

    // The name it was asked for, and the file it resolved to (empty when missing).
    const std::string& getPath() const { return m_path; }
    const std::string& getFullPath() const { return m_fullPath; }
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(static_cast<float>(m_width), static_cast<float>(m_height)); }
    // False for the size-0 stand-in of a missing image.
    bool isValid() const { return m_width > 0 && m_height > 0; }

    // Kept for the code that sets them; nothing is filtered headless.
    void setAntiAliasTexParameters() { m_antiAlias = true; }
    void setAliasTexParameters() { m_antiAlias = false; }
    bool isAntiAlias() const { return m_antiAlias; }

private:
    friend class TextureCache;
    Texture2D() = default;
    // One reference, owned by the caller (the cache), not the pool.
    static Texture2D* createOwned(const std::string& path, const std::string& fullPath, int width, int height);
    std::string m_path;
    std::string m_fullPath;
    int m_width = 0;
    int m_height = 0;
    bool m_antiAlias = true;
};

}  // namespace engine
