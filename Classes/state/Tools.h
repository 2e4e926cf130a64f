#pragma once
// Small recurring jobs of the game: map positions, animation boxes, freezing a node tree, random
// points, bullet formations, drop arcs, turning steps, clip names, gun families, calendar counts
// and text splitting. No state; random draws go through the platform generator, time through the
// platform clock.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

class Tools {
public:
    // Centre of tile (col, row), rows counted from the top, in the map node's own coordinates.
    static engine::Vec2 TiledMapPos_to_FixPos(int col, int row, const engine::Size& tileSize,
                                              const engine::Size& mapContentSize);
    template <class Map>
    static engine::Vec2 TiledMapPos_to_FixPos(int col, int row, const Map* map) {
        return TiledMapPos_to_FixPos(col, row, map->getTileSize(), map->getContentSize());
    }
    // An animation frame's box (relative to the node's origin, unscaled) in the node's parent space.
    static engine::Rect getRectFromMigAnim(const engine::Rect& box, const engine::Node* node, float scaleX,
                                           float scaleY);

    static void pauseAllChildren(engine::Node* node);
    static void resumeAllChildren(engine::Node* node);

    // A spread below 1 gives the point at exactly minDistance.
    static engine::Vec2 createARandomPointInCircle(const engine::Vec2& centre, float spread,
                                                   float minDistance);
    // An axis narrower than 1 pixel gives the rectangle's origin on that axis.
    static engine::Vec2 createARandomPointInRect(const engine::Rect& rect);
    static float getRandomDEGREEN1_2();
    static float getNextTendDegreesCurToWill_180(float current, float target, float step);

    // Empty for counts other than 3, 4, 5 and 7.
    static std::vector<engine::Vec2> createOrderPointFromStartPos(const engine::Vec2& start, float angle,
                                                                  int count, float spacing);
    static bool createTwoBezierPoint_dropGoods(const engine::Vec2& start, const engine::Vec2& end,
                                               engine::Vec2* c1, engine::Vec2* c2);

    // "" when the state or the direction has no clip.
    static std::string getHeroAnimNameFromStateADir(int state, int direction);
    // "" for no gun (22) and for directions without a clip.
    static std::string getGunAnimName(int gun, int state, int direction);

    static bool isShouQiang(int gun);
    static bool isJiQiang(int gun);
    static bool isSanDanQiang(int gun);
    static bool isJujiQiang(int gun);
    static bool isJiaTeLing(int gun);
    static bool isHuojian(int gun);

    // Seconds on a calendar of 365-day years and 30-day months (local time).
    static double millisecondNow();
    // (year - 2000) * 365 + month * 30 + day (local date).
    static int64_t dayNow();

    static std::string getFirstSplit_OfChar(std::string_view text);
    static std::string getSecondSplit_OfChar(std::string_view text);
    // Cuts text + pattern at every pattern; an empty pattern gives the text as the one piece.
    static std::vector<std::string> split(std::string_view text, std::string_view pattern);
    static int str2num(std::string_view text);
    static bool getCharLastNum(std::string_view text, std::string_view prefix, int* out);
    static void my_Log(float value);
};
