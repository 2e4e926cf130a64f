/*
 * Routes the opening of dialogs and the sending of two analytics events through one shared table
 * of std::function slots. An open call runs the slot's opener if one is set, and otherwise creates
 * the real screen and attaches it. The analytics calls work differently: they go to the Firebase
 * wrapper first and then also to an observer, if there is one. The setters and resetAll change the
 * same table, so an opener stays in force until it is replaced or reset.
 */
#include "menus/ScreenSeams.h"

#include "app/FirebaseWrapper.h"
#include "menus/SignupView.h"
#include "menus/UISetDialog.h"
#include "menus/UITaskLayer.h"
#include "shop/Libao.h"
#include "shop/SlotMachinesLayer.h"
#include "shop/UINStoreDialog.h"
#include "ui/GeneralDialog.h"

namespace {

struct Openers {
    ScreenSeams::OfferPageOpener offerPage;
    ScreenSeams::DialogOpener settings;
    ScreenSeams::DialogOpener missions;
    ScreenSeams::DialogOpener shop;
    ScreenSeams::DialogOpener wheel;
    ScreenSeams::DialogOpener account;
    ScreenSeams::ContentSelectObserver contentSelect;
    ScreenSeams::ViewItemObserver viewItem;
};

// The table is built on first use, so a setter called early still finds it constructed, with its
// slots empty.
Openers& openers() {
    static Openers s_openers;
    return s_openers;
}

}  // namespace

void ScreenSeams::openOfferPage(GeneralDialog* owner) {
    // An installed opener takes over completely and is handed owner as it came, null included; the
    // null check below covers just the default page.
    if (openers().offerPage) {
        openers().offerPage(owner);
        return;
    }
    if (!owner) return;
    if (Libao* page = Libao::create(owner)) owner->addChild(page, GeneralDialog::kOfferPageDepth);
}

void ScreenSeams::openSettingsDialog(engine::Node* parent, int depth) {
    // Returning the void call ends the function here, so the default dialog is not even created
    // when an opener is set. The missions, shop and wheel versions follow the same pattern.
    if (openers().settings) return openers().settings(parent, depth);
    if (UISetDialog* dialog = UISetDialog::create(); dialog && parent) parent->addChild(dialog, depth);
}

void ScreenSeams::openMissionsDialog(engine::Node* parent, int depth) {
    if (openers().missions) return openers().missions(parent, depth);
    if (UITaskLayer* dialog = UITaskLayer::create(); dialog && parent) parent->addChild(dialog, depth);
}

void ScreenSeams::openShopDialog(engine::Node* parent, int depth) {
    if (openers().shop) return openers().shop(parent, depth);
    if (UINStoreDialog* dialog = UINStoreDialog::create(); dialog && parent) parent->addChild(dialog, depth);
}

void ScreenSeams::openWheelDialog(engine::Node* parent, int depth) {
    if (openers().wheel) return openers().wheel(parent, depth);
    if (SlotMachinesLayer* dialog = SlotMachinesLayer::create(); dialog && parent) parent->addChild(dialog, depth);
}

void ScreenSeams::openAccountDialog(engine::Node* parent) {
    // The depth goes to the opener only; the default path gets the same 1000 from
    // SignupView::show.
    if (openers().account) return openers().account(parent, 1000);
    if (SignupView* dialog = SignupView::create()) dialog->show(parent);
}

void ScreenSeams::setOfferPageOpener(OfferPageOpener opener) {
    openers().offerPage = std::move(opener);
}
void ScreenSeams::setSettingsDialogOpener(DialogOpener opener) {
    openers().settings = std::move(opener);
}
void ScreenSeams::setMissionsDialogOpener(DialogOpener opener) {
    openers().missions = std::move(opener);
}
void ScreenSeams::setShopDialogOpener(DialogOpener opener) {
    openers().shop = std::move(opener);
}
void ScreenSeams::setWheelDialogOpener(DialogOpener opener) {
    openers().wheel = std::move(opener);
}
void ScreenSeams::setAccountDialogOpener(DialogOpener opener) {
    openers().account = std::move(opener);
}
void ScreenSeams::contentSelect(const std::string& type, const std::string& item) {
    FirebaseWrapper::LogFirebaseContentSelect(type, item);
    if (openers().contentSelect) openers().contentSelect(type, item);
}

void ScreenSeams::viewItem(const std::string& page, int seconds) {
    FirebaseWrapper::LogFirebaseViewItem(page, seconds);
    if (openers().viewItem) openers().viewItem(page, seconds);
}

void ScreenSeams::setContentSelectObserver(ContentSelectObserver observer) {
    openers().contentSelect = std::move(observer);
}
void ScreenSeams::setViewItemObserver(ViewItemObserver observer) {
    openers().viewItem = std::move(observer);
}

void ScreenSeams::resetAll() {
    // Assigning a fresh struct empties openers and observers in one step, so a slot added to
    // Openers later is reset without a change here.
    openers() = Openers{};
}
