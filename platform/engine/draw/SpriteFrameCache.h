#pragma once
// Sprite frames by name. Sheets (.plist in the common format) are loaded whole and remembered by
// file, so loading a resident sheet again changes nothing. The cache holds one reference to each
// frame; a frame whose count is 1 is used by no sprite and `removeUnusedSpriteFrames` drops it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Releases every frame (sprites still showing one keep it alive).
    static void destroyInstance();
    ~SpriteFrameCache();

    // Loads a sheet; the texture is metadata "textureFileName" beside the .plist, or the .plist's
    // name with ".png" when the sheet names none. False (and a log line) when the sheet is missing
    // or unreadable; true, with no change, when it is already resident.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture named by the caller.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Registers one frame under a name (replacing any frame of that name).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // A whole image as one frame with the rectangle (0, 0, width, height); nothing changes when the
    // name is already registered. False when the image is missing.
    bool addSpriteFrameWithImage(const std::string& name, const std::string& imageFile);

    // Null (and a log line) when absent.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Null without a log line.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // Every frame of that sheet, in use or not (users keep their own reference).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    // Drops every frame no sprite holds. A sheet that loses a frame is no longer resident, so
    // loading it again restores what was dropped.
    void removeUnusedSpriteFrames();

    // Residency, for tests and the host.
    bool hasSpriteFrame(const std::string& name) const { return findSpriteFrame(name) != nullptr; }
    bool isSheetLoaded(const std::string& plist) const;
    size_t getSpriteFrameCount() const { return m_frames.size(); }
    // The frame names a resident sheet registered, in file order; empty when not resident.
    std::vector<std::string> frameNamesOfSheet(const std::string& plist) const;
    std::vector<std::string> loadedSheets() const;

private:
    SpriteFrameCache() = default;
    std::string sheetKey(const std::string& plist) const;
    void eraseFrame(std::map<std::string, SpriteFrame*>::iterator it);

    std::map<std::string, SpriteFrame*> m_frames;
    // Which sheet (by key) registered each frame; frames added one by one have no sheet.
    std::map<std::string, std::string> m_frameSheet;
    // Resident sheets, by key: their frame names in file order.
    std::map<std::string, std::vector<std::string>> m_sheets;
    static std::unique_ptr<SpriteFrameCache> s_instance;
};

}  // namespace engine
