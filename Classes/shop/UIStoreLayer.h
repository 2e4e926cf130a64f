#pragma once
// The store hub between the level screen and level loading: the weapons, skills and character
// tabs, the coin and gem counters and the shop button. It also serves its tabs: the level-up
// celebration, the shortfall offers and the spotlights of the store tutorial (steps 101-109). It
// polls the cloud every frame and ends the game with a message once another device has taken over.
#include <cstdint>

#include "cloud/PlayfabHelper.h"
#include "engine/core/Layer.h"

namespace engine {
class Scene;
class Sprite;
class Touch;
}  // namespace engine
class HelpShieldLayer;
class UIChoosePlayer;
class UILoadingi;
class WuQiLayer;

class UIStoreLayer : public engine::Layer, public PlayfabHelper::PlayfabSyncListener {
public:
    static constexpr int kTouchPriority = 3;
    static constexpr int kTabDepth = 3;
    static constexpr int kDialogDepth = 100;
    static constexpr int kCoinOfferDepth = 2000;
    static constexpr int kGemOfferDepth = 20000;
    static constexpr int kSpotlightDepth = 2147483647;
    // ShortfallKind
    static constexpr int kNotEnoughCoins = 10;
    static constexpr int kNotEnoughGems = 11;
    // OfferKind of the two shortfall offers.
    static constexpr int kCoinPackOffer = 2;
    static constexpr int kSmallGemPackOffer = 5;

    static engine::Scene* scene();
    ENGINE_CREATE_FUNC(UIStoreLayer)
    ~UIStoreLayer() override;

    // Own operations, in slot order. Each setter holds the new object and lets go of the old one;
    // given the object it already holds it does nothing.
    virtual WuQiLayer* getm_pWuqiLayer() const { return m_pWuqiLayer; }
    virtual void setm_pWuqiLayer(WuQiLayer* layer);
    virtual engine::Layer* getm_pJiNengLayer() const { return m_pJiNengLayer; }
    virtual void setm_pJiNengLayer(engine::Layer* layer);
    virtual UIChoosePlayer* getm_pChoosePlayer() const { return m_pChoosePlayer; }
    virtual void setm_pChoosePlayer(UIChoosePlayer* layer);
    virtual engine::Sprite* getm_pTiShengSprite() const { return m_pTiShengSprite; }
    virtual void setm_pTiShengSprite(engine::Sprite* sprite);
    virtual engine::Sprite* getm_pDengJiSprite() const { return m_pDengJiSprite; }
    virtual void setm_pDengJiSprite(engine::Sprite* sprite);
    virtual engine::Sprite* getm_pGuangQuanSprite() const { return m_pGuangQuanSprite; }
    virtual void setm_pGuangQuanSprite(engine::Sprite* sprite);

    void OnCurrentProgressOutdated() override;

    bool init() override;
    void update(float dt) override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    // Both counters at once, without the count-up.
    void updateCurrencyValue();
    // The level-up celebration; a new one restarts a running one from its first step.
    void createUpdateAnimation();
    // ShortfallKind 10 opens the coin offer, 11 the gem offer; any other kind does nothing.
    void showCoinsZuanShiXunZhangNotEnough(int kind);
    // The spotlight of a store tutorial step; only 103 and 108 use the node given.
    void showTeaching(int step, engine::Node* node);

    void onBuyGunPressed(engine::Ref* sender);
    void onJiNengPressed(engine::Ref* sender);
    void onPlayerChoosePressed(engine::Ref* sender);
    void onStorePressed(engine::Ref* sender);

    void dengjiCallBack();
    void guangquanCallBack();
    void guangquanFadeoutCallBack();

    // The spotlight of a step while it is up, else null.
    HelpShieldLayer* getTeaching(int step) const;
    // For tests and the host.
    UILoadingi* getCoinCounter() const { return m_pCoinCounter; }
    UILoadingi* getGemCounter() const { return m_pGemCounter; }
    engine::Sprite* getWeaponsTab() const { return m_pWeaponsTab; }
    engine::Sprite* getSkillsTab() const { return m_pSkillsTab; }
    engine::Sprite* getCharacterTab() const { return m_pCharacterTab; }

protected:
    UIStoreLayer() = default;

private:
    enum class Tab { Weapons, Skills, Character };
    void selectTab(Tab tab);
    void startTutorial();
    void removeSpotlight(int step);
    bool tutorialRuns() const;
    engine::Sprite* addTab(const char* background, const engine::Vec2& backgroundAt, const char* label,
                           const engine::Vec2& labelAt, engine::Sprite** labelOut);

    WuQiLayer* m_pWuqiLayer = nullptr;
    engine::Layer* m_pJiNengLayer = nullptr;
    UIChoosePlayer* m_pChoosePlayer = nullptr;
    engine::Sprite* m_pTiShengSprite = nullptr;
    engine::Sprite* m_pDengJiSprite = nullptr;
    engine::Sprite* m_pGuangQuanSprite = nullptr;
    // Children; the tree holds them.
    engine::Sprite* m_pWeaponsTab = nullptr;
    engine::Sprite* m_pWeaponsLabel = nullptr;
    engine::Sprite* m_pSkillsTab = nullptr;
    engine::Sprite* m_pSkillsLabel = nullptr;
    engine::Sprite* m_pCharacterTab = nullptr;
    engine::Sprite* m_pCharacterLabel = nullptr;
    UILoadingi* m_pCoinCounter = nullptr;
    UILoadingi* m_pGemCounter = nullptr;
    bool m_bTouchRegistered = false;
};
