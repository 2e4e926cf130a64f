#pragma once
// A fresh folder under /tmp for one test, removed (with its contents) afterwards.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace datatest {

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/emberfold-data-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        m_path = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}  // namespace datatest
