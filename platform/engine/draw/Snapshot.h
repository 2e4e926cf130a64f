#pragma once
// A picture of a node tree, for tests and for looking at a screen from the host: the tree is
// drawn into the 800 x 480 design space (bottom-left origin, as the director fits the screen) in
// depth order with each node's world transform, displayed colour and opacity, and visibility.
// Nearest-neighbour sampling, source-over blending, no anti-aliasing; the same tree always gives
// the same pixels and the same PNG bytes.
//
// Drawn: colour layers, sprites (a sheet frame's rectangle, a rotated frame turned back, a trimmed
// one placed by its offset), atlas and bitmap-font labels glyph by glyph, TrueType labels in the
// built-in pixel font, nine-slice sprites by their nine parts, progress timers by the part shown,
// particles as small points, tile-map layers tile by tile, and the cover of a fade. An image that
// is missing or cannot be decoded draws as a magenta rectangle of the node's size, with one log
// line per image.
#include <string>

#include "engine/draw/PngCodec.h"

namespace engine {

class Node;

struct SnapshotOptions {
    int width = 800;
    int height = 480;
    // Outlines every visible node's bounding box and writes its class name by it.
    bool outlines = false;
};

// Draws the tree under `root` (root included). A transition scene draws the scene it shows now
// under the transition's cover. Rows of the result run from the top of the screen.
RgbaImage renderSnapshot(const Node* root, const SnapshotOptions& options = SnapshotOptions());
// The director's running scene; a black picture when there is none.
RgbaImage renderRunningScene(const SnapshotOptions& options = SnapshotOptions());
// The PNG (RGB) of a picture.
std::string snapshotPng(const RgbaImage& picture);
// Writes the PNG atomically; false with the reason in `error`.
bool writeSnapshot(const RgbaImage& picture, const std::string& path, std::string* error);

}  // namespace engine
