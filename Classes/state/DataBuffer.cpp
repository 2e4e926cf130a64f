/*
 * Keeps a byte array with one shared position that reads and writes both advance. The typed calls
 * are built on the raw read and write, and integers are stored low byte first, so the bytes do not
 * depend on the machine. To read back what was just written, move the position first with reset or
 * seek.
 */
#include "state/DataBuffer.h"

#include <cstring>
#include <limits>

DataBuffer::DataBuffer() : m_pData(new uint8_t[kStep]()), m_uCapacity(kStep) {}

// An empty buffer still allocates one byte, so getData() is not null, but its capacity is 0 and
// the first write grows it. A null source with a non-zero n leaves n zero bytes.
DataBuffer::DataBuffer(const uint8_t* bytes, uint32_t n)
    : m_pData(new uint8_t[n ? n : 1]()), m_uSize(n), m_uCapacity(n) {
    if (n && bytes) std::memcpy(m_pData.get(), bytes, n);
}

DataBuffer::DataBuffer(const DataBuffer& other)
    : m_pData(new uint8_t[other.m_uCapacity ? other.m_uCapacity : 1]()),
      m_uSize(other.m_uSize),
      m_uCapacity(other.m_uCapacity),
      m_uPosition(other.m_uPosition) {
    if (other.m_uSize) std::memcpy(m_pData.get(), other.m_pData.get(), other.m_uSize);
}

DataBuffer& DataBuffer::operator=(const DataBuffer& other) {
    if (this != &other) {
        // The copy is complete before any member changes, so a failed allocation leaves this
        // buffer as it was.
        DataBuffer copy(other);
        m_pData = std::move(copy.m_pData);
        m_uSize = copy.m_uSize;
        m_uCapacity = copy.m_uCapacity;
        m_uPosition = copy.m_uPosition;
    }
    return *this;
}

bool DataBuffer::write(const void* bytes, uint32_t n) {
    // The sum is taken in 64 bits, because in 32 bits a position near the top would wrap to a
    // small end and pass the checks.
    const uint64_t end = static_cast<uint64_t>(m_uPosition) + n;
    if (end > std::numeric_limits<uint32_t>::max()) return false;
    if (end > m_uCapacity) {
        // The next multiple of the step at or above the end; the bytes written so far move over.
        const uint64_t grown = (end + kStep - 1) / kStep * kStep;
        // An end of 1025 grows to 2048 and an end of 1024 stays at 1024. Rounding up near the
        // 32-bit limit can pass it, so the result is capped there.
        const uint32_t capacity =
            static_cast<uint32_t>(std::min<uint64_t>(grown, std::numeric_limits<uint32_t>::max()));
        std::unique_ptr<uint8_t[]> next(new uint8_t[capacity]());
        if (m_uSize) std::memcpy(next.get(), m_pData.get(), m_uSize);
        m_pData = std::move(next);
        m_uCapacity = capacity;
    }
    if (n && bytes) std::memcpy(m_pData.get() + m_uPosition, bytes, n);
    m_uPosition = static_cast<uint32_t>(end);
    // A write after a seek back overwrites; the size counts bytes held, not bytes ever written.
    if (m_uPosition > m_uSize) m_uSize = m_uPosition;
    return true;
}

bool DataBuffer::read(void* out, uint32_t n) {
    if (static_cast<uint64_t>(m_uPosition) + n > m_uSize) return false;
    if (n) std::memcpy(out, m_pData.get() + m_uPosition, n);
    m_uPosition += n;
    return true;
}

bool DataBuffer::writeInt32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                          static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    return write(b, 4);
}

bool DataBuffer::readInt32(int32_t& v) {
    uint8_t b[4];
    if (!read(b, 4)) return false;
    v = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                             static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    return true;
}

bool DataBuffer::writeString(const std::string& s) {
    if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
    const uint32_t start = m_uPosition;
    if (!writeInt32(static_cast<int32_t>(s.size()))) return false;
    if (!write(s.data(), static_cast<uint32_t>(s.size()))) {
        m_uPosition = start;
        return false;
    }
    return true;
}

// The stored length is checked against the bytes left before anything is copied. On failure the
// position returns to the length field and s is untouched.
bool DataBuffer::readString(std::string& s) {
    const uint32_t start = m_uPosition;
    int32_t n = 0;
    if (!readInt32(n) || n < 0 || static_cast<uint64_t>(m_uPosition) + static_cast<uint32_t>(n) > m_uSize) {
        m_uPosition = start;
        return false;
    }
    s.assign(reinterpret_cast<const char*>(m_pData.get() + m_uPosition), static_cast<size_t>(n));
    m_uPosition += static_cast<uint32_t>(n);
    return true;
}

bool DataBuffer::seek(uint32_t position) {
    // A position equal to the size is allowed, which is where appending continues.
    if (position > m_uSize) return false;
    m_uPosition = position;
    return true;
}
