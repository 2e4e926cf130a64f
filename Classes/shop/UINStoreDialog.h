#pragma once
// The modal shop: seven real-money items (OfferKind 0-6), each opening the purchase
// confirmation, and the row of six weapon gift packs drawn by their pack states, an offered one
// opening its pack offer. The counters and the row follow the game state every frame, so a grant
// shows at once. The dialog registers itself in the game state while it lives.
#include <cstdint>

#include "ui/DiTranslation.h"

namespace engine {
class Array;
}
class UILoadingi;

class UINStoreDialog : public DiTranslation {
public:
    static constexpr int kItemCount = 7;
    static constexpr int kConfirmDepth = 2000;
    static constexpr int kConfirmTag = 8787;
    static constexpr int kPackOfferDepth = 100;
    // Pack i is offered as code 46 + i.
    static constexpr int32_t kFirstPackCode = 46;

    static UINStoreDialog* create();
    ~UINStoreDialog() override;

    bool init() override;
    void update(float dt) override;

    // ---- own operations ----
    virtual bool getUpdateNext() const { return m_bUpdateNext; }
    virtual void setUpdateNext(bool b) { m_bUpdateNext = b; }

    // Takes the previous row away and builds it again from the pack states.
    void updateGift();

    void onBuyPressed(engine::Ref* sender);
    void onGiftPressed(engine::Ref* sender);
    void onReturnPressed(engine::Ref* sender);

    // For tests and the host: what the dialog holds.
    int32_t getLastKind() const { return m_nLastKind; }
    int32_t getOpenTime() const { return m_nOpenTime; }
    engine::Array* getGiftNodes() const { return m_pGiftNodes; }
    UILoadingi* getCoinCounter() const { return m_pCoinCounter; }
    UILoadingi* getGemCounter() const { return m_pGemCounter; }

protected:
    UINStoreDialog();

private:
    bool m_bUpdateNext = true;
    int32_t m_nLastKind = 0;
    int32_t m_nOpenTime = 0;
    engine::Array* m_pGiftNodes = nullptr;  // retained
    UILoadingi* m_pCoinCounter = nullptr;
    UILoadingi* m_pGemCounter = nullptr;
};
