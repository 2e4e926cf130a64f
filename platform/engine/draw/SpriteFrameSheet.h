#pragma once
// The sprite-sheet property list in the common format: `frames` (name -> "frame" "{{x,y},{w,h}}",
// "offset" "{x,y}", "rotated", "sourceSize" "{w,h}"; also the older numeric keys and the newer
// "textureRect"/"spriteOffset"/"spriteSourceSize"/"textureRotated" form) and `metadata` with
// "textureFileName". Pure data, so it can be read and checked without any node.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

struct SheetFrameInfo {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0;  // rectangle in the texture
    bool rotated = false;
    float offsetX = 0, offsetY = 0;
    float sourceWidth = 0, sourceHeight = 0;  // the untrimmed size; the rectangle's size when absent
};

struct SheetInfo {
    int format = -1;              // metadata "format", -1 when absent
    std::string textureFileName;  // metadata "textureFileName" (or "realTextureFileName"), as written
    std::vector<SheetFrameInfo> frames;  // file order
};

// "{{1,2},{3,4}}" -> 4 numbers, "{5,6}" -> 2; false unless exactly `count` numbers are found.
bool parseBraceNumbers(std::string_view text, float* out, int count);

// Reads the dictionary of a sheet. Frames that cannot be read are skipped with a log line naming
// `source`; false when the dictionary has no "frames" at all.
bool readSpriteSheet(const ValueMap& root, SheetInfo* out, std::string_view source);

}  // namespace engine
