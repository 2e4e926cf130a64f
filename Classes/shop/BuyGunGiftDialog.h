#pragma once
// The offer of one weapon gift pack (codes 46-51), opened from the shop dialog's gift row: its buy
// button grants the pack at once through the grant table.
// This form holds its pack code and shows nothing yet: its first touch closes it, as the close
// button does, so the screen under it is never locked. The pictures and the buy fill in here.
#include <cstdint>

#include "ui/DiTranslation.h"

class BuyGunGiftDialog : public DiTranslation {
public:
    // Null when the dialog cannot be set up.
    static BuyGunGiftDialog* create(int32_t packCode);

    virtual bool init(int32_t packCode);

    // The close: the buy buttons are armed again, the director runs, a running battle resumes.
    void onReturnPressed(engine::Ref* sender);

    bool onTouchBegan(engine::Touch* touch) override;

    int32_t getPackCode() const { return m_nPackCode; }

protected:
    BuyGunGiftDialog() = default;

private:
    using DiTranslation::init;

    int32_t m_nPackCode = 0;
};
