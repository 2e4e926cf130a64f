/*
 * Turns a parsed sheet into plain frame records, without touching textures or the cache.
 * readSpriteSheet takes the texture name from the metadata, then reads each frame by the keys it
 * contains, using pair and rect for values written as brace lists. A frame that cannot be read is
 * logged and skipped, so only a missing frames dictionary fails the whole sheet.
 */
#include "engine/draw/SpriteFrameSheet.h"

#include <cmath>

#include "engine/system/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "spriteframe";

// The outputs are written only on success, so callers can ignore a failure and keep the defaults
// for an optional field.
bool pair(const ValueMap& m, std::string_view key, float* a, float* b) {
    const Value* v = m.find(key);
    if (v == nullptr) return false;
    float n[2];
    if (!parseBraceNumbers(v->asString(), n, 2)) return false;
    *a = n[0];
    *b = n[1];
    return true;
}

bool rect(const ValueMap& m, std::string_view key, SheetFrameInfo* f) {
    const Value* v = m.find(key);
    if (v == nullptr) return false;
    float n[4];
    if (!parseBraceNumbers(v->asString(), n, 4)) return false;
    f->x = n[0];
    f->y = n[1];
    f->width = n[2];
    f->height = n[3];
    return true;
}

}  // namespace

// Braces only separate numbers and their nesting is not checked: "{{2,3},{40,50}}" with count 4
// gives 2, 3, 40, 50. Too few or too many numbers fail, and by then part of out may be written,
// which is why the helpers above read into a local array.
bool parseBraceNumbers(std::string_view text, float* out, int count) {
    int found = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        double v = 0;
        const size_t start = i;
        while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != '{') ++i;
        if (!valueconv::parseNumber(text.substr(start, i - start), &v) || !std::isfinite(v)) return false;
        // Tested before the write, so a third number with count 2 fails instead of running past
        // the end of out.
        if (found == count) return false;
        out[found++] = static_cast<float>(v);
    }
    return found == count;
}

bool readSpriteSheet(const ValueMap& root, SheetInfo* out, std::string_view source) {
    *out = SheetInfo();
    const auto srcLen = static_cast<int>(source.size());
    const Value* framesValue = root.find("frames");
    if (framesValue == nullptr || framesValue->getType() != Value::Type::Dictionary) {
        logf(LogLevel::Error, kTag, "%.*s: no frames in the sheet", srcLen, source.data());
        return false;
    }
    const ValueMap& meta = root.mapFor("metadata");
    if (meta.contains("format")) out->format = meta.intFor("format");
    out->textureFileName = meta.stringFor("textureFileName");
    if (out->textureFileName.empty()) out->textureFileName = meta.stringFor("realTextureFileName");

    for (const auto& [name, value] : framesValue->asValueMap()) {
        const ValueMap& d = value.asValueMap();
        SheetFrameInfo f;
        f.name = name;
        bool ok = false;
        // The layout is chosen per frame by its keys, not by the format number. The order matters
        // when a frame has keys of several layouts: "textureRect" wins over "frame", and both win
        // over separate width and height.
        if (d.contains("textureRect")) {
            ok = rect(d, "textureRect", &f);
            f.rotated = d.boolFor("textureRotated");
            pair(d, "spriteOffset", &f.offsetX, &f.offsetY);
            // A frame without a source size counts as untrimmed.
            if (!pair(d, "spriteSourceSize", &f.sourceWidth, &f.sourceHeight)) {
                f.sourceWidth = f.width, f.sourceHeight = f.height;
            }
        } else if (d.contains("frame")) {
            ok = rect(d, "frame", &f);
            f.rotated = d.boolFor("rotated");
            pair(d, "offset", &f.offsetX, &f.offsetY);
            if (!pair(d, "sourceSize", &f.sourceWidth, &f.sourceHeight)) {
                f.sourceWidth = f.width, f.sourceHeight = f.height;
            }
        } else if (d.contains("width") && d.contains("height")) {
            ok = true;
            f.x = d.floatFor("x");
            f.y = d.floatFor("y");
            f.width = d.floatFor("width");
            f.height = d.floatFor("height");
            f.offsetX = d.floatFor("offsetX");
            f.offsetY = d.floatFor("offsetY");
            // A missing original size falls back to the frame's own; a stored -64 becomes 64
            // below, before the range check can reject it.
            f.sourceWidth = d.floatFor("originalWidth", f.width);
            f.sourceHeight = d.floatFor("originalHeight", f.height);
            if (f.sourceWidth < 0) f.sourceWidth = -f.sourceWidth;  // old exporters wrote them negated
            if (f.sourceHeight < 0) f.sourceHeight = -f.sourceHeight;
        }
        // Offsets may be negative, since a trimmed picture can lie to either side of the centre.
        // One NaN or infinity makes the whole sum non-finite, which catches a NaN that passes the
        // comparisons with zero.
        if (ok && (f.width < 0 || f.height < 0 || f.x < 0 || f.y < 0 || f.sourceWidth < 0 || f.sourceHeight < 0 ||
                   !std::isfinite(f.x + f.y + f.width + f.height + f.offsetX + f.offsetY))) {
            ok = false;
        }
        if (!ok) {
            logf(LogLevel::Warn, kTag, "%.*s: frame \"%s\" unreadable, skipped", srcLen, source.data(), name.c_str());
            continue;
        }
        out->frames.push_back(std::move(f));
    }
    return true;
}

}  // namespace engine
