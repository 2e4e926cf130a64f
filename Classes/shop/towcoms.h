#pragma once
// The confirmation of an offer before anything is bought (OfferKind 0-13 store products, 14 the
// rate prompt, 15 a video for gems). This form shows nothing yet and takes no purchase: its first
// touch cancels, as the cancel button does, so every opener already gets its dialog back and a
// director its opener paused runs again. The price texts, buttons and purchase fill in here.
#include <cstdint>

#include "ui/DiTranslation.h"

namespace engine {
class Node;
}

class towcoms : public DiTranslation {
public:
    // Null when the dialog cannot be set up. The owner is the opening layer, only kept.
    static towcoms* create(int32_t kind, engine::Node* owner);
    ~towcoms() override;

    virtual bool init(int32_t kind);

    // The cancel: the director resumes (an opener may have paused it) and the dialog goes.
    void qixiao(engine::Ref* sender);

    bool onTouchBegan(engine::Touch* touch) override;

    int32_t getKind() const { return m_nKind; }
    engine::Node* getOwner() const { return m_pOwner; }

protected:
    towcoms() = default;

private:
    using DiTranslation::init;

    engine::Node* m_pOwner = nullptr;  // not retained
    int32_t m_nKind = 0;
    bool m_bArmed = false;
};
