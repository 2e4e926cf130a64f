#pragma once
// Reads an animation file (binary ".dat" or ".xml") into the process-wide cache and builds a
// node's clips from the cached record. One reader serves one node creation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "animation/AnimationCache.h"
#include "animation/XmlResolverListener.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

class MigSpriteNode;

class MigAnimationLoader : public engine::Ref, public XmlResolverListener {
public:
    // XML parse sections.
    enum Section {
        kNone = 0,
        kAnimation = 1,
        kSprite = 2,
        kFrame = 3,
        kModule = 4,
        kRectRed = 5,
        kRectGreen = 6
    };

    // Smallest number of bytes each binary record can take, used to refuse counts the bytes left
    // cannot back: a clip is a name and a frame count; a frame three integers and two boxes; a
    // module a name and four integers.
    static constexpr size_t kMinClipBytes = 4 + 4;
    static constexpr size_t kMinFrameBytes = 4 * 3 + 16 * 2;
    static constexpr size_t kMinModuleBytes = 4 + 4 * 4;

    explicit MigAnimationLoader(std::string folder = "");
    ~MigAnimationLoader() override;

    // Make sure the file's record is cached (reading it on a miss) and, when a node is given,
    // build the node's clips from it. Both return true: a file that cannot be read or is damaged
    // is cached with no clips.
    virtual bool load(MigSpriteNode* node, const std::string& fileName, const std::string& sheetName,
                      bool useBatch);
    virtual bool loadBin(MigSpriteNode* node, const std::string& fileName, const std::string& sheetName,
                         bool useBatch);

    void onResolveElement(const char* name) override;
    void onResolveElementEnd(const char* name) override;
    void onResolveAttribute(const char* name, const char* value) override;
    virtual void onResolveAnimationAttribute(const char* name, const char* value);
    virtual void onResolveSpriteAttribute(const char* name, const char* value);
    virtual void onResolveFrameAttribute(const char* name, const char* value);
    virtual void onResolveModuleAttribute(const char* name, const char* value);
    virtual void onResolveRectRedAttribute(const char* name, const char* value);
    virtual void onResolveRectGreenAttribute(const char* name, const char* value);

    const std::string& getFolder() const { return m_sFolder; }

    // The sheet's "metadata"/"textureFileName", or "" when the sheet has none.
    static std::string getTextureNameFromPlist(const std::string& sheetPath);

    // The binary form over bytes in memory: fills out's name and clips. False when the bytes are
    // damaged; out then has no clips and *damage (when given) says what was wrong.
    static bool parseBin(const uint8_t* bytes, size_t size, AnimationCache* out,
                         std::string* damage = nullptr);
    // The XML form over text in memory; the record the parse produced (the caller holds its one
    // reference), or null when the text has no "animation" root element or is not XML.
    AnimationCache* parseXml(std::string_view text, const std::string& name);

    // A decimal attribute: optional leading blanks and sign, then the leading digits; 0 when there
    // are none; saturated at the 32-bit range.
    static int32_t parseXmlInt(const char* text);

private:
    // What an open XML element turned out to be; elements out of place are Ignored with their
    // whole subtree.
    // Ignored: a known element out of place (left out with its content); Unknown: any other name,
    // which leaves the current section as it was.
    enum class Open : uint8_t { Animation, Sprite, Frame, Module, RectRed, RectGreen, Ignored, Unknown };

    void resetParse();
    // Drops the parse state and hands back the record it built (or null).
    AnimationCache* takeParsed();
    // Stores the record, builds the node from it and drops this reader's reference.
    void registerAndBuild(AnimationCache* record, MigSpriteNode* node, bool useBatch);

    std::string m_sFolder;

    AnimationCache* m_pAnimation = nullptr;  // held while parsing
    SpriteCache* m_pSprite = nullptr;
    FrameCache* m_pFrame = nullptr;
    ModuleCache* m_pModule = nullptr;
    engine::Rect m_rScratch;
    Section m_eSection = kNone;
    std::vector<Open> m_vOpen;
};
