/*
 * Turns the XML of a Tiled map into plain map data: tilesets, tile layers and object groups.
 * Parsing reads the map header first, then the tilesets, then walks the layers and objects,
 * because objects made from templates look up their tile ids in the finished tileset list. A fault
 * in the header or in a tileset's first id rejects the whole map, while a fault in a layer, object
 * or template costs only that part and logs a line. Loading from disk wraps the parser: it
 * supplies the reader for template files and afterwards fills in the tilesets that live in files
 * of their own.
 */
#include "engine/draw/TMXMapInfo.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>
#include <limits>
#include <map>

#include "engine/data/Base64.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "tmx";
// Deflate cannot expand data by more than about 1032:1; an inflated size beyond that is a lie.
constexpr size_t kMaxInflateRatio = 1032;
// Limits map sides, layer sides and tile sides to 65536, so the product of two sides is at most
// 2^32.
constexpr int kMaxMapSide = 1 << 16;

// An absent attribute and an empty one both come back as an empty string; callers that must tell
// them apart ask the element directly.
std::string textAttr(const tinyxml2::XMLElement* e, const char* name) {
    const char* v = e->Attribute(name);
    return v ? std::string(v) : std::string();
}

// Returns a view into the caller's text, so the result lives no longer than that text.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The whole text must be the number ("3x" is not 3); blanks around it and a leading '+' are allowed.
bool wholeInteger(std::string_view s, long long* out) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // from_chars stops at the first character it can't use, so the end pointer must be compared
    // with the end of the text: "3x" parses as 3 but stops one character early and is refused. A
    // value too large for long long comes back as an error code.
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && !s.empty() && ptr == s.data() + s.size();
}

bool wholeReal(std::string_view s, double* out) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // from_chars ignores the locale, so "1.5" reads the same on a system that writes decimals with
    // a comma. The general format takes "1e3" but not hexadecimal: "0x10" stops after the 0 and
    // fails the full-length test.
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), *out, std::chars_format::general);
    return ec == std::errc() && !s.empty() && ptr == s.data() + s.size();
}

// An attribute read as a number: absent, wholly a number, or present and not a number.
enum class NumberRead { Absent, Valid, Invalid };

// Writes to out only when the result is Valid, so a caller can preload its default and keep it in
// the other two cases. Values beyond int are clamped instead of refused: "3000000000" gives
// 2147483647, which the size checks in parse then turn down.
NumberRead readInt(const tinyxml2::XMLElement* e, const char* name, int* out) {
    const char* v = e->Attribute(name);
    if (v == nullptr) return NumberRead::Absent;
    long long n = 0;
    if (!wholeInteger(v, &n)) return NumberRead::Invalid;
    *out = static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
    return NumberRead::Valid;
}

// Follows the same contract as readInt: out keeps the caller's value unless the attribute is
// wholly a number.
NumberRead readFloat(const tinyxml2::XMLElement* e, const char* name, float* out) {
    const char* v = e->Attribute(name);
    if (v == nullptr) return NumberRead::Absent;
    double d = 0.0;
    if (!wholeReal(v, &d)) return NumberRead::Invalid;
    *out = static_cast<float>(d);
    return NumberRead::Valid;
}

// Quotes the attribute as written, for example <map> width="3x" is not a number, so the log line
// points at the exact text.
std::string badNumber(const tinyxml2::XMLElement* e, const char* name) {
    return std::string("<") + e->Name() + "> " + name + "=\"" + textAttr(e, name) + "\" is not a number";
}

// <properties><property name="k" value="v"/>...</properties>; multi-line values live in the element text.
void readProperties(const tinyxml2::XMLElement* owner, ValueMap* out) {
    for (const auto* props = owner->FirstChildElement("properties"); props;
         props = props->NextSiblingElement("properties")) {
        for (const auto* p = props->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
            const char* name = p->Attribute("name");
            // A property without a name has no key to be stored under and is skipped.
            if (name == nullptr) continue;
            const char* value = p->Attribute("value");
            if (value == nullptr) value = p->GetText();
            // Values stay strings whatever type the file declares. One with neither a value
            // attribute nor text is stored as an empty string, because building a string from a
            // null pointer is not allowed.
            out->set(name, Value(std::string(value ? value : "")));
        }
    }
}

// An absolute name is returned unchanged, and so is an empty one: a missing image source therefore
// gives an empty path, not the folder itself, and TMXLayer::create tests for that before loading a
// texture. "maps" and "maps/" both join with "a.png" to "maps/a.png".
std::string joinPath(const std::string& folder, const std::string& name) {
    if (name.empty() || name.front() == '/' || folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Keeps the trailing slash: "maps/a.tmx" gives "maps/". A path without a slash gives an empty
// string, which joinPath takes as no folder.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Inflates into exactly outLen bytes and fails on any other length, so a layer can't end up with
// missing or surplus cells. The size comes from the map file, hence the checks before the buffer
// is allocated.
bool inflateExact(const std::vector<uint8_t>& in, size_t outLen, std::vector<uint8_t>* out, std::string* error) {
    if (in.empty()) {
        *error = "empty compressed data";
        return false;
    }
    // Dividing outLen avoids multiplying the input size, which could overflow. With 100 input
    // bytes, a request of 104232 bytes gives 101 and is refused before any memory is reserved.
    if (outLen / kMaxInflateRatio > in.size()) {
        *error = "compressed data too short for the layer size";
        return false;
    }
    z_stream zs{};
    // 15 window bits plus 32: accept both zlib and gzip headers, whatever the attribute says.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {
        *error = "zlib init failed";
        return false;
    }
    out->assign(outLen, 0);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out->data();
    zs.avail_out = static_cast<uInt>(outLen);
    int rc = Z_OK;
    // Z_OK means progress was made but the stream has not ended, so the loop calls again. Input
    // that is cut short soon allows no progress, which zlib reports as Z_BUF_ERROR.
    while (rc == Z_OK) {
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_OK && zs.avail_out == 0) {
            // Output is full: the stream must end here, anything more is too much data.
            uint8_t probe = 0;
            // The buffer can fill exactly before zlib has read the end marker and checksum. One
            // spare byte lets it finish: a stream of the right length ends without touching the
            // byte, a longer one writes into it.
            zs.next_out = &probe;
            zs.avail_out = 1;
            rc = inflate(&zs, Z_NO_FLUSH);
            if (rc != Z_STREAM_END || zs.avail_out == 0) {
                inflateEnd(&zs);
                *error = "decompressed data longer than the layer";
                return false;
            }
        }
        if (rc == Z_BUF_ERROR) break;
    }
    // Read before inflateEnd, while the stream state is still in use.
    const uLong produced = zs.total_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        *error = "damaged compressed data";
        return false;
    }
    // A stream may end properly and still hold too few bytes; the buffer's tail would then be just
    // the zeros from assign, looking like empty cells.
    if (produced != outLen) {
        *error = "decompressed data shorter than the layer";
        return false;
    }
    return true;
}

// Ids are separated by commas with optional blanks around them. One trailing comma is accepted,
// since the loop simply finds no more text after it, but "1,,2" fails because a comma is not a
// number. On failure out may hold the ids read so far, so the caller has to clear it.
bool parseCsv(std::string_view text, size_t expected, std::vector<uint32_t>* out, std::string* error) {
    // Every id takes at least one digit and all but the last a comma: the text must be able to back it.
    if (expected > 0 && text.size() < expected * 2 - 1) {
        *error = "too few tile ids";
        return false;
    }
    out->clear();
    out->reserve(expected);
    size_t i = 0;
    while (true) {
        while (i < text.size() && isSpace(text[i])) ++i;
        if (i >= text.size()) break;
        uint64_t v = 0;
        // Parsing into 64 bits lets an id such as 4294967296 be recognized as too large instead of
        // wrapping to 0. A minus sign is an error for an unsigned target.
        const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
        if (ec != std::errc() || v > UINT32_MAX) {
            *error = "bad tile id in CSV data";
            return false;
        }
        // Tested before the push, so the list can't grow past the expected count however long the
        // text is.
        if (out->size() == expected) {
            *error = "too many tile ids";
            return false;
        }
        out->push_back(static_cast<uint32_t>(v));
        i = static_cast<size_t>(ptr - text.data());
        while (i < text.size() && isSpace(text[i])) ++i;
        if (i < text.size()) {
            if (text[i] != ',') {
                *error = "bad separator in CSV data";
                return false;
            }
            ++i;
        }
    }
    if (out->size() != expected) {
        *error = "too few tile ids";
        return false;
    }
    return true;
}

}  // namespace

// Decodes the text of a <data> element into one 32-bit id per cell, flip flags included. It
// succeeds only with exactly the expected number of ids; otherwise it returns false with a reason
// in error. CSV goes to parseCsv, while Base64 passes through blank removal, decoding, optional
// inflating and byte assembly. Plain XML tiles are not text and are handled in parse.
bool TMXMapInfo::decodeTileData(std::string_view text, TMXDataEncoding encoding, TMXDataCompression compression,
                                size_t expected, std::vector<uint32_t>* out, std::string* error) {
    out->clear();
    // Comes before the size arithmetic and allocations below, which rely on the count being
    // bounded.
    if (expected > kTMXMaxTilesPerLayer) {
        *error = "layer too large";
        return false;
    }
    if (encoding == TMXDataEncoding::Csv) {
        if (compression != TMXDataCompression::None) {
            *error = "compressed CSV data";
            return false;
        }
        return parseCsv(text, expected, out, error);
    }
    if (encoding != TMXDataEncoding::Base64) {
        *error = "unsupported encoding";
        return false;
    }
    std::string packed;
    packed.reserve(text.size());
    for (const char c : text) {
        if (!isSpace(c)) packed.push_back(c);  // Tiled wraps and indents Base64 payloads
    }
    std::vector<uint8_t> raw;
    if (!base64Decode(packed, raw)) {
        *error = "damaged Base64 data";
        return false;
    }
    const size_t byteCount = expected * 4;
    std::vector<uint8_t> inflated;
    // Points at whichever buffer holds the final bytes, so uncompressed data is not copied a
    // second time.
    const std::vector<uint8_t>* bytes = &raw;
    // The kind of compression doesn't matter here, since inflateExact detects the header itself.
    // It also checks the length, which uncompressed data gets in the branch below.
    if (compression != TMXDataCompression::None) {
        if (!inflateExact(raw, byteCount, &inflated, error)) return false;
        bytes = &inflated;
    } else if (raw.size() != byteCount) {
        *error = raw.size() < byteCount ? "tile data shorter than the layer" : "tile data longer than the layer";
        return false;
    }
    out->resize(expected);
    // Ids are stored little-endian, and assembling them by shifts gives the same result on hosts
    // of either byte order. The bytes 05 01 00 00 become 5 + 256 = 261.
    for (size_t k = 0; k < expected; ++k) {
        const uint8_t* p = bytes->data() + k * 4;
        (*out)[k] = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    }
    return true;
}

namespace {

struct ParseContext {
    // A view of the caller's name text; the context lives only as long as the parse call that made
    // it.
    std::string_view source;
    // The map's own folder, against which tileset and template paths in the map are resolved.
    std::string folder;
    // Not owned. Its tileset list must be complete before objects are composed.
    TMXMapInfo* info;
};

// The view need not end in a zero, so its length is passed along with the pointer.
void warn(std::string_view source, const std::string& what) {
    logf(LogLevel::Warn, kTag, "%.*s: %s", static_cast<int>(source.size()), source.data(), what.c_str());
}

void warn(const ParseContext& ctx, const std::string& what) { warn(ctx.source, what); }

// An optional number: the default when absent, and when not a number too, with a log line.
int optionalInt(std::string_view source, const tinyxml2::XMLElement* e, const char* name, int def) {
    int v = def;
    if (readInt(e, name, &v) == NumberRead::Invalid) {
        warn(source, badNumber(e, name) + "; read as " + std::to_string(def));
        return def;
    }
    return v;
}

float optionalFloat(std::string_view source, const tinyxml2::XMLElement* e, const char* name, float def) {
    float v = def;
    if (readFloat(e, name, &v) == NumberRead::Invalid) {
        warn(source, badNumber(e, name) + "; ignored");
        return def;
    }
    return v;
}

// Fills a tileset from any <tileset> element. For an external tileset it runs twice on the same
// record: first on the map's reference, later in load on the root of the tileset file. The current
// values therefore serve as defaults, and firstGid and source, which only the reference supplies,
// are left alone.
void readTilesetBody(const tinyxml2::XMLElement* e, std::string_view source, const std::string& folder,
                     TMXTilesetInfo* ts) {
    if (const char* name = e->Attribute("name")) ts->name = name;
    ts->tileWidth = optionalInt(source, e, "tilewidth", ts->tileWidth);
    ts->tileHeight = optionalInt(source, e, "tileheight", ts->tileHeight);
    ts->spacing = optionalInt(source, e, "spacing", ts->spacing);
    ts->margin = optionalInt(source, e, "margin", ts->margin);
    if (const auto* image = e->FirstChildElement("image")) {
        ts->imageSource = textAttr(image, "source");
        // The folder must be that of the file containing this element, because the image path is
        // written relative to it.
        ts->imagePath = joinPath(folder, ts->imageSource);
        ts->imageWidth = optionalInt(source, image, "width", 0);
        ts->imageHeight = optionalInt(source, image, "height", 0);
    }
    readProperties(e, &ts->properties);
}

// A tileset reference (a map's or a template's <tileset>): its first id is required.
bool readTilesetRef(const tinyxml2::XMLElement* ts, std::string_view source, const std::string& folder,
                    TMXTilesetInfo* out, std::string* why) {
    // An absent first id, or one of zero or less, becomes 1. Only text that is not a number fails,
    // and that rejects the whole map or template, since ids could not be matched to tilesets.
    int firstGid = 1;
    if (readInt(ts, "firstgid", &firstGid) == NumberRead::Invalid) {
        *why = badNumber(ts, "firstgid");
        return false;
    }
    out->firstGid = firstGid > 0 ? static_cast<uint32_t>(firstGid) : 1;
    out->source = textAttr(ts, "source");
    readTilesetBody(ts, source, folder, out);
    return true;
}

// What one <object> element gives, before defaults and templates.
struct ObjectSource {
    ValueMap attributes;  // as written; "type" also from Tiled's newer "class"
    // Custom properties, kept apart from the attributes until composeObject merges the two.
    ValueMap properties;
    // The point list of a polygon or polyline as written; empty for other shapes.
    std::string points;
    // Relative to the map's folder; empty when the object uses no template.
    std::string templateFile;
};

// "type" is missing here because it can come from two attributes and is read separately.
constexpr const char* kObjectAttributes[] = {"name", "x", "y", "width", "height", "rotation", "gid"};
// The attributes checked as real numbers. "gid" is not among them: it must be a whole number and
// gets its own check.
constexpr const char* kObjectNumbers[] = {"x", "y", "width", "height", "rotation"};

// Collects only what the element states, without defaults, so that composeObject can tell an
// attribute that was left out from one that was written. Used for map objects and for the object
// inside a template.
ObjectSource readObjectElement(const tinyxml2::XMLElement* o) {
    ObjectSource src;
    for (const char* attr : kObjectAttributes) {
        if (const char* v = o->Attribute(attr)) src.attributes.set(attr, Value(std::string(v)));
    }
    const char* type = o->Attribute("type");
    if (type == nullptr) type = o->Attribute("class");
    // An empty type counts as not given, which lets the template's type show through.
    if (type != nullptr && *type != '\0') src.attributes.set("type", Value(std::string(type)));
    for (const char* shape : {"polygon", "polyline"}) {
        if (const auto* s = o->FirstChildElement(shape)) src.points = textAttr(s, "points");
    }
    readProperties(o, &src.properties);
    src.templateFile = textAttr(o, "template");
    return src;
}

// Works on the text alone, without touching the disk: "maps/../sets/a.tsx" becomes "sets/a.tsx".
// This lets two references to one file written from different folders compare equal.
std::string normalPath(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().generic_string();
}

// A template's gid counts in the template's own tileset; the map holds the same tileset under its own
// first id. Zero when the map does not hold it.
uint32_t mapGidForTemplate(uint32_t templateGid, const TMXObjectTemplate& tpl, const std::string& templateFolder,
                           const ParseContext& ctx) {
    // Without a tileset, or with an id below its first one, there is no tile to translate, and the
    // subtraction below would wrap around.
    if (!tpl.tileset || tmxTileId(templateGid) < tpl.tileset->firstGid) return 0;
    const std::string wanted = normalPath(joinPath(templateFolder, tpl.tileset->source));
    for (const TMXTilesetInfo& ts : ctx.info->tilesets()) {
        // Tilesets are matched by file path, so one embedded in the map has no source and can't
        // match. Each source is resolved against the folder of the file that names it.
        if (ts.source.empty() || normalPath(joinPath(ctx.folder, ts.source)) != wanted) continue;
        // Moves the id from one numbering to the other and puts the flip flags back. With a
        // template tileset starting at 1 and the map's at 101, template id 5 becomes 101 + (5 - 1)
        // = 105.
        return tmxTileFlags(templateGid) | (ts.firstGid + (tmxTileId(templateGid) - tpl.tileset->firstGid));
    }
    return 0;
}

// Merges an object's own data with its template's, own values first, into one flat map. tpl may be
// null, and then just the object's own data and the defaults are used. A bad number or tile id is
// logged and the object is kept.
ValueMap composeObject(const ParseContext& ctx, const ObjectSource& own, const TMXObjectTemplate* tpl,
                       const std::string& templateFolder) {
    ValueMap object;
    // An attribute counts as given when it is present, even if empty: name="" on the object hides
    // the template's name.
    auto given = [&](const char* key) -> const Value* {
        if (const Value* v = own.attributes.find(key)) return v;
        return tpl ? tpl->attributes.find(key) : nullptr;
    };
    // These five keys are filled in on each object, so readers find them without a presence check.
    // Rotation and type below are set only when given.
    for (const char* key : {"name", "x", "y", "width", "height"}) {
        const Value* v = given(key);
        object.set(key, v ? *v : Value(std::string(std::string_view(key) == "name" ? "" : "0")));
    }
    for (const char* key : {"rotation", "type"}) {
        if (const Value* v = given(key)) object.set(key, *v);
    }
    // Each branch names an existing string, so the reference binds to it without a copy. The last
    // branch reuses own.points, known to be empty at that point, for the case without a template.
    const std::string& points = !own.points.empty() ? own.points : (tpl ? tpl->points : own.points);
    if (!points.empty()) object.set("points", Value(points));

    const std::string label = "object \"" + object.stringFor("name") + "\"";
    // Runs after the merge, so it covers template values and defaults alike. A valid number keeps
    // its text; a bad one is replaced by NaN, which can't be mistaken for a real coordinate of 0.
    for (const char* key : kObjectNumbers) {
        Value* v = object.find(key);
        double d = 0.0;
        if (v == nullptr || wholeReal(v->asString(), &d)) continue;
        warn(ctx, label + ": " + key + "=\"" + v->asString() + "\" is not a number");
        *v = Value(std::numeric_limits<double>::quiet_NaN());
    }

    const Value* gidText = own.attributes.find("gid");
    // The origin of the id decides its numbering: an object's own gid already counts in the map's
    // tilesets, while a template's has to be translated. An own gid that is invalid is dropped,
    // without falling back to the template's.
    const bool fromTemplate = gidText == nullptr && tpl != nullptr;
    if (fromTemplate) gidText = tpl->attributes.find("gid");
    if (gidText != nullptr) {
        long long n = 0;
        if (!wholeInteger(gidText->asString(), &n) || n < 0 || n > UINT32_MAX) {
            warn(ctx, label + ": gid=\"" + gidText->asString() + "\" is not a tile id; dropped");
        } else {
            uint32_t gid = static_cast<uint32_t>(n);
            if (fromTemplate) {
                gid = mapGidForTemplate(gid, *tpl, templateFolder, ctx);
                if (gid == 0) warn(ctx, label + ": the map lacks the template's tileset; gid dropped");
            }
            if (gid != 0) {
                // Id and flip flags go under separate keys, so a reader of "gid" gets a plain tile
                // id with no high bits to mask off. Neither key is set when there is no tile.
                object.set("gid", Value(std::to_string(tmxTileId(gid))));
                object.set("gidFlags", Value(std::to_string(tmxTileFlags(gid))));
            }
        }
    }
    // Template properties go in first and the object's own after them, so that the object has the
    // last word on a shared name.
    if (tpl) {
        for (const auto& [key, value] : tpl->properties) object.set(key, value);
    }
    for (const auto& [key, value] : own.properties) object.set(key, value);
    return object;
}

}  // namespace

// Reads a template file into an object's attributes, properties and points plus the tileset its
// gid counts in. Failures are logged and give nullopt. A template reference on the inner object is
// not followed, so templates don't nest.
std::optional<TMXObjectTemplate> TMXMapInfo::parseTemplate(std::string_view xml, std::string_view sourceName,
                                                           const std::string& folder) {
    auto fail = [&](const std::string& why) -> std::optional<TMXObjectTemplate> {
        logf(LogLevel::Error, kTag, "%.*s: not a readable template: %s", static_cast<int>(sourceName.size()),
             sourceName.data(), why.c_str());
        return std::nullopt;
    };
    if (xml.empty()) return fail("empty file");
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return fail(doc.ErrorStr());
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root == nullptr || std::string_view(root->Name()) != "template") return fail("root element is not <template>");
    const tinyxml2::XMLElement* object = root->FirstChildElement("object");
    if (object == nullptr) return fail("no <object>");
    TMXObjectTemplate tpl;
    if (const auto* ts = root->FirstChildElement("tileset")) {
        TMXTilesetInfo tileset;
        std::string why;
        if (!readTilesetRef(ts, sourceName, folder, &tileset, &why)) return fail(why);
        tpl.tileset = std::move(tileset);
    }
    // Copies the data into strings and maps, so the result doesn't depend on doc, which is
    // destroyed on return.
    ObjectSource src = readObjectElement(object);
    tpl.attributes = std::move(src.attributes);
    tpl.properties = std::move(src.properties);
    tpl.points = std::move(src.points);
    return tpl;
}

// Builds the map from text already in memory. The only further files it asks for are templates,
// through reader; with an empty reader, objects that use templates keep just their own attributes.
// External tilesets hold what the map's reference says until load completes them.
std::unique_ptr<TMXMapInfo> TMXMapInfo::parse(std::string_view xml, std::string_view sourceName,
                                              const std::string& folder, const TMXFileReader& reader) {
    auto info = std::make_unique<TMXMapInfo>();
    info->m_fileName = std::string(sourceName);
    ParseContext ctx{sourceName, folder, info.get()};
    auto fail = [&](const std::string& why) -> std::unique_ptr<TMXMapInfo> {
        logf(LogLevel::Error, kTag, "%.*s: not a readable map: %s", static_cast<int>(sourceName.size()),
             sourceName.data(), why.c_str());
        return nullptr;
    };
    if (xml.empty()) return fail("empty file");
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return fail(doc.ErrorStr());
    const tinyxml2::XMLElement* map = doc.RootElement();
    if (map == nullptr || std::string_view(map->Name()) != "map") return fail("root element is not <map>");

    if (const char* o = map->Attribute("orientation")) info->m_orientation = o;
    for (const auto& [attr, field] : {std::pair{"width", &info->m_mapWidth}, std::pair{"height", &info->m_mapHeight},
                                      std::pair{"tilewidth", &info->m_tileWidth},
                                      std::pair{"tileheight", &info->m_tileHeight}}) {
        // Without correct map and tile sizes nothing else can be placed, so a bad number here
        // rejects the map, unlike the optional numbers further down.
        if (readInt(map, attr, field) == NumberRead::Invalid) return fail(badNumber(map, attr));
    }
    if (info->m_mapWidth <= 0 || info->m_mapHeight <= 0 || info->m_mapWidth > kMaxMapSide ||
        info->m_mapHeight > kMaxMapSide) {
        return fail("bad map size");
    }
    if (info->m_tileWidth <= 0 || info->m_tileHeight <= 0 || info->m_tileWidth > kMaxMapSide ||
        info->m_tileHeight > kMaxMapSide) {
        return fail("bad tile size");
    }
    const bool infinite = optionalInt(sourceName, map, "infinite", 0) != 0;
    readProperties(map, &info->m_properties);

    for (const auto* ts = map->FirstChildElement("tileset"); ts; ts = ts->NextSiblingElement("tileset")) {
        TMXTilesetInfo tileset;
        std::string why;
        if (!readTilesetRef(ts, sourceName, folder, &tileset, &why)) return fail(why);
        info->m_tilesets.push_back(std::move(tileset));
    }
    // tilesetForGid depends on this ascending order. The stable sort keeps tilesets with the same
    // first id in file order.
    std::stable_sort(info->m_tilesets.begin(), info->m_tilesets.end(),
                     [](const TMXTilesetInfo& a, const TMXTilesetInfo& b) { return a.firstGid < b.firstGid; });

    // Templates are shared by many objects: each file is read once.
    std::map<std::string, std::optional<TMXObjectTemplate>> templates;
    // try_emplace leaves an empty entry for a new path, so a file that failed to load is
    // remembered and not read again. std::map doesn't move its entries, so the returned pointer
    // stays valid while more templates are added.
    auto templateAt = [&](const std::string& path) -> const TMXObjectTemplate* {
        auto [it, fresh] = templates.try_emplace(path);
        if (fresh && reader) {
            if (const std::optional<std::string> text = reader(path)) {
                it->second = parseTemplate(*text, path, folderOf(path));
            }
        }
        return it->second ? &*it->second : nullptr;
    };

    // Layers and object groups, also inside Tiled's <group> folders (tinyxml2 caps the nesting depth).
    auto walk = [&](auto&& self, const tinyxml2::XMLElement* parent) -> void {
        for (const auto* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const std::string_view kind = e->Name();
            if (kind == "group") {
                self(self, e);
            } else if (kind == "layer") {
                TMXLayerInfo layer;
                layer.name = textAttr(e, "name");
                // Preset with the map's size, which readInt leaves in place when the layer doesn't
                // state its own.
                layer.width = info->m_mapWidth;
                layer.height = info->m_mapHeight;
                const bool badWidth = readInt(e, "width", &layer.width) == NumberRead::Invalid;
                const bool badHeight = readInt(e, "height", &layer.height) == NumberRead::Invalid;
                layer.visible = optionalInt(sourceName, e, "visible", 1) != 0;
                layer.opacity = std::clamp(optionalFloat(sourceName, e, "opacity", 1.0f), 0.0f, 1.0f);
                layer.offsetX = optionalFloat(sourceName, e, "offsetx", 0);
                layer.offsetY = optionalFloat(sourceName, e, "offsety", 0);
                readProperties(e, &layer.properties);
                const auto* data = e->FirstChildElement("data");
                // The tests run from bad size to missing data, and tiles are decoded only if none
                // applies. In the other cases the layer stays in the list with no ids, so its
                // name, properties and position remain available.
                if (badWidth || badHeight) {
                    warn(ctx, "layer \"" + layer.name + "\": " + badNumber(e, badWidth ? "width" : "height") +
                                  "; its tiles are dropped");
                    layer.width = 0;
                    layer.height = 0;
                } else if (layer.width <= 0 || layer.height <= 0 || layer.width > kMaxMapSide ||
                    layer.height > kMaxMapSide) {
                    warn(ctx, "layer \"" + layer.name + "\" has a bad size; its tiles are dropped");
                    // Forces the side into range: -5 becomes 0 and 100000 becomes 65536.
                    layer.width = std::max(0, std::min(layer.width, kMaxMapSide));
                    layer.height = std::max(0, std::min(layer.height, kMaxMapSide));
                } else if (infinite || (data && data->FirstChildElement("chunk"))) {
                    warn(ctx, "layer \"" + layer.name + "\" uses chunks (infinite map); its tiles are dropped");
                } else if (data == nullptr) {
                    warn(ctx, "layer \"" + layer.name + "\" has no data");
                } else {
                    const size_t expected = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
                    const std::string encoding = textAttr(data, "encoding");
                    const std::string compression = textAttr(data, "compression");
                    std::string error;
                    bool ok = false;
                    if (encoding.empty()) {
                        // Plain XML: one <tile gid="..."/> per cell, a missing gid is an empty cell.
                        ok = true;
                        // The declared size is not backed by any data yet, so at most 4096 entries
                        // are reserved up front and the list grows with the tiles actually found.
                        layer.gids.reserve(std::min<size_t>(expected, 4096));
                        for (const auto* t = data->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
                            if (layer.gids.size() == expected) {
                                ok = false;
                                error = "too many tiles";
                                break;
                            }
                            long long gid = 0;
                            const char* text = t->Attribute("gid");
                            if (text != nullptr && (!wholeInteger(text, &gid) || gid < 0 || gid > UINT32_MAX)) {
                                ok = false;
                                error = "bad tile id \"" + std::string(text) + "\"";
                                break;
                            }
                            layer.gids.push_back(static_cast<uint32_t>(gid));
                        }
                        if (ok && layer.gids.size() != expected) {
                            ok = false;
                            error = "too few tiles";
                        }
                    } else {
                        // Stands for no choice yet. It can't reach decodeTileData, because an
                        // encoding that is not recognized sets error and the call is skipped.
                        TMXDataEncoding enc = TMXDataEncoding::Xml;
                        TMXDataCompression comp = TMXDataCompression::None;
                        if (encoding == "csv") {
                            enc = TMXDataEncoding::Csv;
                        } else if (encoding == "base64") {
                            enc = TMXDataEncoding::Base64;
                        } else {
                            error = "unknown encoding \"" + encoding + "\"";
                        }
                        if (compression == "zlib") {
                            comp = TMXDataCompression::Zlib;
                        } else if (compression == "gzip") {
                            comp = TMXDataCompression::Gzip;
                        } else if (!compression.empty()) {
                            error = "unsupported compression \"" + compression + "\"";
                        }
                        if (error.empty()) {
                            // GetText gives null for an empty element; the decoder then gets empty
                            // text and reports the mismatch itself.
                            const char* payload = data->GetText();
                            ok = decodeTileData(payload ? payload : "", enc, comp, expected, &layer.gids, &error);
                        }
                    }
                    if (!ok) {
                        // A failed read can leave part of the ids behind, and a partly filled list
                        // would look like real tiles.
                        layer.gids.clear();
                        warn(ctx, "layer \"" + layer.name + "\": " + error + "; its tiles are dropped");
                    }
                }
                info->m_layers.push_back(std::move(layer));
            } else if (kind == "objectgroup") {
                TMXObjectGroupInfo group;
                group.name = textAttr(e, "name");
                group.offsetX = optionalFloat(sourceName, e, "offsetx", 0);
                group.offsetY = optionalFloat(sourceName, e, "offsety", 0);
                group.visible = optionalInt(sourceName, e, "visible", 1) != 0;
                readProperties(e, &group.properties);
                for (const auto* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
                    const ObjectSource own = readObjectElement(o);
                    const TMXObjectTemplate* tpl = nullptr;
                    std::string templateFolder;
                    if (!own.templateFile.empty()) {
                        const std::string path = joinPath(folder, own.templateFile);
                        // The template's tileset path is relative to the template file, so its
                        // folder is passed on for matching against the map's tilesets.
                        templateFolder = folderOf(path);
                        tpl = templateAt(path);
                        if (tpl == nullptr) {
                            const Value* name = own.attributes.find("name");
                            warn(ctx, "object \"" + (name ? name->asString() : std::string()) + "\": template \"" +
                                          own.templateFile + "\" unreadable; only its own attributes are kept");
                        }
                    }
                    group.objects.push_back(composeObject(ctx, own, tpl, templateFolder));
                }
                info->m_objectGroups.push_back(std::move(group));
            }
        }
    };
    walk(walk, map);
    return info;
}

// Finds the map file, parses it and then completes its external tilesets. Gives null when the file
// is not found, can't be read or is not a valid map; a broken tileset file only costs that
// tileset's details.
std::unique_ptr<TMXMapInfo> TMXMapInfo::load(const std::string& tmxFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(tmxFile);
    if (full.empty()) {
        logf(LogLevel::Error, kTag, "map file not found: %s", tmxFile.c_str());
        return nullptr;
    }
    const Data data = files->getFileData(full);
    if (data.isNull()) return nullptr;
    const std::string folder = folderOf(full);
    const TMXFileReader reader = [files](const std::string& path) -> std::optional<std::string> {
        const Data file = files->getFileData(path);
        if (file.isNull()) return std::nullopt;
        // Copied into a string because the file's data is released when the lambda returns.
        return std::string(reinterpret_cast<const char*>(file.bytes()), file.size());
    };
    auto info =
        parse(std::string_view(reinterpret_cast<const char*>(data.bytes()), data.size()), tmxFile, folder, reader);
    if (!info) return nullptr;
    info->m_fileName = tmxFile;
    // Done after parsing, and without touching firstGid, so the sorted order still holds.
    for (TMXTilesetInfo& ts : info->m_tilesets) {
        if (ts.source.empty()) continue;
        const std::string tsxPath = joinPath(folder, ts.source);
        const Data tsx = files->getFileData(tsxPath);
        tinyxml2::XMLDocument doc;
        if (tsx.isNull() ||
            doc.Parse(reinterpret_cast<const char*>(tsx.bytes()), tsx.size()) != tinyxml2::XML_SUCCESS ||
            doc.RootElement() == nullptr || std::string_view(doc.RootElement()->Name()) != "tileset") {
            logf(LogLevel::Warn, kTag, "%s: tileset %s unreadable", tmxFile.c_str(), ts.source.c_str());
            // The tileset keeps its first id and whatever the reference gave, so tile ids still
            // resolve to the right entry.
            continue;
        }
        // Image paths in a tileset file are relative to that file, so its folder is passed, not
        // the map's. Log lines still name the map.
        readTilesetBody(doc.RootElement(), tmxFile, folderOf(tsxPath), &ts);
    }
    return info;
}

// With duplicate names the first layer in document order wins. The pointer leads into this
// object's list and is valid only as long as the list is.
const TMXLayerInfo* TMXMapInfo::layerNamed(std::string_view name) const {
    for (const TMXLayerInfo& l : m_layers) {
        if (l.name == name) return &l;
    }
    return nullptr;
}

const TMXObjectGroupInfo* TMXMapInfo::objectGroupNamed(std::string_view name) const {
    for (const TMXObjectGroupInfo& g : m_objectGroups) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

// Finds the last tileset whose first id is not above the given one, relying on the sort done in
// parse. With first ids 1 and 101, id 100 belongs to the first and 150 to the second. Id 0 means
// an empty cell and gives null, as does an id below the lowest first id. Nothing checks an upper
// end, so the last tileset also takes ids beyond its real tile count.
const TMXTilesetInfo* TMXMapInfo::tilesetForGid(uint32_t gid) const {
    // With the flip flags left on, a flipped tile would compare as a huge id and fall to the last
    // tileset.
    gid &= ~kTMXFlipMask;
    if (gid == 0) return nullptr;
    const TMXTilesetInfo* found = nullptr;
    for (const TMXTilesetInfo& ts : m_tilesets) {
        if (ts.firstGid <= gid) found = &ts;
    }
    return found;
}

}  // namespace engine
