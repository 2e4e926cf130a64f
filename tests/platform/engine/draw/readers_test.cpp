// The drawing readers on real-format input and on damaged input: PNG headers, bitmap fonts,
// sprite-sheet property lists and Tiled maps in every tile encoding.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/draw/BMFontConfig.h"
#include "engine/data/Base64.h"
#include "engine/system/Log.h"
#include "engine/data/Plist.h"
#include "engine/draw/PngInfo.h"
#include "engine/draw/SpriteFrameSheet.h"
#include "engine/draw/TMXMapInfo.h"

namespace {

using engine::TMXDataCompression;
using engine::TMXDataEncoding;

// Collects log lines so damage tests can check that damage was reported.
class LogCapture {
public:
    // The sink keeps the address of this object, so a capture has to stay where it was made until
    // the destructor takes the sink out.
    LogCapture() {
        engine::setLogSink([this](const engine::LogLine& line) { m_lines.push_back(line); });
    }
    // Sets an empty sink, not the one that was there before. A second capture inside the first
    // would therefore end both; use one at a time.
    ~LogCapture() { engine::setLogSink({}); }
    bool contains(const std::string& text) const {
        for (const auto& l : m_lines) {
            if (l.text.find(text) != std::string::npos) return true;
        }
        return false;
    }
    size_t count() const { return m_lines.size(); }

private:
    std::vector<engine::LogLine> m_lines;
};

// Builds the 33 bytes up to the end of the IHDR chunk: 8 of signature, 4 of length (13), 4 of
// chunk type, 4 each of width and height, 5 of format fields and 4 of CRC. The CRC is left at
// zero, so the tests need a reader that does not check it.
std::vector<uint8_t> pngHeader(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h}) {
        // PNG numbers are big-endian, highest byte first: 443 is 0x1BB and goes out as 00 00 01
        // BB.
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
    }
    for (uint8_t x : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(x);  // depth, colour type, ..., CRC
    return b;
}

// ---- PNG ----

TEST(PngInfo, ReadsSizeFromHeader) {
    const auto b = pngHeader(443, 155);
    const auto size = engine::readPngSize(b.data(), b.size());
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 443u);
    EXPECT_EQ(size->height, 155u);
}

TEST(PngInfo, RejectsDamagedHeaders) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    auto truncated = pngHeader(10, 10);
    // The height ends with byte 24, so 23 bytes are one too few.
    truncated.resize(23);
    cases.push_back({"truncated", truncated});
    auto badSig = pngHeader(10, 10);
    badSig[1] = 'J';
    cases.push_back({"bad signature", badSig});
    auto notIhdr = pngHeader(10, 10);
    notIhdr[12] = 'X';
    cases.push_back({"first chunk not IHDR", notIhdr});
    cases.push_back({"zero width", pngHeader(0, 10)});
    cases.push_back({"absurd height", pngHeader(10, 0x7fffffff)});
    for (const auto& c : cases) {
        // For the empty case data() may be null, so the size has to be tested before the first
        // byte is read.
        EXPECT_FALSE(engine::readPngSize(c.bytes.data(), c.bytes.size()).has_value()) << c.what;
    }
}

// ---- bitmap fonts ----

constexpr const char* kFont =
    "info face=\"Task Font\" size=-24 bold=0 italic=0 padding=0,0,0,0\r\n"
    "common lineHeight=30 base=24 scaleW=128 scaleH=64 pages=1 packed=0\r\n"
    "page id=0 file=\"task font.png\"\r\n"
    "chars count=4\r\n"
    "char id=65   x=0 y=0 width=14 height=20 xoffset=1 yoffset=4 xadvance=15 page=0 chnl=15\r\n"
    "char id=86   x=16 y=0 width=14 height=20 xoffset=0 yoffset=4 xadvance=14 page=0 chnl=15\r\n"
    "char id=32   x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\r\n"
    "char id=20320 x=32 y=0 width=24 height=24 xoffset=0 yoffset=2 xadvance=25 page=0 chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=65 second=86 amount=-3\r\n";

TEST(BMFontConfig, ReadsMetricsPagesGlyphsAndKerning) {
    engine::BMFontConfig font;
    // The font text has Windows line ends, and the carriage return must not spoil the last value
    // of a line. The kerning amount of -3, checked below, is such a value.
    ASSERT_TRUE(engine::BMFontConfig::parse(kFont, &font));
    EXPECT_EQ(font.face(), "Task Font");
    EXPECT_EQ(font.fontSize(), 24);
    EXPECT_EQ(font.lineHeight(), 30);
    EXPECT_EQ(font.base(), 24);
    ASSERT_EQ(font.pages().size(), 1u);
    EXPECT_EQ(font.pages()[0], "task font.png");  // quoted values keep their spaces
    EXPECT_EQ(font.glyphCount(), 4u);
    ASSERT_NE(font.glyph(65), nullptr);
    EXPECT_EQ(font.glyph(65)->xAdvance, 15);
    EXPECT_EQ(font.glyph(65)->xOffset, 1);
    EXPECT_EQ(font.kerning(65, 86), -3);
    EXPECT_EQ(font.kerning(86, 65), 0);
}

TEST(BMFontConfig, MeasuresLinesWithKerningAndMissingGlyphs) {
    engine::BMFontConfig font;
    ASSERT_TRUE(engine::BMFontConfig::parse(kFont, &font));
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    // The width adds up advances, not glyph widths: A is 14 wide but counts 15. In the two-line
    // case the second line is 15 + 14 - 3 + 15 = 41 and beats the 15 of the first. U+4F60 is 20320
    // in decimal, the id the font gives that glyph. An empty text has no lines, so its height is 0
    // too.
    const Case cases[] = {
        {"", 0, 0},
        {"A", 15, 1},
        {"AV", 15 + 14 - 3, 1},            // kerning between A and V
        {"VA", 14 + 15, 1},                // no pair that way round
        {"A V", 15 + 6 + 14, 1},           // the space breaks the pair
        {"AxA", 30, 1},                    // 'x' is missing: no advance
        {"A\nAVA", 15 + 14 - 3 + 15, 2},   // the widest line
        {"\xe4\xbd\xa0", 25, 1},           // U+4F60 from UTF-8
        {"A\xe4\xbd", 15, 1},              // a cut sequence adds nothing
    };
    for (const auto& c : cases) {
        const auto m = font.measure(c.text);
        EXPECT_FLOAT_EQ(m.width, c.width) << c.text;
        EXPECT_EQ(m.lines, c.lines) << c.text;
        EXPECT_FLOAT_EQ(m.height, 30.0f * c.lines) << c.text;
    }
}

TEST(BMFontConfig, DamagedFontsGiveNothingAndALogLine) {
    const char* cases[] = {
        "",
        "info face=\"x\" size=12\n",                                   // no common line
        "common lineHeight=0 base=0\n",                                // no line height
        "common lineHeight=abc\n",                                     // not a number
        "\x01\x02\x03\xff\xfe",                                        // binary rubbish
    };
    for (const char* text : cases) {
        LogCapture log;
        engine::BMFontConfig font;
        EXPECT_FALSE(engine::BMFontConfig::parse(text, &font, "bad.fnt")) << text;
        EXPECT_TRUE(log.contains("bad.fnt")) << text;
        EXPECT_EQ(font.glyphCount(), 0u);
    }
}

TEST(BMFontConfig, HostileValuesStayBounded) {
    LogCapture log;
    engine::BMFontConfig font;
    // One good common line is enough for the parse to succeed; the bad lines after it are dropped,
    // or their values corrected, one by one.
    const std::string text =
        "common lineHeight=20 base=16\n"
        "page id=999999999 file=\"huge.png\"\n"        // must not size a vector by this id
        "page id=-1 file=\"neg.png\"\n"
        "char id=99999999 xadvance=5\n"                  // beyond Unicode
        "char id=66 xadvance=99999999999999999999\n"     // overflows: not a number
        "char id=67 xadvance=2000000000\n"               // clamped
        "char id=\"68\n";                                 // unterminated quote
    ASSERT_TRUE(engine::BMFontConfig::parse(text, &font, "hostile.fnt"));
    // Neither id yields a page: the huge one is refused, and so is -1, which would be a very large
    // index if taken as unsigned.
    EXPECT_TRUE(font.pages().empty());
    EXPECT_EQ(font.glyph(99999999), nullptr);
    ASSERT_NE(font.glyph(66), nullptr);
    EXPECT_EQ(font.glyph(66)->xAdvance, 0);
    EXPECT_LE(font.glyph(67)->xAdvance, 1000000);
    EXPECT_TRUE(log.contains("page id"));
}

TEST(Utf8, BrokenSequencesBecomeReplacementCharacters) {
    EXPECT_EQ(engine::decodeUtf8("a\xc3\xa9"), std::u32string(U"a\u00e9"));
    // An overlong sequence gives one replacement for each of its two bytes, while the cut sequence
    // two checks further down gives a single one for both.
    EXPECT_EQ(engine::decodeUtf8("\xc0\x80"), std::u32string(U"\ufffd\ufffd"));  // overlong NUL
    // ED A0 80 would decode to 0xD800, half of a UTF-16 pair. Just the first character is checked,
    // so the number of replacements is left open.
    EXPECT_EQ(engine::decodeUtf8("\xed\xa0\x80").front(), U'\ufffd');              // surrogate
    EXPECT_EQ(engine::decodeUtf8("\xf0\x9f"), std::u32string(U"\ufffd"));          // cut at the end
}

// ---- sprite sheets ----

TEST(SpriteSheet, BraceNumbers) {
    struct Case {
        const char* text;
        int count;
        bool ok;
        float first, last;
    };
    // The count is the exact number of values the text has to hold. Two values where four are
    // wanted are a failure, and so are six, which also must not run past the four floats of n.
    // 1e999 is refused because it is too large for a floating-point number.
    const Case cases[] = {
        {"{{1,2},{3,4}}", 4, true, 1, 4},
        {"{ {10.5, 2}, {30, 40} }", 4, true, 10.5f, 40},
        {"{-2,3}", 2, true, -2, 3},
        {"{1,2}", 4, false, 0, 0},
        {"{{1,2},{3,4},{5,6}}", 4, false, 0, 0},
        {"{{a,2},{3,4}}", 4, false, 0, 0},
        {"", 2, false, 0, 0},
        {"{1e999,2}", 2, false, 0, 0},
    };
    for (const auto& c : cases) {
        float n[4] = {};
        EXPECT_EQ(engine::parseBraceNumbers(c.text, n, c.count), c.ok) << c.text;
        if (c.ok) {
            EXPECT_FLOAT_EQ(n[0], c.first) << c.text;
            EXPECT_FLOAT_EQ(n[c.count - 1], c.last) << c.text;
        }
    }
}

TEST(SpriteSheet, ReadsEveryKeyFormInFileOrderAndSkipsDamagedFrames) {
    // The frames use three sets of keys: frame with offset and sourceSize, textureRect with
    // spriteOffset and spriteSourceSize, and separate numbers from x to originalHeight. The reader
    // has to accept them side by side in one sheet, whatever the format number says.
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>frames</key><dict>
  <key>b.png</key><dict>
   <key>frame</key><string>{{2,4},{30,20}}</string>
   <key>offset</key><string>{1,-2}</string>
   <key>rotated</key><true/>
   <key>sourceSize</key><string>{34,26}</string>
  </dict>
  <key>a.png</key><dict>
   <key>textureRect</key><string>{{40,0},{8,8}}</string>
   <key>spriteOffset</key><string>{0,0}</string>
   <key>spriteSourceSize</key><string>{8,8}</string>
   <key>textureRotated</key><false/>
  </dict>
  <key>old.png</key><dict>
   <key>x</key><integer>5</integer><key>y</key><integer>6</integer>
   <key>width</key><integer>7</integer><key>height</key><integer>8</integer>
   <key>originalWidth</key><integer>-9</integer><key>originalHeight</key><integer>10</integer>
  </dict>
  <key>broken.png</key><dict><key>frame</key><string>{{1,2},{3}}</string></dict>
  <key>negative.png</key><dict><key>frame</key><string>{{0,0},{-5,5}}</string></dict>
 </dict>
 <key>metadata</key><dict>
  <key>format</key><integer>2</integer>
  <key>textureFileName</key><string>sheet.png</string>
 </dict>
</dict></plist>)";
    engine::ValueMap root;
    ASSERT_TRUE(engine::plist::parseDict(xml, &root));
    LogCapture log;
    engine::SheetInfo sheet;
    ASSERT_TRUE(engine::readSpriteSheet(root, &sheet, "sheet.plist"));
    EXPECT_EQ(sheet.format, 2);
    EXPECT_EQ(sheet.textureFileName, "sheet.png");
    // Five entries give three frames: broken.png has three numbers where four are needed, and
    // negative.png has a width of -5.
    ASSERT_EQ(sheet.frames.size(), 3u);
    EXPECT_EQ(sheet.frames[0].name, "b.png");
    EXPECT_TRUE(sheet.frames[0].rotated);
    EXPECT_FLOAT_EQ(sheet.frames[0].x, 2);
    // Taken as written in {30,20}, although the frame is rotated: width and height are not swapped
    // here.
    EXPECT_FLOAT_EQ(sheet.frames[0].height, 20);
    EXPECT_FLOAT_EQ(sheet.frames[0].offsetY, -2);
    EXPECT_FLOAT_EQ(sheet.frames[0].sourceWidth, 34);
    EXPECT_EQ(sheet.frames[1].name, "a.png");
    EXPECT_FLOAT_EQ(sheet.frames[1].x, 40);
    EXPECT_EQ(sheet.frames[2].name, "old.png");
    // Written as -9: an original size loses its sign, while a negative width in a frame rectangle
    // drops the whole frame.
    EXPECT_FLOAT_EQ(sheet.frames[2].sourceWidth, 9);
    EXPECT_TRUE(log.contains("broken.png"));
    EXPECT_TRUE(log.contains("negative.png"));
}

TEST(SpriteSheet, NoFramesIsDamage) {
    LogCapture log;
    engine::SheetInfo sheet;
    engine::ValueMap root;
    // Two ways to have no frames: the key holds a string, or it is not there. Both are failures
    // and do not give an empty sheet.
    root.set("frames", engine::Value("not a dictionary"));
    EXPECT_FALSE(engine::readSpriteSheet(root, &sheet, "x.plist"));
    EXPECT_FALSE(engine::readSpriteSheet(engine::ValueMap(), &sheet, "y.plist"));
    EXPECT_TRUE(log.contains("x.plist"));
    EXPECT_TRUE(log.contains("y.plist"));
}

// ---- tile maps ----

std::vector<uint8_t> littleEndian(const std::vector<uint32_t>& gids) {
    // Tiled stores each id as four bytes, lowest first: 10 becomes 0A 00 00 00, and the six ids of
    // kGids become 24 bytes.
    std::vector<uint8_t> raw;
    for (uint32_t g : gids) {
        for (int s = 0; s < 32; s += 8) raw.push_back(static_cast<uint8_t>(g >> s));
    }
    return raw;
}

std::vector<uint8_t> deflate(const std::vector<uint8_t>& raw, bool gzip) {
    z_stream zs{};
    // The window bits choose the wrapper: 15 writes a zlib header and checksum, 15 + 16 writes the
    // gzip ones around the compressed data.
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<uint8_t> out(deflateBound(&zs, raw.size()) + 32);
    zs.next_in = const_cast<Bytef*>(raw.data());
    zs.avail_in = static_cast<uInt>(raw.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    // This call is zlib's function. The helper of the same name hides it from ordinary lookup, but
    // zs has a global type, so argument-dependent lookup finds it. Z_STREAM_END confirms that the
    // stream is complete.
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string b64(const std::vector<uint8_t>& bytes) { return engine::base64Encode(bytes.data(), bytes.size()); }

// A 3 x 2 map with one layer whose <data> is `data`, and the object groups the level map reads.
std::string mapWithData(const std::string& dataElement) {
    // An empty dataElement makes a layer without data. The rest is what the tileset and object
    // checks rely on: the tilesets start at ids 1 and 9, the second object leaves out its size,
    // and the third has no name but a type and a polygon.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.2" orientation="orthogonal" width="3" height="2" tilewidth="32" tileheight="16">
 <tileset firstgid="1" name="t" tilewidth="32" tileheight="16"><image source="img/t.png" width="64" height="32"/></tileset>
 <tileset firstgid="9" name="u" tilewidth="32" tileheight="16"><image source="u.png" width="32" height="16"/></tileset>
 <layer name="ground" width="3" height="2">
  )" + dataElement + R"(
 </layer>
 <objectgroup name="entry">
  <object id="1" name="entry1" x="10" y="20.5" width="30" height="40">
   <properties>
    <property name="zeta" value="last?"/>
    <property name="alpha" type="int" value="7"/>
    <property name="note">two
lines</property>
   </properties>
  </object>
  <object id="2" name="entry2" x="1" y="2"/>
  <object id="3" x="5" y="6" type="wall"><polygon points="0,0 4,0 4,4"/></object>
 </objectgroup>
 <objectgroup name="hero"/>
</map>)";
}

// Holds an empty cell (0) and a tile with a flip bit. The parser passes the bit on inside the
// number, so its result can be compared with this list directly.
const std::vector<uint32_t> kGids = {1, 2, 0, 9 | engine::kTMXFlippedHorizontally, 3, 10};

TEST(TMXMapInfo, ReadsTilesInEveryEncoding) {
    const auto raw = littleEndian(kGids);
    struct Case {
        const char* what;
        std::string data;
    };
    // The spellings carry harmless extras: line breaks and a comma at the end of a CSV row, white
    // space around Base64 text, and a tile element without gid, which counts as 0.
    const Case cases[] = {
        {"csv", "<data encoding=\"csv\">\n1,2,0,\n" + std::to_string(kGids[3]) + ",3,10\n</data>"},
        {"base64", "<data encoding=\"base64\">\n   " + b64(raw) + "\n  </data>"},
        {"base64 zlib", "<data encoding=\"base64\" compression=\"zlib\">" + b64(deflate(raw, false)) + "</data>"},
        {"base64 gzip", "<data encoding=\"base64\" compression=\"gzip\">" + b64(deflate(raw, true)) + "</data>"},
        {"xml", "<data><tile gid=\"1\"/><tile gid=\"2\"/><tile/><tile gid=\"" + std::to_string(kGids[3]) +
                    "\"/><tile gid=\"3\"/><tile gid=\"10\"/></data>"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const auto info = engine::TMXMapInfo::parse(mapWithData(c.data), c.what, "maps");
        ASSERT_NE(info, nullptr) << c.what;
        const auto* layer = info->layerNamed("ground");
        ASSERT_NE(layer, nullptr) << c.what;
        EXPECT_EQ(layer->gids, kGids) << c.what;
        EXPECT_EQ(log.count(), 0u) << c.what;
    }
}

TEST(TMXMapInfo, ReadsMapTilesetsAndObjectsAsTheFileGivesThem) {
    const auto info = engine::TMXMapInfo::parse(mapWithData("<data encoding=\"csv\">1,2,3,4,5,6</data>"),
                                                "m.tmx", "maps/");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->mapWidth(), 3);
    EXPECT_EQ(info->mapHeight(), 2);
    EXPECT_EQ(info->tileWidth(), 32);
    EXPECT_EQ(info->tileHeight(), 16);
    ASSERT_EQ(info->tilesets().size(), 2u);
    EXPECT_EQ(info->tilesets()[0].imagePath, "maps/img/t.png");
    // A tileset reaches up to the next firstgid: 8 is below 9, so it belongs to t, although the 64
    // x 32 image of t has room for just four tiles of 32 x 16.
    EXPECT_EQ(info->tilesetForGid(8)->name, "t");
    EXPECT_EQ(info->tilesetForGid(9 | engine::kTMXFlippedVertically)->name, "u");
    EXPECT_EQ(info->tilesetForGid(0), nullptr);

    EXPECT_EQ(info->objectGroupNamed("missing"), nullptr);
    ASSERT_NE(info->objectGroupNamed("hero"), nullptr);
    EXPECT_TRUE(info->objectGroupNamed("hero")->objects.empty());
    const auto* entry = info->objectGroupNamed("entry");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->objects.size(), 3u);
    const engine::ValueMap& first = entry->objects[0];
    const std::vector<std::string> keys = {"name", "x", "y", "width", "height", "zeta", "alpha", "note"};
    EXPECT_EQ(first.keys(), keys);  // fixed keys first, then custom ones in file order
    EXPECT_EQ(first.stringFor("name"), "entry1");
    EXPECT_EQ(first.stringFor("y"), "20.5");  // top-left origin, untouched
    // The type "int" given in the file is ignored: the value stays a string, and intFor() converts
    // it on reading.
    EXPECT_EQ(first.at("alpha").getType(), engine::Value::Type::String);
    EXPECT_EQ(first.intFor("alpha"), 7);
    EXPECT_EQ(first.stringFor("note"), "two\nlines");
    EXPECT_EQ(entry->objects[1].stringFor("width"), "0");  // left out by the file
    EXPECT_EQ(entry->objects[2].stringFor("name"), "");
    EXPECT_EQ(entry->objects[2].stringFor("type"), "wall");
    EXPECT_EQ(entry->objects[2].stringFor("points"), "0,0 4,0 4,4");
}

TEST(TMXMapInfo, DamagedTileDataDropsOnlyThatLayer) {
    const auto raw = littleEndian(kGids);
    auto shortRaw = raw;
    shortRaw.resize(raw.size() - 4);
    auto longRaw = raw;
    longRaw.push_back(0), longRaw.push_back(0), longRaw.push_back(0), longRaw.push_back(0);
    auto cut = deflate(raw, false);
    cut.resize(cut.size() / 2);
    auto corrupt = deflate(raw, true);
    // Changes one byte in the middle. A gzip stream ends with a CRC of the data, so the change is
    // found even if the stream still unpacks.
    corrupt[corrupt.size() / 2] ^= 0x5a;
    struct Case {
        const char* what;
        std::string data;
        const char* reason;
    };
    // The layer is 3 x 2, so exactly six ids are right. 4294967296 is 2^32, one more than 32 bits
    // can hold. The last string of each case is part of the expected log text, so rewording a
    // message in the parser means changing it here.
    const Case cases[] = {
        {"csv short", "<data encoding=\"csv\">1,2,3</data>", "too few"},
        {"csv long", "<data encoding=\"csv\">1,2,3,4,5,6,7</data>", "too many"},
        {"csv junk", "<data encoding=\"csv\">1,2,x,4,5,6</data>", "bad tile id"},
        {"csv overflow", "<data encoding=\"csv\">1,2,3,4,5,4294967296</data>", "bad tile id"},
        {"csv separator", "<data encoding=\"csv\">1;2,3,4,5,6</data>", "separator"},
        {"csv empty", "<data encoding=\"csv\"></data>", "too few"},
        {"base64 chars", "<data encoding=\"base64\">@@@@</data>", "Base64"},
        {"base64 short", "<data encoding=\"base64\">" + b64(shortRaw) + "</data>", "shorter"},
        {"base64 long", "<data encoding=\"base64\">" + b64(longRaw) + "</data>", "longer"},
        {"zlib cut", "<data encoding=\"base64\" compression=\"zlib\">" + b64(cut) + "</data>", "compressed"},
        {"gzip corrupt", "<data encoding=\"base64\" compression=\"gzip\">" + b64(corrupt) + "</data>", "compressed"},
        {"zlib of too much",
         "<data encoding=\"base64\" compression=\"zlib\">" + b64(deflate(longRaw, false)) + "</data>", "longer"},
        {"zlib of too little",
         "<data encoding=\"base64\" compression=\"zlib\">" + b64(deflate(shortRaw, false)) + "</data>", "shorter"},
        {"zstd", "<data encoding=\"base64\" compression=\"zstd\">AAAA</data>", "unsupported compression"},
        {"unknown encoding", "<data encoding=\"hex\">00</data>", "unknown encoding"},
        {"xml too many", "<data><tile/><tile/><tile/><tile/><tile/><tile/><tile/></data>", "too many"},
        {"no data", "", "no data"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const auto info = engine::TMXMapInfo::parse(mapWithData(c.data), "bad.tmx");
        ASSERT_NE(info, nullptr) << c.what;
        const auto* layer = info->layerNamed("ground");
        ASSERT_NE(layer, nullptr) << c.what;
        // There is no partial result: for 1,2,x,4,5,6 the two good ids before the junk are dropped
        // too.
        EXPECT_TRUE(layer->gids.empty()) << c.what;
        EXPECT_TRUE(log.contains(c.reason)) << c.what;
        EXPECT_TRUE(log.contains("bad.tmx")) << c.what;
        EXPECT_EQ(info->objectGroupNamed("entry")->objects.size(), 3u) << c.what;  // the rest still loads
    }
}

TEST(TMXMapInfo, CompressedSizeMustBackTheLayerSize) {
    // A tiny stream that claims a huge layer is refused before anything that large is allocated.
    std::vector<uint32_t> out;
    std::string error;
    // This stream holds four bytes of tiles, while the 2^22 tiles asked for below need 16 MiB.
    // Deflate shrinks data by a factor of about 1030 at best, so that much would take some 16 KB
    // of input, and a few bytes can be refused by their length alone.
    const auto tiny = deflate(littleEndian({1}), false);
    EXPECT_FALSE(engine::TMXMapInfo::decodeTileData(b64(tiny), TMXDataEncoding::Base64, TMXDataCompression::Zlib,
                                                    size_t{1} << 22, &out, &error));
    EXPECT_NE(error.find("too short"), std::string::npos) << error;
    // One tile over the limit is refused for its count, before the text matters. The exact
    // comparison below also shows that the message replaces the one the previous call left in
    // error.
    EXPECT_FALSE(engine::TMXMapInfo::decodeTileData("1", TMXDataEncoding::Csv, TMXDataCompression::None,
                                                    engine::kTMXMaxTilesPerLayer + 1, &out, &error));
    EXPECT_EQ(error, "layer too large");
}

TEST(TMXMapInfo, DamagedMapsGiveNullAndALogLine) {
    struct Case {
        const char* what;
        std::string xml;
    };
    // Faults in the map itself, as opposed to one layer, leave nothing to return. The 200
    // characters of the truncated case include the map tag with its sizes, but the element is not
    // closed.
    const Case cases[] = {
        {"empty", ""},
        {"not xml", "\x89PNG...."},
        {"truncated", mapWithData("<data encoding=\"csv\">1,2,3,4,5,6</data>").substr(0, 200)},
        {"wrong root", "<tileset name=\"x\"/>"},
        {"no size", "<map tilewidth=\"32\" tileheight=\"32\"/>"},
        {"negative width", "<map width=\"-3\" height=\"2\" tilewidth=\"32\" tileheight=\"32\"/>"},
        {"huge height", "<map width=\"3\" height=\"99999999\" tilewidth=\"32\" tileheight=\"32\"/>"},
        {"zero tile", "<map width=\"3\" height=\"2\" tilewidth=\"0\" tileheight=\"32\"/>"},
        {"junk number", "<map width=\"3x\" height=\"2\" tilewidth=\"a\" tileheight=\"32\"/>"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(engine::TMXMapInfo::parse(c.xml, "broken.tmx"), nullptr) << c.what;
        EXPECT_TRUE(log.contains("broken.tmx")) << c.what;
    }
}

TEST(TMXMapInfo, LayerLargerThanItsDataIsRefusedWithoutAllocating) {
    LogCapture log;
    // 65536 * 65536 is 2^32, which is 0 in 32-bit arithmetic, so the tile count has to be worked
    // out in a wider type to be seen as too large. A side of 65536 passes the check of the sides
    // but 70000 does not, hence the two different messages.
    const std::string xml =
        "<map width=\"3\" height=\"2\" tilewidth=\"32\" tileheight=\"32\">"
        "<layer name=\"big\" width=\"65536\" height=\"65536\"><data encoding=\"csv\">1</data></layer>"
        "<layer name=\"wide\" width=\"70000\" height=\"1\"><data encoding=\"csv\">1</data></layer></map>";
    const auto info = engine::TMXMapInfo::parse(xml, "big.tmx");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->layers().size(), 2u);
    EXPECT_TRUE(info->layers()[0].gids.empty());
    EXPECT_TRUE(info->layers()[1].gids.empty());
    EXPECT_TRUE(log.contains("layer too large"));
    EXPECT_TRUE(log.contains("bad size"));
}

}  // namespace
