#pragma once
// A whole file's bytes. "Not found" is a null Data, which is different from an empty file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Data {
public:
    Data() = default;  // null
    explicit Data(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)), m_null(false) {}
    Data(const uint8_t* bytes, size_t size) : m_bytes(bytes, bytes + size), m_null(false) {}

    bool isNull() const { return m_null; }
    bool empty() const { return m_bytes.empty(); }
    const uint8_t* bytes() const { return m_bytes.data(); }
    size_t size() const { return m_bytes.size(); }
    std::string_view view() const {
        return std::string_view(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size());
    }
    const std::vector<uint8_t>& vector() const { return m_bytes; }
    std::vector<uint8_t> release() {
        m_null = true;
        return std::move(m_bytes);
    }

private:
    std::vector<uint8_t> m_bytes;
    bool m_null = true;
};

}  // namespace engine
