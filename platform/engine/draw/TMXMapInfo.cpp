#include "engine/draw/TMXMapInfo.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <climits>

#include "engine/data/Base64.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "tmx";
// Deflate cannot expand data by more than about 1032:1; an inflated size beyond that is a lie.
constexpr size_t kMaxInflateRatio = 1032;
constexpr int kMaxMapSide = 1 << 16;

std::string textAttr(const tinyxml2::XMLElement* e, const char* name) {
    const char* v = e->Attribute(name);
    return v ? std::string(v) : std::string();
}

int intAttr(const tinyxml2::XMLElement* e, const char* name, int def = 0) {
    const char* v = e->Attribute(name);
    if (v == nullptr) return def;
    std::string_view s(v);
    while (!s.empty() && (s.front() == ' ' || s.front() == '+')) s.remove_prefix(1);
    long long n = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || ptr == s.data()) return def;
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

float floatAttr(const tinyxml2::XMLElement* e, const char* name, float def) {
    float v = def;
    e->QueryFloatAttribute(name, &v);
    return v;
}

// <properties><property name="k" value="v"/>...</properties>; multi-line values live in the element text.
void readProperties(const tinyxml2::XMLElement* owner, ValueMap* out) {
    for (const auto* props = owner->FirstChildElement("properties"); props;
         props = props->NextSiblingElement("properties")) {
        for (const auto* p = props->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
            const char* name = p->Attribute("name");
            if (name == nullptr) continue;
            const char* value = p->Attribute("value");
            if (value == nullptr) value = p->GetText();
            out->set(name, Value(std::string(value ? value : "")));
        }
    }
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (name.empty() || name.front() == '/' || folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool inflateExact(const std::vector<uint8_t>& in, size_t outLen, std::vector<uint8_t>* out, std::string* error) {
    if (in.empty()) {
        *error = "empty compressed data";
        return false;
    }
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
    while (rc == Z_OK) {
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_OK && zs.avail_out == 0) {
            // Output is full: the stream must end here, anything more is too much data.
            uint8_t probe = 0;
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
    const uLong produced = zs.total_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        *error = "damaged compressed data";
        return false;
    }
    if (produced != outLen) {
        *error = "decompressed data shorter than the layer";
        return false;
    }
    return true;
}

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
        const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
        if (ec != std::errc() || v > UINT32_MAX) {
            *error = "bad tile id in CSV data";
            return false;
        }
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

bool TMXMapInfo::decodeTileData(std::string_view text, TMXDataEncoding encoding, TMXDataCompression compression,
                                size_t expected, std::vector<uint32_t>* out, std::string* error) {
    out->clear();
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
    const std::vector<uint8_t>* bytes = &raw;
    if (compression != TMXDataCompression::None) {
        if (!inflateExact(raw, byteCount, &inflated, error)) return false;
        bytes = &inflated;
    } else if (raw.size() != byteCount) {
        *error = raw.size() < byteCount ? "tile data shorter than the layer" : "tile data longer than the layer";
        return false;
    }
    out->resize(expected);
    for (size_t k = 0; k < expected; ++k) {
        const uint8_t* p = bytes->data() + k * 4;
        (*out)[k] = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    }
    return true;
}

namespace {

struct ParseContext {
    std::string_view source;
    std::string folder;
    TMXMapInfo* info;
};

void warn(const ParseContext& ctx, const std::string& what) {
    logf(LogLevel::Warn, kTag, "%.*s: %s", static_cast<int>(ctx.source.size()), ctx.source.data(), what.c_str());
}

void readTilesetBody(const tinyxml2::XMLElement* e, const std::string& folder, TMXTilesetInfo* ts) {
    if (const char* name = e->Attribute("name")) ts->name = name;
    ts->tileWidth = intAttr(e, "tilewidth", ts->tileWidth);
    ts->tileHeight = intAttr(e, "tileheight", ts->tileHeight);
    ts->spacing = intAttr(e, "spacing", ts->spacing);
    ts->margin = intAttr(e, "margin", ts->margin);
    if (const auto* image = e->FirstChildElement("image")) {
        ts->imageSource = textAttr(image, "source");
        ts->imagePath = joinPath(folder, ts->imageSource);
        ts->imageWidth = intAttr(image, "width");
        ts->imageHeight = intAttr(image, "height");
    }
    readProperties(e, &ts->properties);
}

}  // namespace

std::unique_ptr<TMXMapInfo> TMXMapInfo::parse(std::string_view xml, std::string_view sourceName,
                                              const std::string& folder) {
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
    info->m_mapWidth = intAttr(map, "width");
    info->m_mapHeight = intAttr(map, "height");
    info->m_tileWidth = intAttr(map, "tilewidth");
    info->m_tileHeight = intAttr(map, "tileheight");
    if (info->m_mapWidth <= 0 || info->m_mapHeight <= 0 || info->m_mapWidth > kMaxMapSide ||
        info->m_mapHeight > kMaxMapSide) {
        return fail("bad map size");
    }
    if (info->m_tileWidth <= 0 || info->m_tileHeight <= 0 || info->m_tileWidth > kMaxMapSide ||
        info->m_tileHeight > kMaxMapSide) {
        return fail("bad tile size");
    }
    const bool infinite = intAttr(map, "infinite") != 0;
    readProperties(map, &info->m_properties);

    for (const auto* ts = map->FirstChildElement("tileset"); ts; ts = ts->NextSiblingElement("tileset")) {
        TMXTilesetInfo tileset;
        const int firstGid = intAttr(ts, "firstgid", 1);
        tileset.firstGid = firstGid > 0 ? static_cast<uint32_t>(firstGid) : 1;
        tileset.source = textAttr(ts, "source");
        readTilesetBody(ts, folder, &tileset);
        info->m_tilesets.push_back(std::move(tileset));
    }
    std::stable_sort(info->m_tilesets.begin(), info->m_tilesets.end(),
                     [](const TMXTilesetInfo& a, const TMXTilesetInfo& b) { return a.firstGid < b.firstGid; });

    // Layers and object groups, also inside Tiled's <group> folders (tinyxml2 caps the nesting depth).
    auto walk = [&](auto&& self, const tinyxml2::XMLElement* parent) -> void {
        for (const auto* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const std::string_view kind = e->Name();
            if (kind == "group") {
                self(self, e);
            } else if (kind == "layer") {
                TMXLayerInfo layer;
                layer.name = textAttr(e, "name");
                layer.width = intAttr(e, "width", info->m_mapWidth);
                layer.height = intAttr(e, "height", info->m_mapHeight);
                layer.visible = intAttr(e, "visible", 1) != 0;
                layer.opacity = std::clamp(floatAttr(e, "opacity", 1.0f), 0.0f, 1.0f);
                layer.offsetX = floatAttr(e, "offsetx", 0);
                layer.offsetY = floatAttr(e, "offsety", 0);
                readProperties(e, &layer.properties);
                const auto* data = e->FirstChildElement("data");
                if (layer.width <= 0 || layer.height <= 0 || layer.width > kMaxMapSide ||
                    layer.height > kMaxMapSide) {
                    warn(ctx, "layer \"" + layer.name + "\" has a bad size; its tiles are dropped");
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
                        layer.gids.reserve(std::min<size_t>(expected, 4096));
                        for (const auto* t = data->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
                            if (layer.gids.size() == expected) {
                                ok = false;
                                error = "too many tiles";
                                break;
                            }
                            unsigned gid = 0;
                            t->QueryUnsignedAttribute("gid", &gid);
                            layer.gids.push_back(gid);
                        }
                        if (ok && layer.gids.size() != expected) {
                            ok = false;
                            error = "too few tiles";
                        }
                    } else {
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
                            const char* payload = data->GetText();
                            ok = decodeTileData(payload ? payload : "", enc, comp, expected, &layer.gids, &error);
                        }
                    }
                    if (!ok) {
                        layer.gids.clear();
                        warn(ctx, "layer \"" + layer.name + "\": " + error + "; its tiles are dropped");
                    }
                }
                info->m_layers.push_back(std::move(layer));
            } else if (kind == "objectgroup") {
                TMXObjectGroupInfo group;
                group.name = textAttr(e, "name");
                group.offsetX = floatAttr(e, "offsetx", 0);
                group.offsetY = floatAttr(e, "offsety", 0);
                group.visible = intAttr(e, "visible", 1) != 0;
                readProperties(e, &group.properties);
                for (const auto* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
                    ValueMap object;
                    auto put = [&](const char* key, const char* attr, const char* def) {
                        const char* v = o->Attribute(attr);
                        object.set(key, Value(std::string(v ? v : def)));
                    };
                    put("name", "name", "");
                    put("x", "x", "0");
                    put("y", "y", "0");
                    put("width", "width", "0");
                    put("height", "height", "0");
                    const char* type = o->Attribute("type");
                    if (type == nullptr) type = o->Attribute("class");
                    if (type != nullptr && *type != '\0') object.set("type", Value(std::string(type)));
                    for (const char* shape : {"polygon", "polyline"}) {
                        if (const auto* s = o->FirstChildElement(shape)) {
                            object.set("points", Value(textAttr(s, "points")));
                        }
                    }
                    readProperties(o, &object);
                    group.objects.push_back(std::move(object));
                }
                info->m_objectGroups.push_back(std::move(group));
            }
        }
    };
    walk(walk, map);
    return info;
}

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
    auto info = parse(std::string_view(reinterpret_cast<const char*>(data.bytes()), data.size()), tmxFile, folder);
    if (!info) return nullptr;
    info->m_fileName = tmxFile;
    for (TMXTilesetInfo& ts : info->m_tilesets) {
        if (ts.source.empty()) continue;
        const std::string tsxPath = joinPath(folder, ts.source);
        const Data tsx = files->getFileData(tsxPath);
        tinyxml2::XMLDocument doc;
        if (tsx.isNull() ||
            doc.Parse(reinterpret_cast<const char*>(tsx.bytes()), tsx.size()) != tinyxml2::XML_SUCCESS ||
            doc.RootElement() == nullptr || std::string_view(doc.RootElement()->Name()) != "tileset") {
            logf(LogLevel::Warn, kTag, "%s: tileset %s unreadable", tmxFile.c_str(), ts.source.c_str());
            continue;
        }
        readTilesetBody(doc.RootElement(), folderOf(tsxPath), &ts);
    }
    return info;
}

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

const TMXTilesetInfo* TMXMapInfo::tilesetForGid(uint32_t gid) const {
    gid &= ~kTMXFlipMask;
    if (gid == 0) return nullptr;
    const TMXTilesetInfo* found = nullptr;
    for (const TMXTilesetInfo& ts : m_tilesets) {
        if (ts.firstGid <= gid) found = &ts;
    }
    return found;
}

}  // namespace engine
