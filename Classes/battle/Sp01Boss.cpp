#include "battle/Sp01Boss.h"

#include <string>

#include "state/UISetLayerb.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/data/Plist.h"

Sp01Boss::Sp01Boss() {
    setm_pSp01s(engine::Array::create());
}

Sp01Boss::~Sp01Boss() {
    engine::safeRelease(m_pSp01s);
}

std::string Sp01Boss::waveFileName(int chapter, int level) {
    return "out/out" + std::to_string(chapter + 1) + std::to_string(level + 1) + ".plist";
}

bool Sp01Boss::loadWaveFile(const std::string& file, engine::ValueMap* out, std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(file)) return fail("no wave file " + file);
    const std::string text = files->getStringFromFile(file);
    engine::ValueMap dict;
    if (text.empty() || !engine::plist::parseDict(text, &dict, file))
        return fail("wave file " + file + " is damaged");
    const int waves = dict.intFor("waveNum");
    if (waves < 1) return fail("wave file " + file + " has no waves");
    if (dict.intFor("outNum") < 0) return fail("wave file " + file + " has a negative queue count");
    for (int w = 1; w <= waves; ++w) {
        const engine::Value& wave = dict.at("wave" + std::to_string(w));
        if (wave.getType() != engine::Value::Type::Dictionary ||
            wave.asValueMap().at("timelines").getType() != engine::Value::Type::Array) {
            return fail("wave file " + file + " lacks the timelines of wave " + std::to_string(w));
        }
    }
    if (out) *out = std::move(dict);
    return true;
}

bool Sp01Boss::initSp01s() {
    const UISetLayerb* state = UISetLayerb::shared();
    return initSp01sFromFile(waveFileName(state->m_nCurBigLevel, state->m_nCurLittleLevel));
}

bool Sp01Boss::initSp01sFromFile(const std::string& file) {
    std::string why;
    if (!loadWaveFile(file, &m_dWaves, &why)) {
        engine::logError("Sp01Boss", why);
        return false;
    }
    return true;
}

void Sp01Boss::update(float dt) {
    if (UISetLayerb::shared()->getStopSp01Move()) return;
    if (m_nGamePauseTime > 0.0f) {
        m_nGamePauseTime -= dt;
        return;
    }
    m_fRunTime += dt;
}
