#pragma once
// The offer of one weapon gift pack (codes 46-51), opened from the shop dialog's gift row: what the
// pack holds, its old and special price, and a buy button that grants the pack at once through the
// grant table (no payment is taken). It acts once: a second press while it fades does nothing.
#include <cstdint>

#include "ui/DiTranslation.h"

class BuyGunGiftDialog : public DiTranslation {
public:
    static constexpr int32_t kFirstPackCode = 46;
    static constexpr int kPackNum = 6;

    // What the offer shows and grants for pack 0 to 5.
    struct Pack {
        int32_t shopIndex;
        int32_t gems;
        int32_t coins;
        const char* gunPicture;
        int32_t oldPrice;
        int32_t specialPrice;
    };
    // Null for a code outside 46-51.
    static const Pack* packOfCode(int32_t packCode);

    // Null when the code is not a pack's or the dialog cannot be set up.
    static BuyGunGiftDialog* create(int32_t packCode);

    virtual bool init(int32_t packCode);

    void onBuyPressed(engine::Ref* sender);
    // The close: the buy buttons are armed again, the director runs, a running battle resumes.
    void onReturnPressed(engine::Ref* sender);

    int32_t getPackCode() const { return m_nPackCode; }

protected:
    BuyGunGiftDialog() = default;

private:
    using DiTranslation::init;

    int32_t m_nPackCode = 0;
    // Set by the first buy or close: the dialog is on its way out and takes no further press.
    bool m_bActed = false;
};
