#include "ui/OutdatedProgressAlert.h"

#include "ui/MessageAlert.h"
#include "engine/system/Log.h"
#include "engine/system/Process.h"

namespace OutdatedProgressAlert {

bool show(engine::Node* screen) {
    // The callback captures nothing: it may run while the screen is already going away.
    MessageAlert* alert = MessageAlert::create(kText, [] { engine::exitProcess(0); });
    if (!alert || !screen) {
        engine::logError("OutdatedProgressAlert", "cannot show the message");
        return false;
    }
    alert->show(screen, kDepth);
    return true;
}

}  // namespace OutdatedProgressAlert
