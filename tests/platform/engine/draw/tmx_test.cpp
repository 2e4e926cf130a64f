// Tiled map features beyond the tile encodings: the four flag bits of a tile id, object templates
// and tile objects, numbers that are not wholly numbers, and the largest image side a texture takes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DrawingWorld.h"
#include "engine/draw/PngInfo.h"
#include "engine/draw/TMXMapInfo.h"
#include "engine/draw/TMXTiledMap.h"
#include "engine/draw/TextureCache.h"

namespace {

using drawingtest::DrawingWorld;
using engine::Size;
using engine::Vec2;

constexpr uint32_t kHex120 = engine::kTMXRotatedHexagonal120;

// ---- flag bits ----

// Two tilesets; the flagged tiles sit in the first, which is not the last.
std::string hexMap(const std::string& csv) {
    // The first tileset's image holds 120 / 60 = 2 tiles, so ids 1 and 2 belong to "hex" and 3
    // begins "other". The layer is 4 x 1, so csv has to bring four values.
    return R"(<map orientation="hexagonal" width="4" height="1" tilewidth="60" tileheight="60" hexsidelength="30">
 <tileset firstgid="1" name="hex" tilewidth="60" tileheight="60"><image source="hex.png" width="120" height="60"/></tileset>
 <tileset firstgid="3" name="other" tilewidth="60" tileheight="60"><image source="o.png" width="60" height="60"/></tileset>
 <layer name="ground" width="4" height="1"><data encoding="csv">)" +
           csv + R"(</data></layer>
</map>)";
}

// A tile number in a map carries flag bits above the actual id. The test sends flagged numbers
// through the whole load and checks the three ways to take them apart: the layer, the two free
// functions and the tileset lookup.
TEST_F(DrawingWorld, EveryFlagBitIsKeptOutOfTheTileId) {
    const uint32_t allFlags = engine::kTMXFlippedHorizontally | engine::kTMXFlippedVertically |
                              engine::kTMXFlippedDiagonally | kHex120;
    const std::vector<uint32_t> gids = {1 | kHex120, 2 | kHex120 | engine::kTMXFlippedHorizontally, 1 | allFlags, 3};
    std::string csv;
    // The numbers are written in decimal with the flags included, the way a map file stores them;
    // a comma goes before each value but the first.
    for (uint32_t g : gids) csv += (csv.empty() ? "" : ",") + std::to_string(g);
    engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(hexMap(csv), m_tempDir);
    ASSERT_NE(map, nullptr);
    engine::TMXLayer* ground = map->layerNamed("ground");
    ASSERT_NE(ground, nullptr);
    // One expected result per column. The column is a float because tile positions are given as
    // Vec2; it is also turned into the index of the raw number in gids.
    struct Cell {
        float column;
        uint32_t id;
        uint32_t flags;
        const char* tileset;
    };
    const Cell cells[] = {
        {0, 1, kHex120, "hex"},
        {1, 2, kHex120 | engine::kTMXFlippedHorizontally, "hex"},
        {2, 1, allFlags, "hex"},
        {3, 3, 0, "other"},
    };
    for (const Cell& c : cells) {
        // Starts with a value that none of the cells expects, so a call that leaves the flags
        // untouched is noticed, above all in the last cell, where the right answer is 0.
        uint32_t flags = 0xdead;
        EXPECT_EQ(ground->tileGIDAt(Vec2(c.column, 0), &flags), c.id) << c.column;
        EXPECT_EQ(flags, c.flags) << c.column;
        const uint32_t raw = gids[static_cast<size_t>(c.column)];
        EXPECT_EQ(engine::tmxTileId(raw), c.id) << c.column;
        EXPECT_EQ(engine::tmxTileFlags(raw), c.flags) << c.column;
        // The lookup gets the raw number. Taken as a plain id, a flagged one would be larger than
        // any first id and would end up in the last tileset, "other"; the expected "hex" shows
        // that the flags are removed first.
        ASSERT_NE(map->getMapInfo()->tilesetForGid(raw), nullptr) << c.column;
        EXPECT_EQ(map->getMapInfo()->tilesetForGid(raw)->name, c.tileset) << c.column;
    }
    // The layer draws from the tileset of its first tile, found by the id without flags.
    ASSERT_NE(ground->getTileSet(), nullptr);
    EXPECT_EQ(ground->getTileSet()->name, "hex");
}

// ---- templates and tile objects ----

constexpr const char* kChestTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<template>
 <tileset firstgid="1" source="../props.tsx"/>
 <object name="chest" type="loot" gid="2" width="32" height="24">
  <properties>
   <property name="coins" type="int" value="50"/>
   <property name="locked" type="bool" value="true"/>
  </properties>
 </object>
</template>)";

// Has neither a tileset nor a gid, so it stands for a template that describes an area and not a
// tile.
constexpr const char* kZoneTemplate = R"(<template>
 <object name="zone" width="100" height="60"><properties><property name="kind" value="spawn"/></properties></object>
</template>)";

// The image holds 64 / 32 = 2 tiles: ids 1 and 2 as the template counts, 11 and 12 in the map
// below.
constexpr const char* kPropsTileset = R"(<tileset name="props" tilewidth="32" tileheight="32">
 <image source="props.png" width="64" height="32"/>
</tileset>)";

// The map's own tileset ids start at 1; the props tileset (the templates' ids start at 1) is its second.
constexpr const char* kTemplateMap = R"(<map width="4" height="4" tilewidth="32" tileheight="32">
 <tileset firstgid="1" name="ground" tilewidth="32" tileheight="32"><image source="g.png" width="64" height="32"/></tileset>
 <tileset firstgid="11" source="props.tsx"/>
 <objectgroup name="things">
  <object id="1" template="templates/chest.tx" x="40" y="80"/>
  <object id="2" template="templates/chest.tx" name="bigChest" x="1" y="2" width="64">
   <properties><property name="coins" value="500"/><property name="extra" value="yes"/></properties>
  </object>
  <object id="3" template="templates/zone.tx" x="5" y="6"/>
  <object id="4" gid="2147483660" x="7" y="8" width="32" height="32"/>
  <object id="5" template="templates/chest.tx" gid="1073741836" x="9" y="10"/>
  <object id="6" template="templates/missing.tx" name="lost" x="11" y="12"/>
  <object id="7" template="templates/broken.tx" x="13" y="14" width="3"/>
 </objectgroup>
</map>)";

// Loads one map whose seven objects each take a different way through template handling: plain
// use, overriding, no tile, a tile without a template, a tile over a template, a missing template
// and a damaged one. Files are written in the folders that the relative paths in them expect.
TEST_F(DrawingWorld, TemplatesGiveTheirAttributesUnderTheObjectsOwn) {
    writeFile("maps/templates/chest.tx", kChestTemplate);
    writeFile("maps/templates/zone.tx", kZoneTemplate);
    // The text ends in the middle of a tag, after a name has been given; that name must not reach
    // the object that uses the template.
    writeFile("maps/templates/broken.tx", "<template><object name=\"half\"");
    writeFile("maps/props.tsx", kPropsTileset);
    writeFile("maps/things.tmx", kTemplateMap);
    // Cleared right before the load, because the log lines are counted further down.
    m_log.clear();
    const auto info = engine::TMXMapInfo::load("maps/things.tmx");
    ASSERT_NE(info, nullptr);
    const auto* group = info->objectGroupNamed("things");
    ASSERT_NE(group, nullptr);
    // Objects 6 and 7 count too: a bad template costs an object its inherited values, not its
    // place in the group.
    ASSERT_EQ(group->objects.size(), 7u);
    const auto& o = group->objects;

    // The template's name, size, type, tile and properties; the instance's position.
    EXPECT_EQ(o[0].stringFor("name"), "chest");
    EXPECT_EQ(o[0].stringFor("x"), "40");
    EXPECT_EQ(o[0].stringFor("y"), "80");
    EXPECT_EQ(o[0].stringFor("width"), "32");
    EXPECT_EQ(o[0].stringFor("height"), "24");
    EXPECT_EQ(o[0].stringFor("type"), "loot");
    // The template's "../props.tsx", seen from maps/templates/, and the map's "props.tsx" are the
    // same file, maps/props.tsx. That match gives the new number: 2 - 1 + 11 = 12.
    EXPECT_EQ(o[0].stringFor("gid"), "12");  // template id 2 in the props tileset, which the map starts at 11
    EXPECT_EQ(o[0].stringFor("gidFlags"), "0");
    EXPECT_EQ(o[0].stringFor("coins"), "50");
    EXPECT_EQ(o[0].stringFor("locked"), "true");
    EXPECT_EQ(info->tilesetForGid(o[0].intFor("gid"))->name, "props");

    // What the instance gives wins, attribute by attribute and property by property.
    EXPECT_EQ(o[1].stringFor("name"), "bigChest");
    EXPECT_EQ(o[1].stringFor("width"), "64");
    // The instance gives a width but no height, so the two sides come from different places.
    EXPECT_EQ(o[1].stringFor("height"), "24");
    EXPECT_EQ(o[1].stringFor("coins"), "500");
    EXPECT_EQ(o[1].stringFor("locked"), "true");
    EXPECT_EQ(o[1].stringFor("extra"), "yes");

    // A template without a tile gives no gid.
    EXPECT_EQ(o[2].stringFor("name"), "zone");
    EXPECT_EQ(o[2].stringFor("width"), "100");
    EXPECT_EQ(o[2].stringFor("kind"), "spawn");
    // The key has to be absent, not zero, so that code can ask contains("gid") to tell a tile
    // object from an area.
    EXPECT_FALSE(o[2].contains("gid"));

    // A tile object of its own: the id without flags, the flags beside it.
    EXPECT_EQ(o[3].stringFor("gid"), "12");
    // Read as 64 bits because 2^31 does not fit a signed 32-bit number.
    EXPECT_EQ(static_cast<uint32_t>(o[3].int64For("gidFlags")), engine::kTMXFlippedHorizontally);

    // The instance's own gid counts in the map's tilesets and replaces the template's.
    EXPECT_EQ(o[4].stringFor("gid"), "12");
    EXPECT_EQ(static_cast<uint32_t>(o[4].int64For("gidFlags")), engine::kTMXFlippedVertically);
    EXPECT_EQ(o[4].stringFor("name"), "chest");

    // A missing or damaged template: the object's own attributes, and one log line each.
    EXPECT_EQ(o[5].stringFor("name"), "lost");
    EXPECT_EQ(o[5].stringFor("x"), "11");
    // With no template to supply a width, the object falls back to the default "0".
    EXPECT_EQ(o[5].stringFor("width"), "0");
    EXPECT_FALSE(o[5].contains("coins"));
    // Empty, although the damaged file had got as far as name="half": a template that cannot be
    // read in full gives nothing.
    EXPECT_EQ(o[6].stringFor("name"), "");
    EXPECT_EQ(o[6].stringFor("width"), "3");
    size_t lostLines = 0, brokenLines = 0;
    // Counts the lines instead of using logContains(), since a message repeated for the same
    // template would also be wrong.
    for (const auto& line : m_log) {
        if (line.text.find("template \"templates/missing.tx\" unreadable") != std::string::npos) ++lostLines;
        if (line.text.find("template \"templates/broken.tx\" unreadable") != std::string::npos) ++brokenLines;
    }
    EXPECT_EQ(lostLines, 1u);
    EXPECT_EQ(brokenLines, 1u);
    // The damaged file has a message of its own for the parse failure, besides the one for the
    // object that asked for it.
    EXPECT_TRUE(logContains("not a readable template"));
}

// The map has no tilesets, so the template's tile number has nothing to be converted to. Keeping
// the 2 as it stands would point to some unrelated tile; the tile is dropped and the rest of the
// template still applies.
TEST_F(DrawingWorld, ATemplateTileFromATilesetTheMapLacksIsDropped) {
    writeFile("maps/templates/chest.tx", kChestTemplate);
    writeFile("maps/bare.tmx", R"(<map width="1" height="1" tilewidth="32" tileheight="32">
 <objectgroup name="g"><object template="templates/chest.tx" x="1" y="2"/></objectgroup></map>)");
    m_log.clear();
    const auto info = engine::TMXMapInfo::load("maps/bare.tmx");
    ASSERT_NE(info, nullptr);
    const auto& object = info->objectGroupNamed("g")->objects.at(0);
    EXPECT_EQ(object.stringFor("name"), "chest");
    EXPECT_FALSE(object.contains("gid"));
    EXPECT_TRUE(logContains("lacks the template's tileset"));
}

// Checks the parser alone, without a map: what it returns is still in the template's own terms.
TEST(TMXTemplate, ParsesOneObjectAndItsTilesetOrRefuses) {
    const auto tpl = engine::TMXMapInfo::parseTemplate(kChestTemplate, "chest.tx", "maps/templates/");
    ASSERT_TRUE(tpl.has_value());
    EXPECT_EQ(tpl->attributes.stringFor("name"), "chest");
    // Still the template's own number; it turns into a map number when an object of a map uses it,
    // as 2 becomes 12 in the test above.
    EXPECT_EQ(tpl->attributes.stringFor("gid"), "2");
    EXPECT_FALSE(tpl->attributes.contains("x"));  // no defaults: the instance decides
    EXPECT_EQ(tpl->properties.stringFor("coins"), "50");
    ASSERT_TRUE(tpl->tileset.has_value());
    EXPECT_EQ(tpl->tileset->firstGid, 1u);
    // The path stays as written in the file and is not yet joined with the folder.
    EXPECT_EQ(tpl->tileset->source, "../props.tsx");

    // In turn: no text, a root that is not closed, a different root, a tileset without an object,
    // and a first id with a letter behind the digits. Each must give no template rather than a
    // partly filled one.
    const char* damaged[] = {"", "<template>", "<map/>", "<template><tileset firstgid=\"1\"/></template>",
                             "<template><tileset firstgid=\"1x\"/><object/></template>"};
    for (const char* text : damaged) {
        EXPECT_FALSE(engine::TMXMapInfo::parseTemplate(text, "bad.tx").has_value()) << text;
    }
}

// ---- numbers ----

std::string numberMap(const std::string& mapAttrs, const std::string& body) {
    // The caller supplies the attributes of the map element as text, so a test can damage one of
    // them and leave the rest of the map in order.
    return "<map " + mapAttrs + ">" +
           R"(<tileset firstgid="1" name="t" tilewidth="32" tileheight="32"/>)" + body + "</map>";
}

// Three by two tiles, which is why the layers in the tests below list six values.
constexpr const char* kSize = R"(width="3" height="2" tilewidth="32" tileheight="32")";

// Size and first tile ids decide how the rest of a map is read, so a value that does not parse as
// a whole refuses the map. A parser that stopped at the first odd character would read "3x" as 3.
TEST(TMXNumbers, ARequiredNumberWithTrailingJunkRefusesTheMap) {
    struct Case {
        std::string xml;
        const char* reason;
    };
    // Each case damages one number; reason is the part of the log line that names the attribute
    // and its text. A fraction and an empty value are refused just like trailing letters.
    const Case cases[] = {
        {numberMap(R"(width="3x" height="2" tilewidth="32" tileheight="32")", ""), "width=\"3x\" is not a number"},
        {numberMap(R"(width="3" height="2.5" tilewidth="32" tileheight="32")", ""), "height=\"2.5\""},
        {numberMap(R"(width="3" height="2" tilewidth="32px" tileheight="32")", ""), "tilewidth=\"32px\""},
        {numberMap(R"(width="3" height="2" tilewidth="32" tileheight="")", ""), "tileheight=\"\""},
        {"<map " + std::string(kSize) + R"(><tileset firstgid="1a" name="t"/></map>)", "firstgid=\"1a\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        // The sink writes into lines, which lives for one turn of the loop. It is therefore taken
        // off again at the end of each turn, and the checks before that use EXPECT, which does not
        // leave the function early.
        engine::setLogSink([&](const engine::LogLine& l) { lines.push_back(l.text); });
        EXPECT_EQ(engine::TMXMapInfo::parse(c.xml, "junk.tmx"), nullptr) << c.xml;
        bool found = false;
        // Attribute and file name must stand in the same line, so that the message alone tells
        // where to look.
        for (const auto& l : lines) found = found || (l.find(c.reason) != std::string::npos && l.find("junk.tmx") != std::string::npos);
        EXPECT_TRUE(found) << c.xml;
        engine::setLogSink({});
    }
    // Blanks around a number and a leading '+' are still the number.
    const auto spaced = engine::TMXMapInfo::parse(numberMap(R"(width=" 3 " height="+2" tilewidth="32" tileheight="32")", ""), "ok.tmx");
    ASSERT_NE(spaced, nullptr);
    EXPECT_EQ(spaced->mapWidth(), 3);
    EXPECT_EQ(spaced->mapHeight(), 2);
}

// Numbers a map can do without follow a milder rule than in the test before: the map loads, the
// bad value costs just the part that depends on it, and a log line names it.
TEST(TMXNumbers, AnOptionalNumberThatIsNotANumberIsDroppedWithALogLine) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const engine::LogLine& l) { lines.push_back(l.text); });
    const std::string body = R"(
 <layer name="wide" width="3x" height="2"><data encoding="csv">1,1,1,1,1,1</data></layer>
 <layer name="faded" opacity="0.5x" offsetx="4q"><data encoding="csv">1,1,1,1,1,1</data></layer>
 <layer name="plain"><data><tile gid="1"/><tile gid="2x"/><tile/><tile/><tile/><tile/></data></layer>
 <objectgroup name="g">
  <object name="a" x="3x" y="4" width="1e2" height="5."/>
  <object name="b" x="1" y="2" rotation="90deg"/>
 </objectgroup>)";
    const auto info = engine::TMXMapInfo::parse(numberMap(kSize, body), "m.tmx");
    // Removed before the first ASSERT, which may leave the function while the sink still refers to
    // the local lines.
    engine::setLogSink({});
    ASSERT_NE(info, nullptr);
    auto logged = [&](const std::string& text) {
        for (const auto& l : lines) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    };
    // A layer size that is not a number drops that layer's tiles rather than guessing a size.
    EXPECT_TRUE(info->layerNamed("wide")->gids.empty());
    EXPECT_TRUE(logged("width=\"3x\" is not a number"));
    // Opacity and offset fall back to their defaults.
    EXPECT_EQ(info->layerNamed("faded")->opacity, 1.0f);
    EXPECT_EQ(info->layerNamed("faded")->offsetX, 0.0f);
    // This layer gives no size of its own and still gets its 3 x 2 = 6 tiles: a bad opacity or
    // offset does not touch them.
    EXPECT_EQ(info->layerNamed("faded")->gids.size(), 6u);
    EXPECT_TRUE(logged("opacity=\"0.5x\""));
    EXPECT_TRUE(logged("offsetx=\"4q\""));
    // A tile id with junk damages the layer's data.
    EXPECT_TRUE(info->layerNamed("plain")->gids.empty());
    EXPECT_TRUE(logged("bad tile id \"2x\""));
    // An object number with junk reads as NaN, which a level refuses; whole numbers stay text.
    const auto& objects = info->objectGroupNamed("g")->objects;
    // Zero would look like a real position, while NaN cannot be mistaken for one. It needs
    // isnan(), as NaN is not equal even to itself.
    EXPECT_TRUE(std::isnan(objects[0].floatFor("x")));
    EXPECT_EQ(objects[0].stringFor("y"), "4");
    // Exponents and a trailing point are valid here: "1e2" is 100 and "5." is 5. The map's own
    // size is stricter and refuses "2.5".
    EXPECT_EQ(objects[0].floatFor("width"), 100.0f);
    EXPECT_EQ(objects[0].floatFor("height"), 5.0f);
    EXPECT_TRUE(logged("object \"a\": x=\"3x\" is not a number"));
    EXPECT_TRUE(std::isnan(objects[1].floatFor("rotation")));
    EXPECT_EQ(objects[1].stringFor("x"), "1");
}

// ---- image sizes ----

std::vector<uint8_t> pngOf(uint32_t w, uint32_t h) {
    // Copies the header into a byte vector, since readImageSize() works on raw bytes and a length.
    const std::string bytes = drawingtest::pngBytes(w, h);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The shortest JPEG that still states a size: the start marker and, directly behind it, the frame
// header. The format has 16 bits for each side, so w and h must stay below 65536; higher bits are
// cut off by the casts.
std::vector<uint8_t> jpegOf(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0xff, 0xd8, 0xff, 0xc0, 0x00, 0x0b, 0x08};
    // The height goes first, high byte before low: 16385 is 0x4001 and is written as 40 01.
    b.push_back(static_cast<uint8_t>(h >> 8));
    b.push_back(static_cast<uint8_t>(h));
    b.push_back(static_cast<uint8_t>(w >> 8));
    b.push_back(static_cast<uint8_t>(w));
    for (uint8_t x : {0x01, 0x01, 0x11, 0x00}) b.push_back(x);
    return b;
}

TEST(ImageSize, ASideOverTheLargestTextureIsRefused) {
    struct Case {
        uint32_t w, h;
        bool readable;
    };
    // 16384 is the largest side allowed and 16385 the first refused. Width and height are tested
    // separately, because a check of one side or of the area would let 16385 x 10 or 10 x 16385
    // through.
    const Case cases[] = {{16384, 16384, true}, {16385, 10, false}, {10, 16385, false}, {1, 1, true}, {40000, 2, false}};
    for (const Case& c : cases) {
        const auto png = pngOf(c.w, c.h);
        const auto jpeg = jpegOf(c.w, c.h);
        const auto fromPng = engine::readImageSize(png.data(), png.size());
        const auto fromJpeg = engine::readImageSize(jpeg.data(), jpeg.size());
        EXPECT_EQ(fromPng.has_value(), c.readable) << c.w << "x" << c.h;
        EXPECT_EQ(fromJpeg.has_value(), c.readable) << c.w << "x" << c.h;
        // EXPECT goes on after a failure, so the results are tested again here before they are
        // read; reading an empty optional is undefined.
        if (c.readable && fromPng && fromJpeg) {
            EXPECT_EQ(fromPng->width, c.w);
            EXPECT_EQ(fromJpeg->height, c.h);
        }
    }
}

// Carries the size limit through to the texture cache.
TEST_F(DrawingWorld, ATextureDeclaredLargerThanATextureUnitTakesLoadsAsDamaged) {
    // The header itself is in order and 64 is an allowed height, so the width of 20000 is the one
    // reason to refuse the file. The outcome is the same as for junk bytes: a texture that is not
    // null, not valid and of size zero.
    writeFile("huge.png", drawingtest::pngBytes(20000, 64));
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("huge.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isValid());
    EXPECT_EQ(texture->getContentSize(), Size());
    EXPECT_TRUE(logContains("not a readable image: huge.png"));
}

}  // namespace
