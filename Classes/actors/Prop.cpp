#include "actors/Prop.h"

#include <new>

Prop* Prop::create(int32_t kind, const engine::Vec2& from, const engine::Vec2& to, int32_t waitFrames) {
    Prop* prop = new (std::nothrow) Prop();
    if (prop && prop->initProp(kind, from, to, waitFrames)) {
        prop->autorelease();
        return prop;
    }
    delete prop;
    return nullptr;
}

bool Prop::initProp(int32_t kind, const engine::Vec2& from, const engine::Vec2& to, int32_t waitFrames) {
    if (!ActionSprite::init()) return false;
    setm_nClass_Id(kind);
    m_from = from;
    m_to = to;
    m_nWaitFrames = waitFrames;
    setPosition(from);
    return true;
}

void Prop::update(float /*dt*/) {
    if (m_nWaitFrames > 0) --m_nWaitFrames;
}
