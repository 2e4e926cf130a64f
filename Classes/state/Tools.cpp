/*
 * Stateless helpers for map and collision geometry, random positions, turning and spreading shots,
 * animation names, clock values and text parsing. The random helpers draw from the shared gameRand
 * sequence, so adding, dropping or reordering a draw changes the results that follow. Animation
 * names are joined from a direction table and a gun kind worked out from the gun number. Angles
 * come in two units: the turning helper works in degrees, while the point spread and the small
 * random angle use radians.
 */
#include "state/Tools.h"

#include <cmath>
#include <limits>

#include "state/GameRandom.h"
#include "engine/system/Clock.h"
#include "engine/system/Log.h"
#include "engine/core/Node.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr const char* kTag = "Tools";

// rand() % n for a size given as a float; sizes below 1 give 0 (the draw still happens, so the
// sequence of draws does not depend on the size).
int drawBelow(float size) {
    const int r = gameRand();
    // Written as a negated comparison so that NaN also ends here instead of reaching the integer
    // cast.
    if (!(size >= 1.0f)) return 0;
    const float clamped = std::min(size, static_cast<float>(std::numeric_limits<int>::max()));
    return r % static_cast<int>(clamped);
}

struct DirectionNames {
    int direction;
    const char* hero;
    const char* gun;
};
// Codes 4 to 7 have no row, so the lookup gives null for them and the name builders return an
// empty string.
constexpr DirectionNames kDirections[] = {
    {0, "up", "up"},        {1, "down", "down"},   {2, "left", "left"},    {3, "right", "right"},
    {8, "zshang1", "zs1"},  {9, "zshang2", "zs2"}, {10, "zshang3", "zs3"}, {11, "zxia3", "zx3"},
    {12, "zxia2", "zx2"},   {13, "zxia1", "zx1"},  {14, "yshang3", "ys3"}, {15, "yshang2", "ys2"},
    {16, "yshang1", "ys1"}, {17, "yxia1", "yx1"},  {18, "yxia2", "yx2"},   {19, "yxia3", "yx3"},
};

const DirectionNames* findDirection(int direction) {
    for (const DirectionNames& d : kDirections)
        if (d.direction == direction) return &d;
    return nullptr;
}

void walkTree(engine::Node* node, bool pause) {
    if (!node) return;
    if (pause) {
        node->pauseSchedulerAndActions();
    } else {
        node->resumeSchedulerAndActions();
    }
    for (engine::Node* child : node->getChildren()) {
        if (!child) break;
        walkTree(child, pause);
    }
}
}  // namespace

// Gives the centre of a cell. Rows count down from the top while y grows upwards, hence the
// subtraction: with 32 by 32 tiles and a map 320 high, column 2, row 0 gives (80, 304).
engine::Vec2 Tools::TiledMapPos_to_FixPos(int col, int row, const engine::Size& tileSize,
                                          const engine::Size& mapContentSize) {
    return {(static_cast<float>(col) + 0.5f) * tileSize.width,
            mapContentSize.height - (static_cast<float>(row) + 0.5f) * tileSize.height};
}

engine::Rect Tools::getRectFromMigAnim(const engine::Rect& box, const engine::Node* node, float scaleX,
                                       float scaleY) {
    const engine::Vec2 p = node ? node->getPosition() : engine::Vec2{};
    // A negative scale mirrors the box around the node's position, and the result must still be
    // the lower edge so that the size stays positive. For position 100, origin 10 and size 20,
    // scale 1 covers 110 to 130 and scale -1 covers 70 to 90.
    auto axis = [](float pos, float origin, float size, float s) {
        return s >= 0.0f ? pos + origin * s : pos - std::fabs(s) * (origin + size);
    };
    return {axis(p.x, box.origin.x, box.size.width, scaleX), axis(p.y, box.origin.y, box.size.height, scaleY),
            box.size.width * std::fabs(scaleX), box.size.height * std::fabs(scaleY)};
}

void Tools::pauseAllChildren(engine::Node* node) {
    walkTree(node, true);
}
void Tools::resumeAllChildren(engine::Node* node) {
    walkTree(node, false);
}

// The distance is drawn first, then the angle in whole degrees. A spread of 50 with a minimum of
// 20 gives distances from 20 to 69 in whole steps. Distances are picked evenly, not by area, so
// points lie denser near the centre.
engine::Vec2 Tools::createARandomPointInCircle(const engine::Vec2& centre, float spread, float minDistance) {
    const float d = minDistance + static_cast<float>(drawBelow(spread));
    const float a = static_cast<float>(gameRand() % 360) * kPi / 180.0f;
    return {centre.x + d * std::cos(a), centre.y + d * std::sin(a)};
}

engine::Vec2 Tools::createARandomPointInRect(const engine::Rect& rect) {
    const int dx = drawBelow(rect.size.width);
    const int dy = drawBelow(rect.size.height);
    // An axis with no whole pixel to pick from gives the origin itself.
    const float x =
        rect.size.width >= 1.0f ? std::trunc(rect.origin.x + static_cast<float>(dx)) : rect.origin.x;
    const float y =
        rect.size.height >= 1.0f ? std::trunc(rect.origin.y + static_cast<float>(dy)) : rect.origin.y;
    return {x, y};
}

float Tools::getRandomDEGREEN1_2() {
    // A non-negative draw becomes a digit from 0 to 9. Digits 0 and 1 give one degree in radians,
    // 4 and 5 give two degrees, and the others give 0.
    const int r = static_cast<int>(static_cast<double>(gameRand()) / 2147483648.0 * 10.0);
    switch (r / 2) {
        case 0:
            return 0.017453292f;
        case 2:
            return 0.034906585f;
        default:
            return 0.0f;
    }
}

// Moves current towards target the shorter way round, by at most step degrees and without
// overshooting. From 350 to 10 with step 5, diff is -340, so the last branch adds min(5, 20) and
// returns 355. A gap of exactly 180 turns upwards. Only one full turn is added to a negative
// input, so angles should not lie below -360.
float Tools::getNextTendDegreesCurToWill_180(float current, float target, float step) {
    if (current < 0.0f) current += 360.0f;
    if (target < 0.0f) target += 360.0f;
    const float diff = target - current;
    float result = current;
    if (diff > 0.0f && diff <= 180.0f) {
        result = current + std::min(step, diff);
    } else if (diff > 180.0f) {
        result = current - std::min(step, 360.0f - diff);
    } else if (diff < 0.0f && diff > -180.0f) {
        result = current - std::min(step, -diff);
    } else if (diff <= -180.0f) {
        result = current + std::min(step, 360.0f + diff);
    }
    // Only the upper end is wrapped. A downward turn through 0 can return a negative angle, which
    // the first lines bring back into range when it is passed in again.
    if (result >= 360.0f) result -= 360.0f;
    return result;
}

std::vector<engine::Vec2> Tools::createOrderPointFromStartPos(const engine::Vec2& start, float angle,
                                                              int count, float spacing) {
    // Unit vectors at right angles to the angle, which is in radians. The points run along this
    // line from the l side to the r side, centred on start.
    const engine::Vec2 l{std::cos(angle + kPi / 2.0f), std::sin(angle + kPi / 2.0f)};
    const engine::Vec2 r{std::cos(angle - kPi / 2.0f), std::sin(angle - kPi / 2.0f)};
    const float s = spacing;
    switch (count) {
        case 3:
            return {start + l * s, start, start + r * s};
        // An even count leaves out start itself, so the two middle points are twice the spacing
        // apart.
        case 4:
            return {start + l * (2 * s), start + l * s, start + r * s, start + r * (2 * s)};
        case 5:
            return {start + l * (2 * s), start + l * s, start, start + r * s, start + r * (2 * s)};
        case 7:
            return {start + l * (3 * s), start + l * (2 * s), start + l * s,      start,
                    start + r * s,       start + r * (2 * s), start + r * (3 * s)};
        // Other counts, including 1, 2 and 6, give no points, so a caller must be ready for an
        // empty list.
        default:
            return {};
    }
}

bool Tools::createTwoBezierPoint_dropGoods(const engine::Vec2& start, const engine::Vec2& end,
                                           engine::Vec2* c1, engine::Vec2* c2) {
    // Both control points share one height, raised above start by three times the vertical gap.
    // From (0, 100) to (40, 60) the height is 220 and q is 10, so the points are (10, 220) and
    // (20, 220). When the end is higher than the start, they sit at two and three quarters of the
    // way across instead.
    const float height = start.y + 3.0f * std::fabs(start.y - end.y);
    const float q = std::fabs(start.x - end.x) / 4.0f;
    const bool falls = start.y >= end.y;
    const float near = falls ? q : 2.0f * q;
    const float far = falls ? 2.0f * q : 3.0f * q;
    float x1 = start.x;
    float x2 = start.x;
    if (end.x > start.x) {
        x1 = start.x + near;
        x2 = start.x + far;
    } else if (end.x < start.x) {
        x1 = start.x - near;
        x2 = start.x - far;
    }
    if (c1) *c1 = {x1, height};
    if (c2) *c2 = {x2, height};
    return true;
}

std::string Tools::getHeroAnimNameFromStateADir(int state, int direction) {
    const DirectionNames* d = findDirection(direction);
    if (!d) return {};
    // States 2 and 3 share the hero's names with 0 and 1; only the gun's name tells them apart, by
    // its "_fire" part.
    if (state == 0 || state == 2) return std::string("stand_") + d->hero;
    if (state == 1 || state == 3) return std::string("walk_") + d->hero;
    return {};
}

std::string Tools::getGunAnimName(int gun, int state, int direction) {
    const char* prefix = nullptr;
    if (isJiQiang(gun)) {
        prefix = "jq";
    } else if (isShouQiang(gun)) {
        prefix = "sq";
    } else if (isSanDanQiang(gun)) {
        prefix = "sdq";
    } else if (isJujiQiang(gun)) {
        prefix = "jjq";
    } else if (isJiaTeLing(gun)) {
        prefix = "jtl";
    } else if (isHuojian(gun)) {
        prefix = "rpg";
    }
    const DirectionNames* d = findDirection(direction);
    if (!prefix || !d) return {};
    // Gun 5 in state 2 with direction 8 gives "jq_fire_zs1". The result has to match the names in
    // the animation data, so prefixes and table entries must not change on their own.
    std::string name = prefix;
    if (state == 2 || state == 3) name += "_fire";
    name += "_";
    name += d->gun;
    return name;
}

// Guns 0 to 15 repeat four kinds by remainder, so 0, 4, 8 and 12 belong here. The lower bound
// matters because -4 % 4 is also 0.
bool Tools::isShouQiang(int gun) {
    return gun >= 0 && gun < 16 && gun % 4 == 0;
}
bool Tools::isJiQiang(int gun) {
    return gun >= 0 && gun < 16 && gun % 4 == 1;
}
bool Tools::isSanDanQiang(int gun) {
    return gun >= 0 && gun < 16 && gun % 4 == 2;
}
bool Tools::isJujiQiang(int gun) {
    return gun >= 0 && gun < 16 && gun % 4 == 3;
}
bool Tools::isJiaTeLing(int gun) {
    return gun == 16;
}
bool Tools::isHuojian(int gun) {
    return gun == 17;
}

// The result is in seconds, built from 365-day years and 30-day months. For present-day years it
// is above 60 billion, too large for a 32-bit integer.
double Tools::millisecondNow() {
    const engine::CalendarTime t = engine::Clock::localTime();
    return static_cast<double>(t.year) * 31536000.0 + t.month * 2592000.0 + t.day * 86400.0 +
           t.hour * 3600.0 + t.minute * 60.0 + t.second;
}

int64_t Tools::dayNow() {
    const engine::CalendarTime t = engine::Clock::localTime();
    engine::logf(engine::LogLevel::Debug, kTag, "year %d", t.year - 2000);
    // Year 2001, month 2, day 3 gives 365 + 60 + 3 = 428. The daily tasks store this number and
    // compare it, so another formula would make saved values look like a different day.
    return static_cast<int64_t>(t.year - 2000) * 365 + static_cast<int64_t>(t.month) * 30 + t.day;
}

std::string Tools::getFirstSplit_OfChar(std::string_view text) {
    const size_t p = text.find('_');
    return std::string(p == std::string_view::npos ? text : text.substr(0, p));
}

// Only the first underscore splits: "a_b_c" gives "b_c" here and "a" from the function above.
// Without an underscore both return the whole text.
std::string Tools::getSecondSplit_OfChar(std::string_view text) {
    const size_t p = text.find('_');
    return std::string(p == std::string_view::npos ? text : text.substr(p + 1));
}

std::vector<std::string> Tools::split(std::string_view text, std::string_view pattern) {
    if (pattern.empty()) return {std::string(text)};
    std::string all(text);
    // The added pattern closes the last piece, so the loop needs no special case for the tail.
    // Empty pieces are kept: "a,,b" gives "a", "" and "b".
    all += pattern;
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = all.find(pattern); at != std::string::npos; at = all.find(pattern, start)) {
        pieces.push_back(all.substr(start, at - start));
        start = at + pattern.size();
    }
    return pieces;
}

int Tools::str2num(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Stopping here keeps v far from int64 overflow. The limit is one above the largest int so
        // that 2147483648 with a minus sign still gives the exact minimum.
        if (v > static_cast<int64_t>(std::numeric_limits<int>::max()) + 1) break;  // saturates below
    }
    if (negative) v = -v;
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Parses the first non-empty piece left after splitting at prefix: "gun12" with "gun" gives "" and
// "12", hence 12. Text before the prefix would be that piece, so "xgun12" gives 0. When no piece
// has text the result is false and out is untouched.
bool Tools::getCharLastNum(std::string_view text, std::string_view prefix, int* out) {
    for (const std::string& piece : split(text, prefix)) {
        if (piece.empty()) continue;
        if (out) *out = str2num(piece);
        return true;
    }
    return false;
}

void Tools::my_Log(float value) {
    engine::logf(engine::LogLevel::Debug, kTag, "my_Log::%f", static_cast<double>(value));
}
