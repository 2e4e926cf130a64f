#pragma once
// A pickup on the map (drop-point boxes, coins, gems, gun gifts) or one bomb of the full-screen
// bomb's blast. The props manager updates it every frame and takes it off the map once its
// remove flag is set; a collected pickup hands its effect to the hero.
#include <cstdint>

#include "actors/ActionSprite.h"
#include "animation/KeyFrameEventProtocol.h"
#include "engine/core/Geometry.h"

class MigSpriteNode;

// Kinds: 0-6 drop-point boxes by DropGoodsType, 40 coin, 42 gem, 45 blast, 46-51 gun gifts 1-6.
enum PropKind : int32_t {
    kPropBoxLast = 6,
    kPropCoin = 40,
    kPropGem = 42,
    kPropFullScreenBomb = 45,
    kPropGunGiftFirst = 46,
    kPropGunGiftLast = 51,
};

enum ActionState_Prop : int32_t {
    kPropAppearing = 0,
    kPropOnGround = 1,
    kPropCollected = 2,
    kPropFading = 3,
    kPropBombTravelling = 4,
    kPropBombExploding = 5,
};

class Prop : public ActionSprite, public KeyFrameEventProtocol {
public:
    static constexpr int kIconTag = 100;
    static constexpr int kFadeTag = 0x50f;
    static constexpr int32_t kGroundFrames = 500;
    static constexpr float kBoxSeconds = 600.0f;
    static constexpr float kBoxReach = 50.0f;
    static constexpr float kGiftReach = 100.0f;
    static constexpr float kCoinReach = 90.0f;

    // delayCount: frames before a drop-point box opens (0 opens at its first update).
    static Prop* create(int32_t kind, const engine::Vec2& position, const engine::Vec2& endPoint,
                        int32_t delayCount);
    ~Prop() override;

    virtual MigSpriteNode* getm_pAnim() const { return m_pAnim; }
    virtual void setm_pAnim(MigSpriteNode* anim);
    virtual engine::Node* getm_pSprite() const { return m_pSprite; }
    virtual void setm_pSprite(engine::Node* sprite);
    virtual const engine::Vec2& getm_pEndPos() const { return m_pEndPos; }
    virtual void setm_pEndPos(const engine::Vec2& p) { m_pEndPos = p; }
    virtual int32_t getm_eCurActionState() const { return m_eCurActionState; }
    virtual void setm_eCurActionState(int32_t s) { m_eCurActionState = s; }
    virtual bool getm_bRemove() const { return m_bRemove; }
    virtual void setm_bRemove(bool remove) { m_bRemove = remove; }
    virtual int32_t getm_nLifeLength() const { return m_nLifeLength; }
    virtual void setm_nLifeLength(int32_t n) { m_nLifeLength = n; }
    virtual float getm_fLifeLength() const { return m_fLifeLength; }
    virtual void setm_fLifeLength(float s) { m_fLifeLength = s; }
    virtual int32_t getm_nAcceleration() const { return m_nAcceleration; }
    virtual void setm_nAcceleration(int32_t a) { m_nAcceleration = a; }
    virtual int32_t getm_nVelocity() const { return m_nVelocity; }
    virtual void setm_nVelocity(int32_t v) { m_nVelocity = v; }
    virtual int32_t getm_nDelayCount() const { return m_nDelayCount; }
    virtual void setm_nDelayCount(int32_t n) { m_nDelayCount = n; }
    virtual int32_t getm_nValue() const { return m_nValue; }
    virtual void setm_nValue(int32_t value) { m_nValue = value; }
    virtual bool init(int32_t kind, const engine::Vec2& position, const engine::Vec2& endPoint,
                      int32_t delayCount);
    void KeyFrameEvent(MigSpriteNode* node, KeyFrameEventParameter* parameter) override;
    void animationDone(MigSpriteNode* node) override;

    void update(float dt) override;
    void actionCallBack();
    void moveOverToBombCallBack();

    // The gun a gift of that kind stands for, -1 for other kinds.
    static int32_t giftGun(int32_t kind);
    // Coins and gems: the whole map with the coin magnet, else 90 px (at most, inclusive).
    static float pickupRadius();

protected:
    Prop() = default;
    bool init() override { return ActionSprite::init(); }

private:
    void initBox();
    void initCoin();
    void initGem();
    void initBlast();
    void initGift();
    engine::Node* makeIconContainer(const char* icon);
    void updateBox(float dt);
    void updateCoinOrGem();
    void updateGift();
    void openBox();
    void startFade();
    void collect();
    float distanceToHero() const;

    MigSpriteNode* m_pAnim = nullptr;
    engine::Node* m_pSprite = nullptr;
    engine::Vec2 m_pEndPos;
    int32_t m_eCurActionState = kPropAppearing;
    bool m_bRemove = false;
    int32_t m_nAcceleration = 0;
    int32_t m_nVelocity = 0;
    int32_t m_nLifeLength = 0;
    float m_fLifeLength = 0.0f;
    int32_t m_nDelayCount = 0;
    int32_t m_nValue = 0;
};
