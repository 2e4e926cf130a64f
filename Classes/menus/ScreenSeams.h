#pragma once
// One opening point for each screen that the stock dialogs and the menus open: the offer page, the
// settings, missions, account, shop and lucky-wheel dialogs, each opening the real screen by
// default. Tests may install an opener of their own.
#include <functional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}
class GeneralDialog;

class ScreenSeams {
public:
    // The offer page over a stock dialog (added to the dialog at depth 10000); closing it must
    // call owner->onNextLive().
    using OfferPageOpener = std::function<void(GeneralDialog* owner)>;
    // A dialog over a screen, added to parent at the depth given.
    using DialogOpener = std::function<void(engine::Node* parent, int depth)>;
    // Analytics of the screens here: content type and item of a button, and page time.
    using ContentSelectObserver = std::function<void(const std::string& type, const std::string& item)>;
    using ViewItemObserver = std::function<void(const std::string& page, int seconds)>;

    static void openOfferPage(GeneralDialog* owner);
    static void openSettingsDialog(engine::Node* parent, int depth);
    static void openMissionsDialog(engine::Node* parent, int depth);
    static void openShopDialog(engine::Node* parent, int depth);
    static void openWheelDialog(engine::Node* parent, int depth);
    // The account dialog shows itself over parent at depth 1000.
    static void openAccountDialog(engine::Node* parent);

    static void setOfferPageOpener(OfferPageOpener opener);
    static void setSettingsDialogOpener(DialogOpener opener);
    static void setMissionsDialogOpener(DialogOpener opener);
    static void setShopDialogOpener(DialogOpener opener);
    static void setWheelDialogOpener(DialogOpener opener);
    static void setAccountDialogOpener(DialogOpener opener);

    // Sends to the analytics bridge and tells the observer, if any (tests).
    static void contentSelect(const std::string& type, const std::string& item);
    static void viewItem(const std::string& page, int seconds);
    static void setContentSelectObserver(ContentSelectObserver observer);
    static void setViewItemObserver(ViewItemObserver observer);

    // Back to the default openers, no observers.
    static void resetAll();
};
