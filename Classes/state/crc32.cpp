/*
 * Folds bytes through a 256-entry table into a running value, so a buffer may come in pieces.
 */
#include "state/crc32.h"

crc32::crc32() : m_uCrc(0) {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        m_aTable[i] = c;
    }
}

void crc32::ProcessCRC(const void* data, size_t len) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint32_t c = m_uCrc;
    // The constant is 0xFF000000 ^ m_aTable[0xFF] (0x2D02EF8D), which lets c stay in its finally
    // inverted form between calls.
    for (size_t i = 0; i < len; ++i) c = (c >> 8) ^ 0xD202EF8Du ^ m_aTable[(c ^ p[i]) & 0xFF];
    m_uCrc = c;
}

uint32_t crc32::Compute(const void* data, size_t len) {
    crc32 c;
    c.ProcessCRC(data, len);
    return c.GetCRC();
}
