#pragma once
// The value encoding shared by the save file and the binary animation files, and the copy step
// that puts a packaged file into the writable folder before it is read.
//
//   integer  4 bytes, signed 32-bit, little-endian
//   flag     a 32-bit integer; true only for exactly 1
//   byte     1 raw byte
//   text     a 32-bit byte count n, then n bytes, no terminator (read up to the first zero byte)
//   list     a 32-bit count n, then n integers
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Data.h"

class ProjReader {
public:
    // Bounded reads over bytes held in memory. A read that would pass the end, or a count that is
    // negative or larger than the bytes left, marks the cursor damaged and ends the reading there:
    // that read and every later one give 0, false, "" or an empty list. So a reader never goes
    // past its input and never reserves more room than the input can back.
    class Cursor {
    public:
        Cursor(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(bytes ? size : 0) {}
        explicit Cursor(const engine::Data& data) : Cursor(data.bytes(), data.size()) {}
        explicit Cursor(const std::vector<uint8_t>& bytes) : Cursor(bytes.data(), bytes.size()) {}

        int32_t readInt();
        bool readFlag();
        uint8_t readByte();
        std::string readString();
        // Empties the list first, then appends the integers in file order.
        void readIntList(std::vector<int32_t>& out);
        // A count of records that each take at least minBytesPerItem bytes (at least 1 is assumed);
        // 0 and damage when the count is negative or the bytes left cannot hold that many records.
        int32_t readCount(size_t minBytesPerItem);

        size_t position() const { return m_pos; }
        size_t remaining() const { return m_size - m_pos; }
        // True once a read found no more bytes (a clean end) or damage.
        bool atEnd() const { return m_stopped || m_pos >= m_size; }
        // True once a read did not get its value, clean end or not: the bytes ended before what
        // was asked of them.
        bool isShort() const { return m_stopped; }
        // Marks the end of a record item: while every read so far got its value, item is the last
        // one read whole.
        void endItem(int item) {
            if (!m_stopped) m_lastItem = item;
        }
        int lastWholeItem() const { return m_lastItem; }
        // True when a read was cut short or a count could not be backed by the bytes left.
        bool isDamaged() const { return m_damaged; }
        // What stopped the reading, for the log; empty while nothing did.
        const std::string& damage() const { return m_damage; }

    private:
        bool take(size_t n, const uint8_t** out);
        void stop(const char* what);

        const uint8_t* m_bytes = nullptr;
        size_t m_size = 0;
        size_t m_pos = 0;
        bool m_stopped = false;
        bool m_damaged = false;
        int m_lastItem = 0;
        std::string m_damage;
    };

    // Appending writers; they cannot fail, the file write is checked by the caller.
    static void WriteInt(std::vector<uint8_t>& out, int32_t value);
    static void WriteFlag(std::vector<uint8_t>& out, bool value);
    static void WriteByte(std::vector<uint8_t>& out, uint8_t value);
    // Texts longer than the int32 range cannot be encoded; they are cut there.
    static void WriteString(std::vector<uint8_t>& out, std::string_view text);
    static void WriteIntList(std::vector<uint8_t>& out, const std::vector<int32_t>& values);

    // Where the copy of a packaged file goes: the writable folder + key with every "/" replaced
    // by "_" (anim/hero0.dat -> anim_hero0.dat). Empty for an empty key.
    static std::string CopyDestination(const std::string& key);
    // Reads the packaged file named by key and writes it to CopyDestination(key), logging
    // "copy data from [%s] to [%s].". Returns the copy's full path, or "" (and a log line) when the
    // packaged file cannot be read (an earlier copy is then left untouched) or the copy cannot be
    // written (the copy is replaced atomically, so an earlier one survives a failed write).
    static std::string CopyFile(const std::string& key);
    // The same with the content the caller has already read; a null Data counts as unreadable.
    static std::string CopyFile(const std::string& key, const engine::Data& content);
};
