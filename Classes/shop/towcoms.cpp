#include "shop/towcoms.h"

#include <new>

#include "engine/core/Director.h"
#include "engine/system/Log.h"
#include "state/UISetLayerb.h"

namespace {
constexpr const char* kTag = "towcoms";
}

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
    engine::logf(engine::LogLevel::Info, kTag, "vexmoth: tagindex %d", kind);
    return true;
}

bool towcoms::onTouchBegan(engine::Touch* /*touch*/) {
    if (!getEnable() || !isAllParentVisible()) return false;
    qixiao(this);
    return true;
}

void towcoms::qixiao(engine::Ref* /*sender*/) {
    engine::logInfo(kTag, "vexmoth: qixiao");
    UISetLayerb::shared()->m_bPurchaseGranted = false;
    engine::Director::getInstance()->resume();
    // Keep this object alive to the end of the call: the parent may hold the last reference.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}
