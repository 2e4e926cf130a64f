#pragma once
// The scene node that shows one animation and plays its clips: a clip is chosen by name, clip or
// index with a loop count, frames advance by elapsed time in the node's own per-frame update,
// and key frames and the end of a counted clip go to one handler.
#include <cstdint>
#include <string>

#include "animation/KeyFrameEventParameter.h"
#include "animation/KeyFrameEventProtocol.h"
#include "animation/MigFrame.h"
#include "animation/MigSprite.h"
#include "animation/RefArray.h"
#include "engine/core/Node.h"
#include "engine/core/RGBAProtocol.h"

class MigSpriteNode : public engine::Node, public engine::RGBAProtocol, public engine::BlendProtocol {
public:
    static constexpr float kDefaultDelayPerUnit = 1.0f / 60.0f;
    static constexpr unsigned kBatchCapacity = 29;

    // Creates, schedules the per-frame update, hands the node to the release pool and loads the
    // file (".dat" binary, ".xml" XML, anything else nothing). Null only when out of memory.
    static MigSpriteNode* create(const std::string& fileName, const std::string& sheetName,
                                 const std::string& folder, bool useBatch,
                                 const std::string& defaultClip = std::string(),
                                 float delayPerUnit = kDefaultDelayPerUnit);
    ~MigSpriteNode() override;

    bool init() override;
    virtual bool initWithFile(const std::string& fileName, const std::string& sheetName,
                              const std::string& folder, bool useBatch, const std::string& defaultClip,
                              float delayPerUnit);
    void update(float dt) override;
    void updateAnimation(float dt);

    // ---- playback ----
    // False (and a log line) when the node has no clip of that name; nothing changes then.
    bool runAnimation(const std::string& name, uint32_t loops = 0, bool backToDefault = true);
    // False for a null clip.
    bool runAnimation(MigSprite* clip, uint32_t loops = 0, bool backToDefault = true);
    // False for an index outside the clip list.
    bool runAnimation(int index, uint32_t loops = 0, bool backToDefault = true);
    // Restarts the clip's run; a different clip becomes current with its first frame shown.
    void setCurrentSprite(MigSprite* clip);

    MigFrame* getCurrentFrame() const { return m_pCurrentFrame; }
    MigSprite* getCurrentSprite() const { return m_pCurrentSprite; }
    bool isAnimationDone() const { return m_bDone; }
    uint32_t getLoopCount() const { return m_nLoopCount; }
    uint32_t getExcutedLoopCount() const { return m_nExecutedLoops; }
    float getElapsed() const { return m_fElapsed; }
    float getClipLength() const { return m_fClipLength; }
    bool getBackToDefault() const { return m_bBackToDefault; }
    const KeyFrameEventParameter& getKeyFrameParameter() const { return m_keyFrameParameter; }

    // ---- clips ----
    int getSpriteCount() const { return static_cast<int>(m_pSprites.size()); }
    void addSprite(MigSprite* clip);
    int indexOfSprite(const MigSprite* clip) const { return static_cast<int>(m_pSprites.indexOf(clip)); }
    int indexOfCurrentSprite() const { return indexOfSprite(m_pCurrentSprite); }
    MigSprite* getSpriteChildByName(const std::string& name) const;
    MigSprite* getSpriteChildByIndex(int index) const;
    engine::Node* getDrawNode() const { return m_pDrawNode; }

    void setKeyFrameEventHandle(KeyFrameEventProtocol* handler) { m_pHandler = handler; }
    KeyFrameEventProtocol* getKeyFrameEventHandle() const { return m_pHandler; }

    // ---- names and timing ----
    virtual const std::string& getName() const { return m_sName; }
    virtual void setName(const std::string& name) { m_sName = name; }
    virtual MigSprite* getDefaultSprite() const { return m_pDefaultSprite; }
    virtual void setDefaultSprite(MigSprite* clip);
    virtual float getDelayPerUnit() const { return m_fDelayPerUnit; }
    // Also recomputes the current clip's length.
    virtual void setDelayPerUnit(float seconds);
    virtual const std::string& getXmlName() const { return m_sXmlName; }
    virtual void setXmlName(const std::string& name) { m_sXmlName = name; }
    virtual const std::string& getPlistName() const { return m_sPlistName; }
    virtual void setPlistName(const std::string& name) { m_sPlistName = name; }
    virtual const std::string& getTextureName() const { return m_sTextureName; }
    virtual void setTextureName(const std::string& name) { m_sTextureName = name; }

    // ---- colour, opacity, blend, flips: passed on to the children that take them ----
    uint8_t getOpacity() const override { return m_nOpacity; }
    void setOpacity(uint8_t opacity) override;
    engine::Color3B getColor() const override { return m_color; }
    void setColor(const engine::Color3B& color) override;
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }
    engine::BlendFunc getBlendFunc() const override { return m_blendFunc; }
    void setBlendFunc(const engine::BlendFunc& blendFunc) override;
    virtual bool getFlipX() const { return m_bFlipX; }
    virtual void setFlipX(bool flip);
    virtual bool getFlipY() const { return m_bFlipY; }
    virtual void setFlipY(bool flip);
    // The node passes its values on itself; these read as its own values so that children which
    // work out their displayed colour from their parent see what was set here.
    engine::Color3B getDisplayedColor() const override { return m_color; }
    uint8_t getDisplayedOpacity() const override { return m_nOpacity; }
    bool isCascadeColorEnabled() const override { return true; }
    void setCascadeColorEnabled(bool) override {}
    void updateDisplayedColor(const engine::Color3B&) override {}
    bool isCascadeOpacityEnabled() const override { return true; }
    void setCascadeOpacityEnabled(bool) override {}
    void updateDisplayedOpacity(uint8_t) override {}

    virtual void onKeyFrame();
    virtual void onAnimationDone();

    std::string describeExtra() const override;

protected:
    MigSpriteNode() = default;

private:
    // Shows the frame at position p (0..1) of the current clip; rebuilds the draw node only when
    // the shown frame changes.
    void updateSprite(double position);
    void rebuildDrawNode();
    void recomputeClipLength();

    std::string m_sName;
    MigSprite* m_pDefaultSprite = nullptr;  // held
    float m_fDelayPerUnit = kDefaultDelayPerUnit;
    std::string m_sXmlName;
    std::string m_sPlistName;
    std::string m_sTextureName;
    uint8_t m_nOpacity = 255;
    engine::Color3B m_color{255, 255, 255};
    engine::BlendFunc m_blendFunc;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
    MigSprite* m_pCurrentSprite = nullptr;  // held
    MigFrame* m_pCurrentFrame = nullptr;    // owned by the current clip
    float m_fElapsed = 0.0f;
    float m_fClipLength = 0.0f;
    uint32_t m_nLoopCount = 0;
    uint32_t m_nExecutedLoops = 0;
    bool m_bBackToDefault = true;
    bool m_bNewSprite = false;
    engine::Node* m_pDrawNode = nullptr;  // held; also a child
    KeyFrameEventParameter m_keyFrameParameter;
    KeyFrameEventProtocol* m_pHandler = nullptr;
    bool m_bDone = false;
    RefArray<MigSprite> m_pSprites;
};
