/*
 * Keeps a target and a shown value apart and closes the gap over frame updates. setValue either
 * writes both at once or leaves the shown value for update to move, and both paths draw through
 * refreshNumber.
 */
#include "ui/UILoadingi.h"

#include <cstdio>
#include <new>

#include "engine/core/Actions.h"

namespace {
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.2f;
constexpr int kPulseActionTag = 0x10ad;
}  // namespace

UILoadingi* UILoadingi::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startChar, bool colonPrefix) {
    auto* label = new (std::nothrow) UILoadingi();
    if (!label) return nullptr;
    if (!label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    label->scheduleUpdate();
    // Must be set before setValue, whose refresh reads it; that refresh also replaces the text
    // passed in with 0 or :0.
    label->m_bColonPrefix = colonPrefix;
    label->setValue(0, true);
    return label;
}

void UILoadingi::setValue(int32_t value, bool immediate) {
    m_nValue = value;
    if (immediate) {
        m_dShown = value;
        refreshNumber(value);
    } else if (m_bZoomInOnNumberChange) {
        stopActionByTag(kPulseActionTag);
        engine::Action* pulse = engine::Sequence::create(engine::ScaleTo::create(kPulseSeconds, kPulseScale),
                                                         engine::ScaleTo::create(kPulseSeconds, 1.0f));
        if (pulse) {
            pulse->setTag(kPulseActionTag);
            runAction(pulse);
        }
    }
    // The sign fixes the counting direction until the next call; after an immediate set it is 0.
    m_dDelta = static_cast<double>(m_nValue) - m_dShown;
}

void UILoadingi::update(float dt) {
    const double target = m_nValue;
    if (m_dShown == target) return;
    const double step = static_cast<double>(dt) * static_cast<double>(m_fRate);
    if (m_dDelta > 0) {
        m_dShown += step;
    } else {
        m_dShown -= step;
    }
    // Stops an overshoot: from 0 to 60 at rate 100 with dt 0.25, the value goes 25, 50, then 75
    // cut to 60, which ends the count.
    if (m_dDelta < 0) {
        if (m_dShown < target) m_dShown = target;
    } else if (m_dShown > target) {
        m_dShown = target;
    }
    refreshNumber(static_cast<int32_t>(m_dShown));
}

void UILoadingi::refreshNumber(int32_t n) {
    char text[24];
    std::snprintf(text, sizeof text, m_bColonPrefix ? ":%d" : "%d", static_cast<int>(n));
    setString(text);
}
