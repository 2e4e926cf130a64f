/*
 * Fills animation records from two file forms and hands them to the shared cache. The binary form
 * is read in one forward pass; the XML form arrives as element and attribute callbacks that build
 * the record step by step, guided by a stack of open elements. Both loads first ask the cache for
 * folder + file name and read the file only on a miss. After a parse they set the key, sheet path
 * and texture path, and registerAndBuild() stores the record and builds the node from it. Boxes
 * from either form end up y up with the same numbers.
 */
#include "animation/MigAnimationLoader.h"

#include <cctype>
#include <cstring>
#include <limits>
#include <utility>

#include "animation/MigAnimationCache.h"
#include "state/ProjReader.h"
#include "animation/XmlResolver.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"

namespace {

constexpr const char* kTag = "MigAnimationLoader";

// File rectangles grow downwards from the node's origin; the cache holds them y up. Done in
// 64 bits so that extreme file values cannot overflow.
engine::Rect fileRectToNode(int32_t x, int32_t y, int32_t w, int32_t h) {
    // With y up the rectangle's origin is its lower edge, so the height is taken off as well. A
    // file box with y 10 and height 20 gets origin y -30 and spans -30 to -10.
    const int64_t top = -static_cast<int64_t>(y) - static_cast<int64_t>(h);
    return {static_cast<float>(x), static_cast<float>(top), static_cast<float>(w), static_cast<float>(h)};
}

// Every integer of a record must be there: running out of bytes inside a record is damage, even
// where the cursor itself would call it a clean end.
class BinReader {
public:
    // Damage is sticky: after the first failure each read returns 0 or an empty string without
    // touching the cursor. Callers can therefore read a run of fields and test damaged() once, at
    // the next loop or at the end.
    BinReader(const uint8_t* bytes, size_t size) : m_cursor(bytes, size) {}

    int32_t readInt() {
        if (m_damaged) return 0;
        if (m_cursor.remaining() < 4) return fail("the file ends inside a record");
        return m_cursor.readInt();
    }
    std::string readString() {
        if (m_damaged) return {};
        if (m_cursor.remaining() < 4) {
            fail("the file ends inside a record");
            return {};
        }
        std::string s = m_cursor.readString();
        // Null means that the cursor has already worded the damage itself.
        if (m_cursor.isDamaged()) fail(nullptr);
        return s;
    }
    // The item size lets a count be refused before anything is made for it. With 100 bytes left
    // and frames of at least 44 bytes, no more than 2 frames can follow.
    int32_t readCount(size_t minBytesPerItem) {
        if (m_damaged) return 0;
        if (m_cursor.remaining() < 4) return fail("the file ends inside a record");
        const int32_t n = m_cursor.readCount(minBytesPerItem);
        if (m_cursor.isDamaged()) return fail(nullptr);
        return n;
    }
    bool damaged() const { return m_damaged; }
    const std::string& damage() const { return m_damage; }

private:
    // Keeps the first failure only, since that is where the file went wrong. The 0 it returns
    // serves as the failed value of the integer reads, and as a count it makes the caller's loop
    // run zero times.
    int32_t fail(const char* what) {
        if (!m_damaged) {
            m_damaged = true;
            m_damage = what ? std::string(what) + " at byte " + std::to_string(m_cursor.position())
                            : m_cursor.damage();
        }
        return 0;
    }

    ProjReader::Cursor m_cursor;
    bool m_damaged = false;
    std::string m_damage;
};

}  // namespace

// The folder is put in front of file names as it stands, so it needs its own trailing separator:
// "anim/" and "hero0.dat" give the key "anim/hero0.dat".
MigAnimationLoader::MigAnimationLoader(std::string folder) : m_sFolder(std::move(folder)) {}

// Frees a record whose parse was not finished; one handed out by takeParsed() is no longer held
// here.
MigAnimationLoader::~MigAnimationLoader() {
    resetParse();
}

std::string MigAnimationLoader::getTextureNameFromPlist(const std::string& sheetPath) {
    const engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(sheetPath);
    const engine::Value& metadata = root.at("metadata");
    // The types are checked at both levels, so a sheet with an entry of another kind gives "" and
    // not a converted value.
    if (metadata.getType() != engine::Value::Type::Dictionary) return {};
    const engine::Value& texture = metadata.asValueMap().at("textureFileName");
    if (texture.getType() != engine::Value::Type::String) return {};
    return texture.asString();
}

// Reads strictly in file order: header, name, clip count; per clip its name and frame count; per
// frame duration, flag, module count, the modules, then the red and the green box. There are no
// offsets to jump by, so a field added, dropped or moved here shifts everything read after it.
// Clips are appended to out, which should therefore come in without any.
bool MigAnimationLoader::parseBin(const uint8_t* bytes, size_t size, AnimationCache* out,
                                  std::string* damage) {
    if (!out) return false;
    BinReader in(bytes, size);
    // The read must stay although the value is dropped: it moves the cursor on to the name.
    in.readString();  // header, unused
    out->setName(in.readString());
    const int32_t clipCount = in.readCount(kMinClipBytes);
    // The damage test matters as much as the count: without it, a file cut short in its first clip
    // would still yield an empty clip for each one it had announced.
    for (int32_t c = 0; c < clipCount && !in.damaged(); ++c) {
        SpriteCache* clip = SpriteCache::make();
        if (!clip) break;
        clip->setName(in.readString());
        const int32_t frameCount = in.readCount(kMinFrameBytes);
        for (int32_t f = 0; f < frameCount && !in.damaged(); ++f) {
            FrameCache* frame = FrameCache::make();
            if (!frame) break;
            frame->setDuration(in.readInt());
            frame->setFlag(in.readInt());
            const int32_t moduleCount = in.readCount(kMinModuleBytes);
            for (int32_t m = 0; m < moduleCount && !in.damaged(); ++m) {
                ModuleCache* module = ModuleCache::make();
                if (!module) break;
                module->setName(in.readString());
                module->setX(in.readInt());
                module->setY(in.readInt());
                module->setFlip(in.readInt());
                module->setRotate(in.readInt());
                frame->addModule(module);
                module->release();
            }
            int32_t r[4];
            // Four integers in the order x, y, width, height; the red box comes first in the file.
            for (int32_t& v : r) v = in.readInt();
            frame->setRectRed(fileRectToNode(r[0], r[1], r[2], r[3]));
            for (int32_t& v : r) v = in.readInt();
            frame->setRectGreen(fileRectToNode(r[0], r[1], r[2], r[3]));
            // A frame cut short by damage is added too; the clean-up at the end removes it with
            // its clip.
            clip->addFrame(frame);
            frame->release();
        }
        out->addSprite(clip);
        clip->release();
    }
    if (in.damaged()) {
        // Half a file is worse than none: actors would play clips with frames missing.
        out->removeAllSprites();
        // The name read so far stays in out; only the clips are dropped.
        if (damage) *damage = in.damage();
        return false;
    }
    return true;
}

// Takes over the caller's one reference, so the caller must not use the record afterwards. The
// cache has to hold it before the release, or the record would be destroyed there. The build finds
// the record again by key, which works because both loads have checked that the key was not cached
// yet.
void MigAnimationLoader::registerAndBuild(AnimationCache* record, MigSpriteNode* node, bool useBatch) {
    MigAnimationCache* cache = MigAnimationCache::getShared();
    cache->addAnimationCache(record);
    const std::string key = record->getKey();
    record->release();
    if (node) cache->createAnimationFromCache(node, key, useBatch);
}

bool MigAnimationLoader::loadBin(MigSpriteNode* node, const std::string& fileName,
                                 const std::string& sheetName, bool useBatch) {
    engine::logInfo(kTag, "MigAnimationLoader::loadBin-start1");
    engine::logInfo(kTag, "MigAnimationLoader::loadBin-start2");
    const std::string key = m_sFolder + fileName;
    MigAnimationCache* cache = MigAnimationCache::getShared();
    // On a hit neither the file nor the sheet name is looked at: the node gets the sheet the
    // record was first loaded with.
    if (cache->getAnimationCache(key)) {
        if (node) cache->createAnimationFromCache(node, key, useBatch);
        return true;
    }

    AnimationCache* record = AnimationCache::make();
    if (!record) return true;
    const std::string plistPath = m_sFolder + sheetName;
    const std::string texture = getTextureNameFromPlist(plistPath);
    record->setKey(key);
    record->setPlistName(plistPath);
    // Stays empty without a texture; the folder alone would look like a real path.
    record->setTextureName(texture.empty() ? std::string() : m_sFolder + texture);
    if (texture.empty())
        engine::logf(engine::LogLevel::Warn, kTag, "MigAnimationLoader: sheet [%s] names no texture.",
                     plistPath.c_str());

    // One read serves both the copy and the parse, so a copy that cannot be written costs
    // nothing but the copy.
    const engine::Data content = engine::FileUtils::getInstance()->getFileData(key);
    ProjReader::CopyFile(key, content);
    engine::logInfo(kTag, "MigAnimationLoader::loadBin-0");
    // Neither failure below returns early. The record is cached without clips, so later loads of
    // this key hit the cache and do not try the file again, and the node still gets the record's
    // names.
    if (content.isNull()) {
        // The texts a device's log has always carried for an animation whose bytes cannot be opened.
        engine::logError(kTag, "ProjReader::readString(FILE *pfile)-pfile is null!");
        engine::logError(kTag, "ProjReader::ReadInt(FILE *pfile)-pfile is null!");
        engine::logf(engine::LogLevel::Error, kTag,
                     "MigAnimationLoader::loadBin: cannot read [%s]; no clips.", key.c_str());
    } else {
        std::string damage;
        if (!parseBin(content.bytes(), content.size(), record, &damage))
            engine::logf(engine::LogLevel::Error, kTag,
                         "MigAnimationLoader::loadBin: [%s] is damaged (%s); no clips.", key.c_str(),
                         damage.c_str());
    }
    registerAndBuild(record, node, useBatch);
    engine::logInfo(kTag, "MigAnimationLoader::loadBin-end");
    return true;
}

// Differs from loadBin() on failure: when the file cannot be read or holds no animation, nothing
// is cached and the node is left as it was, so the next call tries the file again. The result is
// true even then and says nothing about whether clips were built.
bool MigAnimationLoader::load(MigSpriteNode* node, const std::string& fileName, const std::string& sheetName,
                              bool useBatch) {
    const std::string key = m_sFolder + fileName;
    MigAnimationCache* cache = MigAnimationCache::getShared();
    if (cache->getAnimationCache(key)) {
        if (node) cache->createAnimationFromCache(node, key, useBatch);
        return true;
    }
    const engine::Data content = engine::FileUtils::getInstance()->getFileData(key);
    if (content.isNull()) {
        engine::logf(engine::LogLevel::Error, kTag, "MigAnimationLoader::load: cannot read [%s].",
                     key.c_str());
        return true;
    }
    // The text is only a view into content, which stays alive until the parse is over.
    AnimationCache* record = parseXml(content.view(), key);
    if (!record) {
        engine::logf(engine::LogLevel::Error, kTag, "MigAnimationLoader::load: [%s] has no animation.",
                     key.c_str());
        return true;
    }
    const std::string plistPath = m_sFolder + sheetName;
    const std::string texture = getTextureNameFromPlist(plistPath);
    if (texture.empty())
        engine::logf(engine::LogLevel::Warn, kTag, "MigAnimationLoader: sheet [%s] names no texture.",
                     plistPath.c_str());
    record->setKey(key);
    record->setPlistName(plistPath);
    record->setTextureName(texture.empty() ? std::string() : m_sFolder + texture);
    registerAndBuild(record, node, useBatch);
    return true;
}

// ---- XML ---------------------------------------------------------------------------------------

int32_t MigAnimationLoader::parseXmlInt(const char* text) {
    if (!text) return 0;
    // isspace() is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p && std::isspace(*p)) ++p;
    bool negative = false;
    // Steps over either sign and remembers whether it was a minus.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    // 2147483648, one more than the largest int32_t, because the smallest one has that magnitude.
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        // Clamping at each digit keeps the 64-bit value itself from overflowing, however long the
        // number is.
        if (value > kLimit) value = kLimit;  // keeps going through the digits, saturated
    }
    if (negative) value = -value;
    // Only the positive side can still be one too large: "2147483648" becomes 2147483647, while
    // "-2147483648" fits as it is.
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// The record is the only object owned here. Clip, frame and module are borrowed from inside it, so
// they must be cleared together with it.
void MigAnimationLoader::resetParse() {
    engine::safeRelease(m_pAnimation);
    m_pSprite = nullptr;
    m_pFrame = nullptr;
    m_pModule = nullptr;
    m_rScratch = engine::Rect();
    m_eSection = kNone;
    m_vOpen.clear();
}

AnimationCache* MigAnimationLoader::takeParsed() {
    AnimationCache* record = m_pAnimation;
    // Cleared before the reset, which would otherwise release the record being handed out.
    m_pAnimation = nullptr;
    resetParse();
    return record;
}

// loadXmlText() drives the onResolve callbacks on this object, and they leave the record in
// m_pAnimation. State from an earlier parse is dropped first; a text that fails halfway loses what
// it had built.
AnimationCache* MigAnimationLoader::parseXml(std::string_view text, const std::string& name) {
    resetParse();
    if (!XmlResolver::loadXmlText(text, this, name)) {
        resetParse();
        return nullptr;
    }
    return takeParsed();
}

// Decides what the element is from its name and its direct parent, then pushes exactly one entry,
// even for elements left out, so that each end tag pops its own. The section set at the end tells
// onResolveAttribute() where the attributes go.
void MigAnimationLoader::onResolveElement(const char* name) {
    // At the root there is no parent; Ignored stands in, so a "sprite" or "frame" there is
    // refused.
    const Open parent = m_vOpen.empty() ? Open::Ignored : m_vOpen.back();
    const bool atRoot = m_vOpen.empty();
    Open open = Open::Ignored;
    // Each element is taken only directly inside the element it belongs to; anything out of
    // place is left out with everything inside it.
    if (std::strcmp(name, "animation") == 0) {
        // Only the first root "animation" is taken; a nested one is left out with its content.
        if (atRoot && !m_pAnimation) {
            m_pAnimation = AnimationCache::make();
            if (m_pAnimation) open = Open::Animation;
        }
    } else if (std::strcmp(name, "sprite") == 0) {
        // The direct parent counts: a "sprite" wrapped in an unknown element is left out, and so
        // are its frames, whose parent is then Ignored.
        if (parent == Open::Animation) {
            SpriteCache* clip = SpriteCache::make();
            if (clip) {
                m_pAnimation->addSprite(clip);
                clip->release();
                // Still valid after the release, because the record holds the clip. A parent of
                // Sprite on the stack means that this pointer is the clip now open, so frames land
                // in the right one.
                m_pSprite = clip;
                open = Open::Sprite;
            }
        }
    } else if (std::strcmp(name, "frame") == 0) {
        if (parent == Open::Sprite) {
            FrameCache* frame = FrameCache::make();
            if (frame) {
                m_pSprite->addFrame(frame);
                frame->release();
                m_pFrame = frame;
                open = Open::Frame;
            }
        }
    } else if (std::strcmp(name, "module") == 0) {
        if (parent == Open::Frame) {
            ModuleCache* module = ModuleCache::make();
            if (module) {
                m_pFrame->addModule(module);
                module->release();
                m_pModule = module;
                open = Open::Module;
            }
        }
    } else if (std::strcmp(name, "red_rect") == 0 || std::strcmp(name, "green_rect") == 0) {
        if (parent == Open::Frame) {
            // Starts from zero, so an attribute the element lacks counts as 0 and nothing is
            // carried over from the previous box.
            m_rScratch = engine::Rect();
            open = name[0] == 'r' ? Open::RectRed : Open::RectGreen;
        }
    } else {
        open = Open::Unknown;
    }
    m_vOpen.push_back(open);
    switch (open) {
        case Open::Animation:
            m_eSection = kAnimation;
            break;
        case Open::Sprite:
            m_eSection = kSprite;
            break;
        case Open::Frame:
            m_eSection = kFrame;
            break;
        case Open::Module:
            m_eSection = kModule;
            break;
        case Open::RectRed:
            m_eSection = kRectRed;
            break;
        case Open::RectGreen:
            m_eSection = kRectGreen;
            break;
        case Open::Ignored:
            m_eSection = kNone;
            break;
        // The section stays, so attributes of an unknown element are read as those of the element
        // around it while that section is still set.
        case Open::Unknown:
            break;
    }
}

void MigAnimationLoader::onResolveElementEnd(const char* /*name*/) {
    if (m_vOpen.empty()) return;
    const Open open = m_vOpen.back();
    m_vOpen.pop_back();
    if ((open == Open::RectRed || open == Open::RectGreen) && m_pFrame) {
        // Done at the end tag because the attributes may come in any order. For y 10 and height 20
        // the origin goes from -10 to -30, as in the binary form.
        m_rScratch.origin.y -= m_rScratch.size.height;
        if (open == Open::RectRed)
            m_pFrame->setRectRed(m_rScratch);
        else
            m_pFrame->setRectGreen(m_rScratch);
    }
    // The parent's section is not restored: its own attributes came with its start tag. After a
    // closed module, for example, an unknown element in the same frame has its attributes dropped.
    if (open != Open::Unknown) m_eSection = kNone;
}

// Routes by the section alone; names that a handler does not know are passed over.
void MigAnimationLoader::onResolveAttribute(const char* name, const char* value) {
    switch (m_eSection) {
        case kAnimation:
            onResolveAnimationAttribute(name, value);
            break;
        case kSprite:
            onResolveSpriteAttribute(name, value);
            break;
        case kFrame:
            onResolveFrameAttribute(name, value);
            break;
        case kModule:
            onResolveModuleAttribute(name, value);
            break;
        case kRectRed:
            onResolveRectRedAttribute(name, value);
            break;
        case kRectGreen:
            onResolveRectGreenAttribute(name, value);
            break;
        case kNone:
            break;
    }
}

void MigAnimationLoader::onResolveAnimationAttribute(const char* name, const char* value) {
    if (m_pAnimation && std::strcmp(name, "name") == 0) m_pAnimation->setName(value);
}

void MigAnimationLoader::onResolveSpriteAttribute(const char* name, const char* value) {
    if (m_pSprite && std::strcmp(name, "name") == 0) m_pSprite->setName(value);
}

// A missing attribute leaves the cached frame's default, duration 1 and flag 0, while one without
// digits sets 0.
void MigAnimationLoader::onResolveFrameAttribute(const char* name, const char* value) {
    if (!m_pFrame) return;
    if (std::strcmp(name, "duration") == 0)
        m_pFrame->setDuration(parseXmlInt(value));
    else if (std::strcmp(name, "flag") == 0)
        m_pFrame->setFlag(parseXmlInt(value));
}

// Flip and rotate are stored as read; createFrameFromCache() later acts on flips 1 and 2 and on
// rotations 90, 180 and 270.
void MigAnimationLoader::onResolveModuleAttribute(const char* name, const char* value) {
    if (!m_pModule) return;
    if (std::strcmp(name, "name") == 0)
        m_pModule->setName(value);
    else if (std::strcmp(name, "x") == 0)
        m_pModule->setX(parseXmlInt(value));
    else if (std::strcmp(name, "y") == 0)
        m_pModule->setY(parseXmlInt(value));
    else if (std::strcmp(name, "flip") == 0)
        m_pModule->setFlip(parseXmlInt(value));
    else if (std::strcmp(name, "rotate") == 0)
        m_pModule->setRotate(parseXmlInt(value));
}

// Writes to the scratch box, not the frame; onResolveElementEnd() finishes it and stores it.
void MigAnimationLoader::onResolveRectRedAttribute(const char* name, const char* value) {
    const float v = static_cast<float>(parseXmlInt(value));
    if (std::strcmp(name, "x") == 0)
        m_rScratch.origin.x = v;
    else if (std::strcmp(name, "y") == 0)
        m_rScratch.origin.y = 0.0f - v;  // not -v: a y of 0 must stay +0, as the binary form gives
    else if (std::strcmp(name, "width") == 0)
        m_rScratch.size.width = v;
    else if (std::strcmp(name, "height") == 0)
        m_rScratch.size.height = v;
}

// Both boxes have the same four attributes and share the scratch box; the end tag decides which
// one is set. The call is virtual, so an override of the red handler gets the green attributes
// too.
void MigAnimationLoader::onResolveRectGreenAttribute(const char* name, const char* value) {
    onResolveRectRedAttribute(name, value);
}
