/*
 * Turns integers, flags, bytes, texts and lists into a flat byte sequence and back, and copies
 * packaged files into the writable folder. The readers get their bytes through one bounds-checked
 * step, which advances the position and, once stopped, refuses all further reads. Values carry no
 * type marks, so a reader must ask for them in exactly the order in which they were written.
 * Callers can read a whole record without checking each value and look at the cursor's state
 * afterwards.
 */
#include "state/ProjReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"

namespace {
constexpr const char* kTag = "ProjReader";
}

// Sets out and moves the position only on success; on failure both stay as they were, which is why
// callers must test the result before using the pointer.
bool ProjReader::Cursor::take(size_t n, const uint8_t** out) {
    if (m_stopped) return false;
    // Comparing with the bytes left, rather than adding n to the position, cannot overflow for a
    // huge n.
    if (n > m_size - m_pos) {
        // A clean end (nothing left) is how a short file ends; a value cut in half is damage.
        if (m_pos < m_size) {
            stop("value cut short by the end of the bytes");
        } else {
            m_stopped = true;
        }
        return false;
    }
    *out = m_bytes + m_pos;
    m_pos += n;
    return true;
}

void ProjReader::Cursor::stop(const char* what) {
    m_stopped = true;
    // Only the first damage is recorded, so the log names the original cause and its offset and
    // not a later consequence.
    if (!m_damaged) {
        m_damaged = true;
        m_damage = std::string(what) + " at byte " + std::to_string(m_pos);
    }
}

int32_t ProjReader::Cursor::readInt() {
    const uint8_t* p = nullptr;
    if (!take(4, &p)) return 0;
    // Putting the value together by shifts gives the same result on any host byte order and needs
    // no alignment: bytes 2C 01 00 00 give 0x012C = 300.
    const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(u);
}

bool ProjReader::Cursor::readFlag() {
    return readInt() == 1;
}

uint8_t ProjReader::Cursor::readByte() {
    const uint8_t* p = nullptr;
    if (!take(1, &p)) return 0;
    return *p;
}

std::string ProjReader::Cursor::readString() {
    if (atEnd()) return {};
    const int32_t n = readInt();
    // A failed length read returns 0, which would otherwise pass for a valid empty text.
    if (m_stopped) return {};
    if (n < 0 || static_cast<size_t>(n) > remaining()) {
        stop("text length past the bytes left");
        return {};
    }
    const uint8_t* p = nullptr;
    // The range check above guarantees success here. All n bytes are consumed even when the text
    // is cut at a zero byte below, so the next value starts in the right place.
    take(static_cast<size_t>(n), &p);
    const char* chars = reinterpret_cast<const char*>(p);
    const void* zero = n > 0 ? std::memchr(chars, 0, static_cast<size_t>(n)) : nullptr;
    const size_t len =
        zero ? static_cast<size_t>(static_cast<const char*>(zero) - chars) : static_cast<size_t>(n);
    return std::string(chars, len);
}

int32_t ProjReader::Cursor::readCount(size_t minBytesPerItem) {
    if (atEnd()) return 0;
    const int32_t n = readInt();
    if (m_stopped) return 0;
    const size_t per = std::max<size_t>(minBytesPerItem, 1);
    // Dividing the bytes left avoids an overflowing product. With 10 bytes left and 4 per item, up
    // to 2 items are accepted and a count of 3 is damage.
    if (n < 0 || static_cast<size_t>(n) > remaining() / per) {
        stop("count past the bytes left");
        return 0;
    }
    return n;
}

void ProjReader::Cursor::readIntList(std::vector<int32_t>& out) {
    out.clear();
    // The count is checked against 4 bytes per integer before reserve, so a damaged count cannot
    // request a huge allocation; it comes back as 0 and the list stays empty.
    const int32_t n = readCount(4);
    out.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) out.push_back(readInt());
}

void ProjReader::WriteInt(std::vector<uint8_t>& out, int32_t value) {
    // Shifting the unsigned form keeps the bit pattern of negative values: -1 is written as four
    // FF bytes.
    const uint32_t u = static_cast<uint32_t>(value);
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>((u >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>((u >> 16) & 0xFF));
    out.push_back(static_cast<uint8_t>((u >> 24) & 0xFF));
}

void ProjReader::WriteFlag(std::vector<uint8_t>& out, bool value) {
    WriteInt(out, value ? 1 : 0);
}

void ProjReader::WriteByte(std::vector<uint8_t>& out, uint8_t value) {
    out.push_back(value);
}

void ProjReader::WriteString(std::vector<uint8_t>& out, std::string_view text) {
    const size_t n = std::min<size_t>(text.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max()));
    WriteInt(out, static_cast<int32_t>(n));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

void ProjReader::WriteIntList(std::vector<uint8_t>& out, const std::vector<int32_t>& values) {
    WriteInt(out, static_cast<int32_t>(values.size()));
    for (const int32_t v : values) WriteInt(out, v);
}

std::string ProjReader::CopyDestination(const std::string& key) {
    if (key.empty()) return {};
    std::string name = key;
    // No separator survives, so the copy always lands directly inside the writable folder.
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\\', '_');
    return engine::FileUtils::getInstance()->getWritablePath() + name;
}

std::string ProjReader::CopyFile(const std::string& key) {
    if (key.empty()) {
        engine::logError(kTag, "copy data: empty key");
        return {};
    }
    return CopyFile(key, engine::FileUtils::getInstance()->getFileData(key));
}

std::string ProjReader::CopyFile(const std::string& key, const engine::Data& content) {
    const std::string destination = CopyDestination(key);
    if (destination.empty()) {
        engine::logError(kTag, "copy data: empty key");
        return {};
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string source = files->fullPathForFilename(key);
    if (content.isNull()) {
        engine::logf(engine::LogLevel::Error, kTag,
                     "copy data from [%s] failed: the packaged file cannot be read.", key.c_str());
        return {};
    }
    // The source path serves only the log line, since the content is already in memory; an
    // unresolved path is shown as the key.
    if (source.empty()) source = key;
    engine::logf(engine::LogLevel::Info, kTag, "copy data from [%s] to [%s].", source.c_str(),
                 destination.c_str());
    if (!files->writeFileAtomically(destination, content.bytes(), content.size())) {
        engine::logf(engine::LogLevel::Error, kTag, "copy data to [%s] failed: cannot write the copy.",
                     destination.c_str());
        return {};
    }
    return destination;
}
