#pragma once
// The item popup a free claim can lead to: a full-screen bomb (2004) or freeze (2005) offered for
// use in the running battle. Confirm uses one item of the stock; closing the bomb popup offers the
// golden-gun pack instead.
#include <cstdint>

#include "ui/DiTranslation.h"

namespace engine {
class Sprite;
}
class SpriteButton;

class sdkLiBao : public DiTranslation {
public:
    static constexpr int kKindBomb = 2004;   // UserBoom
    static constexpr int kKindFrozen = 2005; // UseFrozen
    static constexpr int kDepth = 222;

    // Null for any other kind, or when the board picture is missing.
    static sdkLiBao* create(int32_t kind, int32_t value);
    static const char* pictureOf(int32_t kind);

    virtual bool init(int32_t kind);

    void qixiao(engine::Ref* sender);
    void BuyCallBack(engine::Ref* sender);

    int32_t getKind() const { return m_nKind; }
    int32_t getValue() const { return m_nValue; }
    engine::Sprite* getBoard() const { return m_pBoard; }
    SpriteButton* getCloseButton() const { return m_pCloseButton; }
    SpriteButton* getConfirmButton() const { return m_pConfirmButton; }

protected:
    sdkLiBao() = default;

private:
    using DiTranslation::init;
    // Takes one item and sets off its effect, only in a running battle with the stock to pay.
    void useItem();

    int32_t m_nKind = 0;
    int32_t m_nValue = 0;
    engine::Size m_tWinSize;
    engine::Sprite* m_pBoard = nullptr;
    SpriteButton* m_pCloseButton = nullptr;
    SpriteButton* m_pConfirmButton = nullptr;
};
