#pragma once
// Play values of one equipped gun, cached from the weapon table at the gun's grades.
#include <array>
#include <cstddef>

struct GunSlotAttributes {
    enum Index : size_t {
        kHurt = 0,
        kCapacity = 1,
        kLoadSpeed = 2,  // bullets per frame while reloading
        kShootSpeed = 3,
        kShootNum = 4,
        kBulletInterval = 5,
        kShuttleInterval = 6,
        kBulletsLeft = 7,
        kReloadTarget = 8,  // kept by the weapon manager
        kCount = 9,
    };

    // An index past the nine values reads 0 and writes nowhere that matters.
    float& operator[](size_t i) {
        if (i < kCount) return m_fValues[i];
        m_fScratch = 0.0f;
        return m_fScratch;
    }
    float operator[](size_t i) const { return i < kCount ? m_fValues[i] : 0.0f; }

    std::array<float, kCount> m_fValues{};

private:
    float m_fScratch = 0.0f;
};
