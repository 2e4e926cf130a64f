#pragma once
// One clip of a node: its frames and the frame start table (0, then the running sums of the
// durations), whose last entry is the clip's length in delay units.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "animation/MigFrame.h"
#include "animation/RefArray.h"
#include "engine/core/Ref.h"

class MigSprite : public engine::Ref {
public:
    // Handed to the release pool.
    static MigSprite* create(const std::string& name = std::string());
    // The caller holds the one reference.
    static MigSprite* make(const std::string& name = std::string());

    virtual bool init();
    virtual const std::string& getName() const { return m_sName; }
    virtual void setName(const std::string& name) { m_sName = name; }

    // Appends and refreshes the table.
    void addFrame(MigFrame* frame);
    const RefArray<MigFrame>& getFrames() const { return m_pFrames; }
    MigFrame* getFrame(size_t index) const { return m_pFrames.at(index); }
    size_t getFrameCount() const { return m_pFrames.size(); }

    // Rebuilds the start table from the frames' durations. A negative duration counts as 0, so
    // the table never runs backwards and such a frame is never shown; sums are 64-bit.
    void refreshFrameInfo();
    const std::vector<int64_t>& getFrameStartTable() const { return m_vFrameStart; }
    int64_t getTotalUnits() const { return m_vFrameStart.back(); }
    // The first frame i with start[i] <= units < start[i + 1]; null when none (no frames, a clip
    // of length 0, or units outside the clip).
    MigFrame* frameAtUnits(double units) const;

protected:
    MigSprite() = default;

private:
    std::string m_sName;
    RefArray<MigFrame> m_pFrames;
    std::vector<int64_t> m_vFrameStart{0};
};
