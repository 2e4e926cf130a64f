/*
 * Turns the text form of a bitmap font into lookup tables and measures strings with them. parse()
 * cuts the text into lines, splitPairs() cuts a line into a tag and its pairs, and the tag decides
 * which table is filled. load() adds file access and a cache shared under g_cacheMutex, handing
 * out configs that are const from then on. measure() decodes UTF-8 and sums advances and kerning
 * from the tables.
 */
#include "engine/draw/BMFontConfig.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>

#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "fnt";
// Real fonts use a handful of pages; a larger id is damage and must not size a vector.
constexpr int kMaxPages = 64;


// Both views point into the parsed text, so a pair must not outlive it.
struct Pair {
    std::string_view key;
    std::string_view value;
};

// Splits `tag key=value key="quoted value" ...` into its pairs.
std::vector<Pair> splitPairs(std::string_view line, std::string_view* tag) {
    std::vector<Pair> pairs;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    skipSpace();
    const size_t tagStart = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    *tag = line.substr(tagStart, i - tagStart);
    while (i < line.size()) {
        skipSpace();
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        const std::string_view key = line.substr(keyStart, i - keyStart);
        // The key is empty here just when trailing blanks ended the line. Otherwise the scan has
        // moved past a word, so the loop makes progress.
        if (i >= line.size() || line[i] != '=') {
            if (key.empty()) break;
            continue;  // a bare word: skip it
        }
        ++i;  // '='
        std::string_view value;
        if (i < line.size() && line[i] == '"') {
            const size_t start = ++i;
            while (i < line.size() && line[i] != '"') ++i;
            value = line.substr(start, i - start);
            // A missing closing quote lets the value run to the end of the line.
            if (i < line.size()) ++i;  // closing quote
        } else {
            const size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            value = line.substr(start, i - start);
        }
        if (!key.empty()) pairs.push_back({key, value});
    }
    return pairs;
}

// from_chars() does not accept a leading plus, so it is dropped first. Reading stops at the first
// character that is not a digit: "12.5" gives 12. Empty text, a word, or a number too large for
// long long gives false, and intOf() then looks further or uses its default.
bool toInt(std::string_view text, int* out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr == text.data()) return false;
    // Clamp: metrics never get near these, and clamping keeps sums below overflow.
    if (v > 1000000) v = 1000000;
    if (v < -1000000) v = -1000000;
    *out = static_cast<int>(v);
    return true;
}

// The first pair that has the key and reads as a number wins, so "id=x id=7" gives 7.
int intOf(const std::vector<Pair>& pairs, std::string_view key, int def = 0) {
    for (const Pair& p : pairs) {
        int v = 0;
        if (p.key == key && toInt(p.value, &v)) return v;
    }
    return def;
}

std::string_view textOf(const std::vector<Pair>& pairs, std::string_view key) {
    for (const Pair& p : pairs) {
        if (p.key == key) return p.value;
    }
    return {};
}

// The first code point fills the upper 32 bits, so order matters: 1 and 2 give 0x100000002, while
// 2 and 1 give 0x200000001.
uint64_t kernKey(uint32_t a, uint32_t b) { return (uint64_t{a} << 32) | b; }

// Keeps the slash, so a file name can be appended directly: "fonts/a.fnt" gives "fonts/", and a
// bare "a.fnt" gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Guards the map returned by cache(); take it before calling that function. It is not held while a
// font is read and parsed.
std::mutex g_cacheMutex;
std::map<std::string, std::shared_ptr<const BMFontConfig>>& cache() {
    static std::map<std::string, std::shared_ptr<const BMFontConfig>> c;
    return c;
}

}  // namespace

bool BMFontConfig::parse(std::string_view text, BMFontConfig* out, std::string_view sourceName) {
    if (out == nullptr) return false;
    *out = BMFontConfig();
    bool sawCommon = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // With Windows line endings the carriage return would otherwise become part of the last
        // unquoted value, such as a page's file name.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view tag;
        const std::vector<Pair> pairs = splitPairs(line, &tag);
        if (tag == "info") {
            out->m_face = std::string(textOf(pairs, "face"));
            const int size = intOf(pairs, "size");
            out->m_fontSize = size < 0 ? -size : size;  // some exporters write the size negated
        } else if (tag == "common") {
            sawCommon = true;
            out->m_lineHeight = intOf(pairs, "lineHeight");
            out->m_base = intOf(pairs, "base");
            out->m_scaleW = intOf(pairs, "scaleW");
            out->m_scaleH = intOf(pairs, "scaleH");
        } else if (tag == "page") {
            // The default of -1 sends a page line without a readable id to the rejection below.
            const int id = intOf(pairs, "id", -1);
            if (id < 0 || id >= kMaxPages) {
                logf(LogLevel::Warn, kTag, "%.*s: page id %d ignored", static_cast<int>(sourceName.size()),
                     sourceName.data(), id);
                continue;
            }
            // Pages may come in any order. If id 2 is first, the vector grows to three entries and
            // 0 and 1 stay empty until their lines arrive.
            if (out->m_pages.size() <= static_cast<size_t>(id)) out->m_pages.resize(static_cast<size_t>(id) + 1);
            out->m_pages[static_cast<size_t>(id)] = std::string(textOf(pairs, "file"));
        } else if (tag == "char") {
            const int id = intOf(pairs, "id", -1);
            if (id < 0 || id > 0x10FFFF) continue;
            BMFontGlyph g;
            g.id = static_cast<uint32_t>(id);
            g.x = intOf(pairs, "x");
            g.y = intOf(pairs, "y");
            g.width = intOf(pairs, "width");
            g.height = intOf(pairs, "height");
            g.xOffset = intOf(pairs, "xoffset");
            g.yOffset = intOf(pairs, "yoffset");
            g.xAdvance = intOf(pairs, "xadvance");
            g.page = intOf(pairs, "page");
            // A repeated id replaces the earlier glyph.
            out->m_glyphs[g.id] = g;
        } else if (tag == "kerning") {
            const int first = intOf(pairs, "first", -1);
            const int second = intOf(pairs, "second", -1);
            if (first < 0 || second < 0) continue;
            out->m_kernings[kernKey(static_cast<uint32_t>(first), static_cast<uint32_t>(second))] =
                intOf(pairs, "amount");
        }
    }
    // The line height is required because measure() multiplies by it. On failure the output is
    // reset, so the caller does not see a half-filled font.
    if (!sawCommon || out->m_lineHeight <= 0) {
        logf(LogLevel::Error, kTag, "%.*s: not a bitmap font (no common line or no line height)",
             static_cast<int>(sourceName.size()), sourceName.data());
        *out = BMFontConfig();
        return false;
    }
    return true;
}

// The cache key is the resolved path, so different names for one file share an entry. Failures are
// not stored, and a later call tries the file again.
std::shared_ptr<const BMFontConfig> BMFontConfig::load(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(fntFile);
    if (full.empty()) {
        logf(LogLevel::Error, kTag, "font file not found: %s", fntFile.c_str());
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        const auto it = cache().find(full);
        if (it != cache().end()) return it->second;
    }
    const Data data = files->getFileData(full);
    if (data.isNull()) return nullptr;
    auto config = std::make_shared<BMFontConfig>();
    const std::string_view text(reinterpret_cast<const char*>(data.bytes()), data.size());
    if (!parse(text, config.get(), fntFile)) return nullptr;
    if (!config->m_pages.empty() && !config->m_pages[0].empty()) {
        config->m_atlasPath = folderOf(full) + config->m_pages[0];
    }
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    // Another thread may have loaded the same font since the lookup. The later result replaces the
    // entry, and the earlier one lives on with its holders.
    cache()[full] = config;
    return config;
}

// Drops the cache's own references; a config still held elsewhere stays valid through its
// shared_ptr.
void BMFontConfig::purgeCache() {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    cache().clear();
}

// The pointer refers into this config's map, so the caller must keep the config alive while using
// it.
const BMFontGlyph* BMFontConfig::glyph(uint32_t id) const {
    const auto it = m_glyphs.find(id);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

int BMFontConfig::kerning(uint32_t first, uint32_t second) const {
    const auto it = m_kernings.find(kernKey(first, second));
    return it == m_kernings.end() ? 0 : it->second;
}

// With line height 24, advances A=20 and B=18 and kerning -2 for A then B, "AB\nA" has lines of 20
// - 2 + 18 = 36 and 20, giving width 36, 2 lines and height 48. Empty text gives zero lines, while
// a trailing newline counts as one more line.
BMFontMeasure BMFontConfig::measure(std::string_view utf8) const {
    BMFontMeasure m;
    const std::u32string text = decodeUtf8(utf8);
    if (text.empty()) return m;
    double lineWidth = 0;
    double widest = 0;
    int lines = 1;
    char32_t prev = 0;
    for (const char32_t c : text) {
        if (c == U'\n') {
            widest = std::max(widest, lineWidth);
            lineWidth = 0;
            // Zero means no previous character, so kerning does not reach across a line break.
            prev = 0;
            ++lines;
            continue;
        }
        if (prev != 0) lineWidth += kerning(prev, c);
        if (const BMFontGlyph* g = glyph(c)) lineWidth += g->xAdvance;
        prev = c;
    }
    // The last line has no newline after it, so it is compared here.
    widest = std::max(widest, lineWidth);
    m.width = static_cast<float>(widest);
    m.lines = lines;
    // The product is formed in double, where a large line height times many lines cannot overflow
    // an int.
    m.height = static_cast<float>(static_cast<double>(m_lineHeight) * lines);
    return m;
}

}  // namespace engine
