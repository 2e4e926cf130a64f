#pragma once
// A growable byte buffer: what the save writer hands to the cloud sync, and the cloud copies it
// keeps. Writes grow the array in steps of 1024 bytes; reads never pass the bytes written.
#include <cstdint>
#include <memory>
#include <string>

class DataBuffer {
public:
    static constexpr uint32_t kStep = 1024;

    DataBuffer();
    // A copy of n bytes; size and capacity n, position 0.
    DataBuffer(const uint8_t* bytes, uint32_t n);
    DataBuffer(const DataBuffer& other);
    DataBuffer& operator=(const DataBuffer& other);

    // Copies n bytes at the position, growing first when needed. False (nothing written) when the
    // buffer would pass the 32-bit size range.
    bool write(const void* bytes, uint32_t n);
    // Copies n bytes from the position; false (nothing read) when fewer are left.
    bool read(void* out, uint32_t n);

    bool writeInt32(int32_t v);
    bool readInt32(int32_t& v);
    bool writeString(const std::string& s);  // 32-bit length, then the bytes
    bool readString(std::string& s);

    const uint8_t* getData() const { return m_pData.get(); }
    uint32_t getSize() const { return m_uSize; }
    uint32_t getCapacity() const { return m_uCapacity; }
    uint32_t getPosition() const { return m_uPosition; }
    // Back to the start; the bytes stay.
    void reset() { m_uPosition = 0; }
    // Moves the position; false when past the bytes written.
    bool seek(uint32_t position);

private:
    std::unique_ptr<uint8_t[]> m_pData;
    uint32_t m_uSize = 0;
    uint32_t m_uCapacity = 0;
    uint32_t m_uPosition = 0;
};
