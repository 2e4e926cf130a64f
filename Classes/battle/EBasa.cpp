/*
 * Keeps a copy of a timeline dictionary and turns its numbered queues into spawn requests.
 * createSp01 asks queuesOf for the queues in range, sorted by number, and passes their names on
 * with growing delays; nothing is removed, so a second call would request the same spawns again.
 */
#include "battle/EBasa.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "battle/Sp01Boss.h"

namespace {

// n of a key "out%d" (decimal, no sign or leading zero, as "%d" writes it), else 0.
int32_t queueNumberOf(std::string_view key) {
    constexpr std::string_view kPrefix = "out";
    // A bare "out" is refused here too, so digits has at least one character below.
    if (key.size() <= kPrefix.size() || key.substr(0, kPrefix.size()) != kPrefix) return 0;
    const std::string_view digits = key.substr(kPrefix.size());
    // Ten digits are the most an int32_t needs, and the limit keeps n far inside int64_t. Refusing
    // a leading zero leaves one spelling per number, so "out01" cannot double "out1".
    if (digits.size() > 10 || digits[0] == '0') return 0;
    int64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    // Ten digits can still be too large: "out2147483648" yields 0, which queuesOf drops.
    return n <= INT32_MAX ? static_cast<int32_t>(n) : 0;
}

}  // namespace

EBasa* EBasa::create(const engine::ValueMap& timeline, int32_t outNumAll) {
    EBasa* line = new (std::nothrow) EBasa();
    if (line && line->init(timeline, outNumAll)) {
        line->autorelease();
        return line;
    }
    delete line;
    return nullptr;
}

bool EBasa::init(const engine::ValueMap& timeline, int32_t outNumAll) {
    m_pTimeWaves = timeline;
    m_nOutNumAll = outNumAll;
    m_fStartTime = timeline.floatFor("startTime");
    return true;
}

std::vector<std::pair<int32_t, const engine::ValueMap*>> EBasa::queuesOf(const engine::ValueMap& timeline,
                                                                        int32_t outNum) {
    std::vector<std::pair<int32_t, const engine::ValueMap*>> queues;
    for (const auto& [key, value] : timeline) {
        const int32_t n = queueNumberOf(key);
        // The pointers lead into the timeline, so the result must not outlive it or a change to
        // it.
        if (n >= 1 && n <= outNum) queues.emplace_back(n, &value.asValueMap());
    }
    std::sort(queues.begin(), queues.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return queues;
}

void EBasa::createSp01(Sp01Boss* director) const {
    if (!director) return;
    for (const auto& [n, queue] : queuesOf(m_pTimeWaves, m_nOutNumAll)) {
        const float delay = queue->floatFor("delay");
        const engine::ValueVector& names = queue->vectorFor("duilie");
        for (size_t j = 0; j < names.size(); ++j) {
            // A delay of 30 and three names give 0, 30 and 60; the next queue starts from 0 again.
            director->createASp01(delay * static_cast<float>(j), names[j].asString(), n, engine::Vec2{0.0f, 0.0f});
        }
    }
}
