#pragma once
// The inputs the codec is measured on: a save-sized record file, about 1 MB each of text, of a
// program and of the sample pack's level and animation files. Read at run time from this machine,
// so the figures are about real bytes; each is empty when its source is missing.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fastlzbench {

using Bytes = std::vector<std::uint8_t>;
inline constexpr std::size_t kTarget = 1u << 20;

struct Lcg {
    std::uint32_t state;
    std::uint32_t next() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
};

inline void putInt(Bytes& out, std::int32_t v) {
    std::uint8_t b[4];
    std::memcpy(b, &v, 4);  // little-endian, as the save file stores it
    out.insert(out.end(), b, b + 4);
}

// About 3 KB of records of small little-endian integers, with the odd -1 and larger counter.
inline Bytes saveLike() {
    Bytes out;
    Lcg rng{42};
    putInt(out, 1);
    while (out.size() < 3000) {
        putInt(out, static_cast<std::int32_t>(rng.next() % 8));
        putInt(out, rng.next() % 5 == 0 ? -1 : static_cast<std::int32_t>(rng.next() % 30));
        putInt(out, rng.next() % 3 == 0 ? 5700 : static_cast<std::int32_t>(rng.next() % 3));
        putInt(out, static_cast<std::int32_t>(rng.next() % 2));
    }
    out.resize(3000);
    return out;
}

inline void appendFile(Bytes& out, const std::filesystem::path& path, std::size_t target) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), target - out.size())));
}

inline void appendGzip(Bytes& out, const std::filesystem::path& path, std::size_t target) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return;
    std::uint8_t chunk[16384];
    int n;
    while (out.size() < target && (n = gzread(f, chunk, sizeof chunk)) > 0) {
        out.insert(out.end(), chunk, chunk + std::min<std::size_t>(static_cast<std::size_t>(n), target - out.size()));
    }
    gzclose(f);
}

// Regular files under dir whose extension is one of exts, in name order.
inline std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir, std::initializer_list<const char*> exts) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        for (const char* e : exts) {
            // Links would only repeat a text already read.
            if (ext == e && !it->is_symlink(ec) && it->is_regular_file(ec)) out.push_back(it->path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The licence texts, then manual pages, to 1 MB.
inline Bytes text() {
    Bytes out;
    for (const auto& p : filesIn("/usr/share/common-licenses", {""})) {
        if (out.size() < kTarget) appendFile(out, p, kTarget);
    }
    for (const auto& p : filesIn("/usr/share/man/man1", {".gz"})) {
        if (out.size() < kTarget) appendGzip(out, p, kTarget);
    }
    return out;
}

// A program every Debian machine has.
inline Bytes binary() {
    Bytes out;
    appendFile(out, "/usr/bin/bash", kTarget);
    return out;
}

// Level maps, wave scripts and animation files of the sample pack, to 1 MB.
inline Bytes pack(const std::filesystem::path& root) {
    Bytes out;
    for (const auto& p : filesIn(root / "map", {".tmx"})) {
        if (out.size() < kTarget) appendFile(out, p, kTarget);
    }
    for (const auto& p : filesIn(root / "anim", {".dat", ".xml", ".plist"})) {
        if (out.size() < kTarget) appendFile(out, p, kTarget);
    }
    for (const auto& p : filesIn(root / "out", {".plist"})) {
        if (out.size() < kTarget) appendFile(out, p, kTarget);
    }
    return out;
}

}  // namespace fastlzbench
