/*
 * Loads sprite sheets and hands out their frames by name. A load resolves the file, reads the
 * sheet, fetches the texture and only then registers frames, so a failure on the way leaves the
 * registered frames and sheets unchanged. Three maps work together: the frames by name, the sheet
 * that owns each frame, and the name list of each resident sheet. Removing a single frame goes
 * through eraseFrame, which keeps the three in step.
 */
#include "engine/draw/SpriteFrameCache.h"

#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/draw/SpriteFrameSheet.h"
#include "engine/draw/TextureCache.h"

namespace engine {
namespace {

constexpr const char* kTag = "spriteframe";

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The dot counts only after the last slash: "ui/menu.plist" gives "ui/menu.png", while "v1.2/menu"
// gives "v1.2/menu.png".
std::string withPngSuffix(const std::string& plist) {
    const size_t dot = plist.find_last_of('.');
    const size_t slash = plist.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return plist + ".png";
    return plist.substr(0, dot) + ".png";
}

}  // namespace

std::unique_ptr<SpriteFrameCache> SpriteFrameCache::s_instance;

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_instance) s_instance.reset(new SpriteFrameCache());
    return s_instance.get();
}

void SpriteFrameCache::destroyInstance() { s_instance.reset(); }

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

// Sheets are keyed by full path, so different spellings that resolve to one file share an entry. A
// name that does not resolve is used as it stands.
std::string SpriteFrameCache::sheetKey(const std::string& plist) const {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return full.empty() ? plist : full;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(plist);
    if (full.empty()) {
        logf(LogLevel::Error, kTag, "sprite sheet not found: %s", plist.c_str());
        return false;
    }
    // Residency is decided by the sheet alone: a different textureFile for a resident sheet has no
    // effect.
    if (m_sheets.count(full) != 0) return true;

    const ValueMap root = files->getValueMapFromFile(full);
    SheetInfo sheet;
    if (root.empty() || !readSpriteSheet(root, &sheet, plist)) {
        logf(LogLevel::Error, kTag, "sprite sheet unreadable: %s", plist.c_str());
        return false;
    }
    // The texture lives beside the sheet; names relative to the sheet's folder, as packers write them.
    std::string texturePath = textureFile;
    if (texturePath.empty()) {
        // Only a name found in the sheet gets the sheet's folder: "ui/menu.plist" naming
        // "menu.png" loads "ui/menu.png". A texture named by the caller is used unchanged.
        texturePath = sheet.textureFileName.empty() ? withPngSuffix(plist) : folderOf(plist) + sheet.textureFileName;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture->isValid()) {
        // A sheet without its picture registers nothing; screens asking for its frames get none.
        logf(LogLevel::Error, kTag, "sprite sheet %s: texture %s missing, no frames registered", plist.c_str(),
             texturePath.c_str());
        return false;
    }

    // The entry is made even when the sheet has no frames, so an empty sheet counts as resident
    // too.
    std::vector<std::string>& names = m_sheets[full];
    for (const SheetFrameInfo& f : sheet.frames) {
        names.push_back(f.name);
        const auto existing = m_frames.find(f.name);
        if (existing != m_frames.end()) {
            // Still resident from an earlier load of this sheet (or another sheet's frame of the same
            // name): keep the object sprites already hold, but let this sheet own it now.
            m_frameSheet[f.name] = full;
            continue;
        }
        // createOwned returns one reference, which becomes the cache's own; there is no extra
        // retain and no autorelease here.
        SpriteFrame* frame = SpriteFrame::createOwned(texture, Rect(f.x, f.y, f.width, f.height), f.rotated,
                                                      Vec2(f.offsetX, f.offsetY), Size(f.sourceWidth, f.sourceHeight));
        if (frame == nullptr) continue;
        frame->setName(f.name);
        m_frames.emplace(f.name, frame);
        m_frameSheet[f.name] = full;
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr) return;
    // Retaining before the release below matters when the same frame is registered again under its
    // name: otherwise the release could destroy it.
    frame->retain();
    const auto it = m_frames.find(name);
    if (it != m_frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        m_frames.emplace(name, frame);
    }
    // A frame registered under several names keeps the first as its own name.
    if (frame->getName().empty()) frame->setName(name);
    // The frame no longer belongs to a sheet, so removing the sheet that once owned this name
    // leaves it in place.
    m_frameSheet.erase(name);
}

bool SpriteFrameCache::addSpriteFrameWithImage(const std::string& name, const std::string& imageFile) {
    if (m_frames.count(name) != 0) return true;
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    if (!texture->isValid()) return false;
    const Rect rect(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    SpriteFrame* frame = SpriteFrame::createOwned(texture, rect, false, Vec2(), rect.size);
    if (frame == nullptr) return false;
    frame->setName(name);
    m_frames.emplace(name, frame);
    return true;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    const auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (frame == nullptr) logf(LogLevel::Warn, kTag, "sprite frame not found: %s", name.c_str());
    return frame;
}

// Forgetting the owning sheet is what lets a later load read the file again instead of stopping at
// the residency check. The sheet's other frames keep their owner entry, so they can still be
// removed by file. The release comes last, when no map refers to the frame.
void SpriteFrameCache::eraseFrame(std::map<std::string, SpriteFrame*>::iterator it) {
    const auto owner = m_frameSheet.find(it->first);
    if (owner != m_frameSheet.end()) {
        m_sheets.erase(owner->second);  // the sheet is no longer whole
        m_frameSheet.erase(owner);
    }
    SpriteFrame* frame = it->second;
    m_frames.erase(it);
    frame->release();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    const auto it = m_frames.find(name);
    if (it != m_frames.end()) eraseFrame(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const std::string key = sheetKey(plist);
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        const auto owner = m_frameSheet.find(it->first);
        if (owner != m_frameSheet.end() && owner->second == key) {
            // The iterator steps on before the call, because erasing a map element invalidates
            // only iterators to that element.
            eraseFrame(it++);
        } else {
            ++it;
        }
    }
    // Still needed when the loop erased nothing, as with an empty sheet or one whose names now
    // belong to another sheet.
    m_sheets.erase(key);
}

void SpriteFrameCache::removeSpriteFrames() {
    // The frames are moved out so that the maps are already empty while the references are
    // released.
    auto frames = std::move(m_frames);
    m_frames.clear();
    m_frameSheet.clear();
    m_sheets.clear();
    for (auto& [name, frame] : frames) frame->release();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 is the cache's own reference. If a sprite holds one frame of a three-frame
        // sheet, the other two go and the sheet stops being resident; loading it again creates
        // those two and keeps the held object.
        if (it->second->getReferenceCount() == 1) {
            eraseFrame(it++);
        } else {
            ++it;
        }
    }
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const { return m_sheets.count(sheetKey(plist)) != 0; }

std::vector<std::string> SpriteFrameCache::frameNamesOfSheet(const std::string& plist) const {
    const auto it = m_sheets.find(sheetKey(plist));
    return it == m_sheets.end() ? std::vector<std::string>() : it->second;
}

std::vector<std::string> SpriteFrameCache::loadedSheets() const {
    std::vector<std::string> keys;
    for (const auto& [key, names] : m_sheets) keys.push_back(key);
    return keys;
}

}  // namespace engine
