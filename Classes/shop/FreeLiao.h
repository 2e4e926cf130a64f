#pragma once
// The free-claim popup: a board with the prize of its kind, a close and a claim button. Either
// button carries out the popup's follow-up (a grant, or the item popup); the claim first grants
// the kind itself. Screens open it only while the game state's free-offer switch is on.
#include <cstdint>
#include <functional>

#include "ui/DiTranslation.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class SpriteButton;

class FreeLiao : public DiTranslation {
public:
    static constexpr int kKindGoldenGun = 100;
    static constexpr int kKindTickets = 2001;
    static constexpr int kKindGems = 2002;
    static constexpr int kKindCoins = 2003;
    // Item-popup kinds a follow-up may name.
    static constexpr int kFollowUpBomb = 2004;
    static constexpr int kFollowUpFrozen = 2005;
    static constexpr int kDepth = 222;

    // Null for a kind other than 100 or 2001-2003, or when the board picture is missing.
    static FreeLiao* create(int32_t kind, int32_t followUp, int32_t argument);
    // The openers' one call: only while the switch is on, the popup added to parent at depth.
    static FreeLiao* openIfSwitched(engine::Node* parent, int32_t kind, int32_t followUp, int32_t argument,
                                    int depth);
    // The battle HUD's per-frame call: each raised offer request of the game state is cleared
    // and opens its popup on parent (only while the switch is on).
    static void openRequestedOffers(engine::Node* parent);

    virtual bool init(int32_t kind);

    void qixiao(engine::Ref* sender);
    void LingQuCallBack(engine::Ref* sender);

    // Run once the popup has gone, by either button (the weapons tab's Start goes on from here).
    void setClosedCallback(std::function<void()> callback) { m_fClosed = std::move(callback); }

    int32_t getKind() const { return m_nKind; }
    int32_t getFollowUp() const { return m_nFollowUp; }
    int32_t getArgument() const { return m_nArgument; }
    engine::Sprite* getBoard() const { return m_pBoard; }
    SpriteButton* getCloseButton() const { return m_pCloseButton; }
    SpriteButton* getClaimButton() const { return m_pClaimButton; }

    // The picture of a kind; null for any other.
    static const char* pictureOf(int32_t kind);

protected:
    FreeLiao() = default;

private:
    using DiTranslation::init;
    // The follow-up step both buttons share.
    void runFollowUp(bool claimed);
    void close();

    int32_t m_nKind = 0;
    int32_t m_nFollowUp = 0;
    int32_t m_nArgument = 0;
    engine::Size m_tWinSize;
    engine::Sprite* m_pBoard = nullptr;  // a child; the tree holds it
    SpriteButton* m_pCloseButton = nullptr;
    SpriteButton* m_pClaimButton = nullptr;
    std::function<void()> m_fClosed;
};
