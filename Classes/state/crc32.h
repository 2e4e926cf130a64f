#pragma once
// The checksum that notices changed save bytes. The table is the standard reflected CRC-32
// (polynomial 0xEDB88320); the step folds the usual initial and final inversions into one
// constant, so starting from 0 it gives the same value as zlib's crc32 (0x352441C2 for "abc").
#include <cstddef>
#include <cstdint>

class crc32 {
public:
    crc32();
    // Continues the running checksum over len more bytes.
    void ProcessCRC(const void* data, size_t len);
    uint32_t GetCRC() const { return m_uCrc; }
    void Reset() { m_uCrc = 0; }

    static uint32_t Compute(const void* data, size_t len);

private:
    uint32_t m_aTable[256];
    uint32_t m_uCrc;
};
