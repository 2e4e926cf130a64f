#pragma once
// The screen between the store hub (or a retry) and the battle: a filling bar while the battle
// is built in steps over about a hundred frames, then the fade into the battle scene.
#include <cstdint>

#include "engine/core/Layer.h"

namespace engine {
class Sprite;
}
class HudLayer;
class StageScene;

class LoadingLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(LoadingLayer)
    ~LoadingLayer() override;

    static constexpr int kBarTag = 99;
    static constexpr int kBattleSceneId = 6;

    virtual StageScene* getm_pStageScene() const { return m_pStageScene; }
    virtual void setm_pStageScene(StageScene* stage);
    virtual HudLayer* getm_pHudLayer() const { return m_pHudLayer; }
    virtual void setm_pHudLayer(HudLayer* hud);

    // The level the desktop host asked to start with ("D C L" in EMBERFOLD_START_LEVEL), handed
    // out once; false when none was asked for or the text is not three indexes in range.
    static bool takeStartLevelRequest(int* difficulty, int* chapter, int* level);
    // "D C L" with each index in range; false for anything else.
    static bool parseStartLevel(const char* text, int* difficulty, int* chapter, int* level);

    bool init() override;
    void update(float dt) override;
    void changeToGaming();

    int32_t getLoadingProgress() const { return m_nLoadingProgress; }
    int32_t getTextureOffset() const { return m_nTextureOffset; }
    engine::Sprite* getBar() const { return m_pBar; }
    // The level could not be built; the player went back to the level screen.
    bool isRefused() const { return m_bRefused; }

protected:
    LoadingLayer() = default;

private:
    void loadFrame0();
    bool loadFrame20();
    void loadFrame60();
    void refuseLevel(const char* why);

    int32_t m_nLoadingProgress = -1;
    engine::Sprite* m_pBar = nullptr;
    int32_t m_nTextureOffset = 0;
    StageScene* m_pStageScene = nullptr;
    HudLayer* m_pHudLayer = nullptr;
    bool m_bRefused = false;
};
