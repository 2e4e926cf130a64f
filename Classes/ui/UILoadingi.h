#pragma once
// A number drawn from a digit-atlas picture that shows a value at once or counts towards it at a
// fixed rate (units per second), for the coin, gem and item counters.
#include <cstdint>
#include <string>

#include "engine/draw/LabelAtlas.h"

class UILoadingi : public engine::LabelAtlas {
public:
    static constexpr float kDefaultRate = 100.0f;

    // Null only when the engine cannot make the label; a missing atlas picture gives a label that
    // keeps its text but draws nothing (the texture cache logs it).
    static UILoadingi* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startChar, bool colonPrefix = false);

    virtual bool getZoomInOnNumberChange() const { return m_bZoomInOnNumberChange; }
    virtual void setZoomInOnNumberChange(bool zoom) { m_bZoomInOnNumberChange = zoom; }
    virtual float getRate() const { return m_fRate; }
    virtual void setRate(float rate) { m_fRate = rate; }

    void update(float dt) override;

    // The target, not the value shown while counting.
    int32_t getValue() const { return m_nValue; }
    void setValue(int32_t value, bool immediate);
    void refreshNumber(int32_t n);

    // The value the text shows now (truncated towards zero).
    int32_t getShownValue() const { return static_cast<int32_t>(m_dShown); }
    bool isCounting() const { return m_dShown != static_cast<double>(m_nValue); }

protected:
    UILoadingi() = default;

private:
    bool m_bZoomInOnNumberChange = false;
    float m_fRate = kDefaultRate;
    int32_t m_nValue = 0;
    // Kept in double so that whole seconds of 1/60 s frames land on whole values.
    double m_dShown = 0.0;
    bool m_bColonPrefix = false;
    double m_dDelta = 0.0;
};
