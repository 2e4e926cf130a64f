/*
 * Keeps a clip's frames together with a running table of their start units. addFrame extends the
 * table, refreshFrameInfo rebuilds it and frameAtUnits searches it. A duration changed after its
 * frame was added reaches the table only through refreshFrameInfo.
 */
#include "animation/MigSprite.h"

#include <algorithm>
#include <new>

MigSprite* MigSprite::create(const std::string& name) {
    MigSprite* clip = make(name);
    if (clip) clip->autorelease();
    return clip;
}

MigSprite* MigSprite::make(const std::string& name) {
    MigSprite* clip = new (std::nothrow) MigSprite();
    if (clip && !clip->init()) {
        delete clip;
        return nullptr;
    }
    if (clip) clip->setName(name);
    return clip;
}

bool MigSprite::init() {
    return true;
}

void MigSprite::addFrame(MigFrame* frame) {
    if (!frame) return;
    m_pFrames.push_back(frame);
    m_vFrameStart.push_back(m_vFrameStart.back() + std::max<int64_t>(frame->getDuration(), 0));
}

void MigSprite::refreshFrameInfo() {
    m_vFrameStart.assign(1, 0);
    m_vFrameStart.reserve(m_pFrames.size() + 1);
    for (const MigFrame* frame : m_pFrames)
        m_vFrameStart.push_back(m_vFrameStart.back() + std::max<int64_t>(frame->getDuration(), 0));
}

MigFrame* MigSprite::frameAtUnits(double units) const {
    // The table is sorted, so the frame is the one before the first entry above `units`;
    // frames of length 0 are skipped by construction.
    if (!(units >= 0.0) || units >= static_cast<double>(m_vFrameStart.back())) return nullptr;
    const auto above =
        std::upper_bound(m_vFrameStart.begin(), m_vFrameStart.end(), units,
                         [](double u, int64_t start) { return u < static_cast<double>(start); });
    // Durations 3, 0, 2 give the table 0, 3, 3, 5; units 3 stops at the 5, entry 3, so the index
    // is 2 and the empty frame 1 is passed over.
    const size_t index = static_cast<size_t>(above - m_vFrameStart.begin()) - 1;
    return m_pFrames.at(index);
}
