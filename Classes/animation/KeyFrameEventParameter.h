#pragma once
// The four numbers packed into a key-frame flag f: f & 15, (f >> 4) & 15, (f >> 8) & 15, and the
// rest of f shifted right by 12 with its sign (so 291 = 0x123 gives 3, 2, 1, 0).
#include <cstdint>

class KeyFrameEventParameter {
public:
    KeyFrameEventParameter() = default;
    explicit KeyFrameEventParameter(int32_t flag) { setFlag(flag); }

    void setFlag(int32_t flag) {
        m_nParam0 = flag & 15;
        m_nParam1 = (flag >> 4) & 15;
        m_nParam2 = (flag >> 8) & 15;
        m_nParam3 = flag >> 12;  // arithmetic: the sign is kept
    }

    int32_t getParam0() const { return m_nParam0; }
    int32_t getParam1() const { return m_nParam1; }
    int32_t getParam2() const { return m_nParam2; }
    int32_t getParam3() const { return m_nParam3; }

    bool operator==(const KeyFrameEventParameter&) const = default;

private:
    int32_t m_nParam0 = 0;
    int32_t m_nParam1 = 0;
    int32_t m_nParam2 = 0;
    int32_t m_nParam3 = 0;
};
