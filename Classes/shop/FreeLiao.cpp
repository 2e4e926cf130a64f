/*
 * Builds a claim popup from a kind, a follow-up and an argument, and turns a press on either
 * button into grants on the shared game state. openRequestedOffers polls that state's request
 * flags and goes through openIfSwitched and create, where init has offerboard::build lay the popup
 * out. Both button handlers run the follow-up before closing, because the follow-up may need the
 * parent that closing takes away.
 */
#include "shop/FreeLiao.h"

#include <new>

#include "engine/core/Director.h"
#include "engine/system/Log.h"
#include "shop/OfferBoard.h"
#include "shop/sdkLiBao.h"
#include "state/UISetLayerb.h"
#include "ui/SpriteButton.h"

namespace {

constexpr const char* kTag = "FreeLiao";
constexpr const char* kClose = "extension/chaifen/guanbi.png";
constexpr const char* kClaim = "extension/chaifen/queren.png";

// Follow-ups that grant themselves and then a second index chosen by the button.
constexpr int32_t kOnCloseIndex = 1000;
constexpr int32_t kOnClaimIndex = 1001;
constexpr int32_t kMagnet = 800;

// Ends in the same call that PaymentManager::onComplete makes for a finished purchase.
void grant(int32_t shopIndex) {
    UISetLayerb::shared()->iapResultSuccess(shopIndex);
}

}  // namespace

// Doubles as the test for a valid kind: init refuses a kind without a picture, so a new kind needs
// a case here.
const char* FreeLiao::pictureOf(int32_t kind) {
    switch (kind) {
        case kKindGoldenGun: return "extension/chaifen/shouchongSDK.png";
        case kKindTickets: return "extension/chaifen/choujiangquan.png";
        case kKindGems: return "extension/chaifen/liuzuanshi.png";
        case kKindCoins: return "extension/chaifen/liuqianjinbi.png";
        default: return nullptr;
    }
}

FreeLiao* FreeLiao::create(int32_t kind, int32_t followUp, int32_t argument) {
    auto* popup = new (std::nothrow) FreeLiao();
    if (!popup) return nullptr;
    popup->m_nKind = kind;
    popup->m_nFollowUp = followUp;
    popup->m_nArgument = argument;
    if (popup->init(kind)) {
        // Handed to the pool only after init succeeds; a popup that failed is still owned here and
        // is deleted directly.
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

FreeLiao* FreeLiao::openIfSwitched(engine::Node* parent, int32_t kind, int32_t followUp, int32_t argument,
                                   int depth) {
    if (!parent || !UISetLayerb::shared()->m_bFreeOfferSwitch) return nullptr;
    FreeLiao* popup = create(kind, followUp, argument);
    if (popup) parent->addChild(popup, depth);
    return popup;
}

void FreeLiao::openRequestedOffers(engine::Node* parent) {
    UISetLayerb* state = UISetLayerb::shared();
    if (!parent || !state->m_bFreeOfferSwitch) return;
    // Without the item in stock the popup's follow-up sells it instead of offering its use.
    if (state->m_bOfferRequestBomb) {
        // Cleared before opening, so a call made every frame opens one popup per request. While
        // the switch is off, the early return leaves the request raised for a later call.
        state->m_bOfferRequestBomb = false;
        openIfSwitched(parent, kKindTickets, state->m_nBombNum > 0 ? kFollowUpBomb : 901, 0, kDepth);
    }
    if (state->m_bOfferRequestFrozen) {
        state->m_bOfferRequestFrozen = false;
        openIfSwitched(parent, kKindCoins, state->m_nFrozenNum > 0 ? kFollowUpFrozen : 1001, 0, kDepth);
    }
    if (state->m_bOfferRequestGems) {
        state->m_bOfferRequestGems = false;
        openIfSwitched(parent, kKindGems, 701, 0, kDepth);
    }
}

bool FreeLiao::init(int32_t kind) {
    const char* picture = pictureOf(kind);
    if (!picture) {
        engine::logf(engine::LogLevel::Error, kTag, "no free offer of kind %d", kind);
        return false;
    }
    if (!DiTranslation::init()) return false;
    m_nKind = kind;
    m_tWinSize = engine::Director::getInstance()->getWinSize();
    // A fraction of the board's height: on a board 400 high the claim button sits at 48 for kind
    // 100 and at 60 for the others.
    const float claimHeight = kind == kKindGoldenGun ? 0.12f : 0.15f;
    const offerboard::Built built =
        offerboard::build(this, kTag, picture, {kClose, {0.98f, 0.98f}, ENGINE_MENU_SELECTOR(FreeLiao::qixiao)},
                          {kClaim, {0.5f, claimHeight}, ENGINE_MENU_SELECTOR(FreeLiao::LingQuCallBack)});
    if (!built.board) return false;
    m_pBoard = built.board;
    m_pCloseButton = built.first;
    m_pClaimButton = built.second;
    return true;
}

void FreeLiao::runFollowUp(bool claimed) {
    switch (m_nFollowUp) {
        case kKindGoldenGun:
            // The argument filters the grant: follow-up 100 with argument 1 grants nothing, and
            // neither does follow-up 800 with argument 2.
            if (m_nArgument == 0 || m_nArgument == 2) grant(kKindGoldenGun);
            break;
        case kMagnet:
            if (m_nArgument == 0 || m_nArgument == 1) grant(kMagnet);
            break;
        case 101:
        case 701:
        case 901:
        case 1100:
            // Claiming a kind 2001 popup with follow-up 901 grants 2001, 901 and 1001 in that
            // order; closing it instead grants 901 and 1000.
            grant(m_nFollowUp);
            grant(claimed ? kOnClaimIndex : kOnCloseIndex);
            break;
        case kFollowUpBomb:
        case kFollowUpFrozen:
            // The item popup becomes a sibling of this one, so this has to run while the popup is
            // still attached to its parent.
            if (engine::Node* parent = getParent()) {
                if (sdkLiBao* item = sdkLiBao::create(m_nFollowUp, 0)) parent->addChild(item, sdkLiBao::kDepth);
            }
            break;
        default:
            break;
    }
}

void FreeLiao::close() {
    // Removed inside its own handler the popup lives on until the frame's pool drains.
    std::function<void()> closed = std::move(m_fClosed);
    removeFromParentAndCleanup(true);
    // Called last and from a local, so the callback finds the popup already detached and does not
    // depend on its members.
    if (closed) closed();
}

void FreeLiao::qixiao(engine::Ref*) {
    runFollowUp(false);
    close();
}

void FreeLiao::LingQuCallBack(engine::Ref*) {
    if (m_nKind == kKindTickets || m_nKind == kKindGems || m_nKind == kKindCoins) grant(m_nKind);
    runFollowUp(true);
    // With follow-up 0 runFollowUp grants nothing, so the kind is granted here. With follow-up 100
    // the grant belongs to runFollowUp, and the test on 0 prevents a second one.
    if (m_nKind == kKindGoldenGun && m_nFollowUp == 0) grant(kKindGoldenGun);
    close();
}
