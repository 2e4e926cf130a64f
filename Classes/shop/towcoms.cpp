/*
 * Builds a confirmation dialog for one offer and carries out what the player picks. The kind
 * chosen at creation indexes a table that supplies the texts, the analytics names and, through the
 * payment manager, the product. Confirm and cancel each clear the shared grant flag, resume the
 * director and close the dialog. Meanwhile the per-frame update polls that same flag, so a grant
 * applied elsewhere closes the dialog without a button press.
 */
#include "shop/towcoms.h"

#include <new>
#include <string>

#include "app/AdmobChartboost.h"
#include "app/AppManager.h"
#include "engine/core/Director.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/Sprite.h"
#include "engine/system/Log.h"
#include "menus/ScreenSeams.h"
#include "shop/PaymentManager.h"
#include "state/UISetLayerb.h"
#include "ui/SpriteButton.h"

namespace {

constexpr const char* kTag = "towcoms";
constexpr const char* kStrings = "stringsScript.xml";
constexpr const char* kFont = "Arial";
constexpr float kFontSize = 15.0f;
constexpr const char* kGivenGemsKey = "hasGivenDiamond";

// The two keys are looked up in the strings file, so the table holds no display text itself.
// contentType and item go to analytics as a pair and are null together.
struct Offer {
    const char* priceKey;
    const char* bodyKey;
    const char* contentType;  // null: no analytics on confirm
    const char* item;
};

// By OfferKind.
constexpr Offer kOffers[towcoms::kKindCount] = {
    {"shikuai", "kefu", "Store", "Golden Gun"},
    {"liangkuai", "kefu", "Store", "Revival Bag"},
    {"liangkuai", "kefu", "Store", "Gold Coins"},
    {"liukuai", "kefu", "Store", "Gold Coins"},
    {"liangkuai", "kefu", "Store", "Lottery Ticket"},
    {"liangkuai", "kefu", "Store", "Gems"},
    {"liukuai", "kefu", "Store", "Gems"},
    {"liangkuai", "kefu", nullptr, nullptr},
    {"liukuai", "kefu", nullptr, nullptr},
    {"liukuai", "kefu", nullptr, nullptr},
    {"sikuai", "kefu", nullptr, nullptr},
    {"shikuai", "kefu", nullptr, nullptr},
    {"sikuai", "kefu", nullptr, nullptr},
    {"liukuai", "kefu", nullptr, nullptr},
    {"rateme", "rateme_exp", nullptr, nullptr},
    {"watch_video", "watch_video_exp", "Gameplay", "Watch video for Diamonds"},
};

// The range check keeps an unknown kind out of the table: 15 gives the last row, while 16 or -1
// gives null. A null offer still opens a dialog, with no price label and the "kefu" text, and
// confirming it buys nothing.
const Offer* offerOf(int32_t kind) {
    return kind >= 0 && kind < towcoms::kKindCount ? &kOffers[kind] : nullptr;
}

void addLabel(engine::Node* background, const std::string& text, float x, float y) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, kFont, kFontSize);
    if (!label) return;
    label->setPosition(x, y);
    background->addChild(label, 0, towcoms::kLabelTag);
}

}  // namespace

// The owner is set only after init has succeeded, so init must not rely on getOwner(). A dialog
// that fails init has not been autoreleased yet, which is why it is deleted directly.
towcoms* towcoms::create(int32_t kind, engine::Node* owner) {
    auto* dialog = new (std::nothrow) towcoms();
    if (dialog && dialog->init(kind)) {
        dialog->autorelease();
        dialog->m_pOwner = owner;
        return dialog;
    }
    delete dialog;
    return nullptr;
}

towcoms::~towcoms() {
    engine::logInfo(kTag, "xxxx - towcoms");
}

bool towcoms::init(int32_t kind) {
    if (!DiTranslation::init()) return false;
    m_nKind = kind;
    m_bArmed = true;
    // A grant applied before this dialog opened belongs to an earlier one: only a grant that
    // arrives while this one is up may close it.
    UISetLayerb::shared()->m_bPurchaseGranted = false;
    engine::logf(engine::LogLevel::Info, kTag, "vexmoth: tagindex %d", kind);

    engine::Sprite* background = engine::Sprite::create("extension/chaifen/diban.png");
    if (!background) {
        engine::logError(kTag, "no extension/chaifen/diban.png: the offer shows its buttons only");
        background = engine::Sprite::create();
    }
    background->setPosition(400.0f, 240.0f);
    background->setScale(1.2f);
    addChild(background, 6, kBackgroundTag);
    // Labels and buttons are children of the background and are placed as fractions of its content
    // size. The buttons at 0.18 and 0.82 therefore sit equally far from the middle, whatever the
    // picture's width.
    const engine::Size box = background->getContentSize();

    const engine::ValueMap strings = engine::FileUtils::getInstance()->getValueMapFromFile(kStrings);
    const Offer* offer = offerOf(kind);
    if (offer) {
        addLabel(background, strings.stringFor(offer->priceKey), box.width * 0.5f, box.height * 0.65f);
        // The scaling has to come before the body label is added: both labels carry kLabelTag, and
        // at this point the price is the only child the tag can find.
        if (auto* price = background->getChildByTag(kLabelTag)) price->setScale(0.95f);
    }
    addLabel(background, strings.stringFor(offer ? offer->bodyKey : "kefu"), box.width * 0.5f, box.height * 0.45f);

    const char* buyPicture = kind == kRateKind    ? "extension/btn_rateme.png"
                             : kind == kVideoKind ? "extension/btn_watch_video.png"
                                                  : "extension/goumai.png";
    // A missing picture gives a null button that is returned as it is, so the dialog still opens
    // and the matching getter returns null.
    auto addButton = [&](const char* file, float x, engine::SelMenuHandler handler) {
        SpriteButton* button = SpriteButton::createWithFile(file);
        if (!button) return button;
        button->setZoomInOnHighlight(true);
        button->setPosition(box.width * x, box.height * 0.12f);
        button->setPressedUpHandler(this, handler);
        background->addChild(button, 3);
        addDelegate(button, nullptr);
        return button;
    };
    m_pBuyButton = addButton(buyPicture, 0.82f, ENGINE_MENU_SELECTOR(towcoms::queren));
    m_pCancelButton = addButton("extension/quxiao1.png", 0.18f, ENGINE_MENU_SELECTOR(towcoms::qixiao));
    scheduleUpdate();
    return true;
}

void towcoms::queren(engine::Ref* /*sender*/) {
    engine::logInfo(kTag, "vexmoth: queren - actual buy is checked here!");
    UISetLayerb* state = UISetLayerb::shared();
    state->m_bPurchaseGranted = false;
    // Disarming before the work starts means a second press on the same dialog reaches only the
    // resume and close below, and cannot start another purchase.
    if (m_bArmed) {
        m_bArmed = false;
        const Offer* offer = offerOf(m_nKind);
        if (m_nKind == kRateKind) {
            engine::logInfo(kTag, "vexmoth: towcoms case rateme");
            AppManager::shared()->rateMe();
            engine::UserDefault* store = engine::UserDefault::getInstance();
            // The stored flag, not the dialog, decides whether the gems are paid: absent reads as
            // 0 and pays 100, and later confirmations find 1 and only open the rating page.
            if (store->getIntegerForKey(kGivenGemsKey, 0) == 0) {
                state->alterGemsNum(kRateGems);
                store->setIntegerForKey(kGivenGemsKey, 1);
            }
        } else if (m_nKind == kVideoKind) {
            engine::logInfo(kTag, "vexmoth: towcoms case watch video");
            ScreenSeams::contentSelect(offer->contentType, offer->item);
            AdmobChartboost::shared()->playRewardedVideo(0);  // the shell decides what the video pays
        } else if (offer) {
            if (offer->contentType) ScreenSeams::contentSelect(offer->contentType, offer->item);
            PaymentManager::shared()->buyFeature(PaymentManager::productIdOfKind(m_nKind));
        }
    }
    engine::Director::getInstance()->resume();
    close();
}

void towcoms::qixiao(engine::Ref* /*sender*/) {
    engine::logInfo(kTag, "vexmoth: qixiao");
    UISetLayerb::shared()->m_bPurchaseGranted = false;
    engine::Director::getInstance()->resume();
    close();
}

void towcoms::update(float /*dt*/) {
    UISetLayerb* state = UISetLayerb::shared();
    if (!state->m_bPurchaseGranted) return;
    // Taking the flag down as it is seen lets one grant close one dialog.
    state->m_bPurchaseGranted = false;
    close();
}

void towcoms::close() {
    // The extra reference keeps the object valid while its parent lets go of it. autorelease gives
    // that reference back later, so the calling handler can still return through this object.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}
