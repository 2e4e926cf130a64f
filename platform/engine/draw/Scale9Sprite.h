#pragma once
// The nine-slice sprite (edit-box and panel backgrounds): an image or frame whose corners keep
// their size while the middle stretches to the preferred size. Headless it keeps the source, the
// cap insets and the preferred size (its content size).
#include <string>

#include "engine/core/NodeRGBA.h"
#include "engine/draw/SpriteFrame.h"

namespace engine {

class Scale9Sprite : public NodeRGBA, public BlendProtocol {
public:
    static Scale9Sprite* create();
    // A missing image gives a size-0 sprite (the texture cache logs it).
    static Scale9Sprite* create(const std::string& imageFile);
    static Scale9Sprite* create(const std::string& imageFile, const Rect& rect, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    // Null (and a log line) when no frame has that name.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = Rect());
    Scale9Sprite() = default;
    ~Scale9Sprite() override;

    bool initWithFrame(SpriteFrame* frame, const std::string& fileName, const Rect& capInsets);

    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // The size of the source image or frame.
    const Size& getOriginalSize() const { return m_originalSize; }
    // An empty rectangle means "the middle third each way".
    void setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }
    Rect getCapInsets() const;

    SpriteFrame* getSpriteFrame() const { return m_frame; }
    const std::string& getFrameName() const { return m_frameName; }
    const std::string& getFileName() const { return m_fileName; }

    void setBlendFunc(const BlendFunc& blendFunc) override { m_blendFunc = blendFunc; }
    BlendFunc getBlendFunc() const override { return m_blendFunc; }

    std::string describeExtra() const override;

private:
    SpriteFrame* m_frame = nullptr;
    std::string m_frameName;
    std::string m_fileName;
    Size m_originalSize;
    Rect m_capInsets;
    BlendFunc m_blendFunc;
};

}  // namespace engine
