#pragma once
// A short conversation over the battle: two film bars slide in, then a text box shows one line of
// the dialog table after another with the speaker's portrait; any touch moves to the next line.
// The target's enter handler runs as the dialog is built, its exit handler after the last line.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/DiTranslation.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine
class SpriteButton;

class XGamingDialog : public DiTranslation {
public:
    static constexpr float kBarSeconds = 0.5f;
    static constexpr float kTopBarY = 406.0f;
    static constexpr float kBottomBarY = 74.0f;

    // The dialog in the release pool, or none when it cannot be built. The caller adds it.
    static XGamingDialog* create(engine::SelMenuHandler enterHandler, engine::SelMenuHandler exitHandler,
                                 engine::Ref* target, const std::string& keys);
    ~XGamingDialog() override;

    // ---- own operations ----
    using DiTranslation::init;
    virtual bool init(engine::SelMenuHandler enterHandler, engine::SelMenuHandler exitHandler,
                      engine::Ref* target, const std::string& keys);

    void onUpDownBlackHasOver(engine::Node* node);
    void showText(int32_t index);
    void onNextTextPressed(engine::Ref* sender);

    // Conversations built and not yet ended; one asked for meanwhile has to wait.
    static int liveCount() { return s_nLive; }

    const std::vector<std::string>& getKeys() const { return m_vKeys; }
    int32_t getLineCounter() const { return m_nCounter; }
    engine::Sprite* getTopBar() const { return m_pTopBar; }
    engine::Sprite* getBottomBar() const { return m_pBottomBar; }
    engine::Sprite* getPortrait() const { return m_pPortrait; }
    engine::LabelTTF* getTextLabel() const { return m_pLabel; }

protected:
    XGamingDialog() = default;

private:
    void finish();

    engine::SelMenuHandler m_pEnterHandler = nullptr;
    engine::SelMenuHandler m_pExitHandler = nullptr;
    engine::Ref* m_pTarget = nullptr;
    std::vector<std::string> m_vKeys;
    int32_t m_nCounter = 0;
    engine::Sprite* m_pTopBar = nullptr;
    engine::Sprite* m_pBottomBar = nullptr;
    engine::LabelTTF* m_pLabel = nullptr;
    engine::Sprite* m_pPortrait = nullptr;
    bool m_bLive = false;
    bool m_bEnded = false;

    static int s_nLive;
};
