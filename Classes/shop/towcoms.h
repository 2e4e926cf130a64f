#pragma once
// The one dialog that asks the player to confirm an offer before anything is bought: OfferKind
// 0-13 are store products, 14 the rate prompt, 15 a video for gems. It shows the offer's price
// text and description from "stringsScript.xml", a buy and a cancel button. Confirming starts
// the purchase (or the rating page, or the video) and closes the dialog; a grant that arrives
// while it is open closes it too.
#include <cstdint>

#include "ui/DiTranslation.h"

namespace engine {
class Node;
}

class SpriteButton;

class towcoms : public DiTranslation {
public:
    static constexpr int kKindCount = 16;
    static constexpr int kRateKind = 14;
    static constexpr int kVideoKind = 15;
    static constexpr int kBackgroundTag = 250;
    static constexpr int kLabelTag = 1000;
    // Paid once per installation for the rate prompt.
    static constexpr int32_t kRateGems = 100;

    // Null when the dialog cannot be set up. The owner is the opening layer, only kept.
    static towcoms* create(int32_t kind, engine::Node* owner);
    ~towcoms() override;

    virtual bool init(int32_t kind);

    // The buy button: one purchase at most, then the dialog goes.
    void queren(engine::Ref* sender);
    // The cancel: the director resumes (an opener may have paused it) and the dialog goes.
    void qixiao(engine::Ref* sender);
    // Closes the dialog on the frame after a grant was applied.
    void update(float dt) override;

    int32_t getKind() const { return m_nKind; }
    engine::Node* getOwner() const { return m_pOwner; }
    bool isArmed() const { return m_bArmed; }
    SpriteButton* getBuyButton() const { return m_pBuyButton; }
    SpriteButton* getCancelButton() const { return m_pCancelButton; }

protected:
    towcoms() = default;

private:
    using DiTranslation::init;

    // Removal can drop the last reference: the object stays alive to the end of the call.
    void close();

    engine::Node* m_pOwner = nullptr;  // not retained
    int32_t m_nKind = 0;
    bool m_bArmed = false;
    SpriteButton* m_pBuyButton = nullptr;     // children of the background
    SpriteButton* m_pCancelButton = nullptr;
};
