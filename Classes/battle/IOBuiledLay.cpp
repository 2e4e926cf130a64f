/*
 * Builds the battle map layer from a tile map file and answers position questions about it: walls,
 * bounds, tiles and camera. Creation loads the map, refuses it if required objects are missing or
 * numbers are not finite, and then reads decorations, drop points, gun gifts, spawn points and
 * walls. The file measures y downwards from the top, so the readers convert objects to map space
 * first, which needs the map's pixel height to be set. Point and rectangle tests scan plain wall
 * lists, while point-to-point queries use a separate index by tile. Scrolling moves the whole
 * layer, so map positions themselves stay unchanged.
 */
#include "battle/IOBuiledLay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "battle/DropPointInfo.h"
#include "state/GameRecord.h"
#include "actors/Hero.h"
#include "battle/MapDepth.h"
#include "actors/Prop.h"
#include "battle/StageScene.h"
#include "state/UISetLayerb.h"
#include "engine/system/Log.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteBatchNode.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TMXTiledMap.h"
#include "battle/ppavger.h"

// Shared by all layers: the last map to pass init sets the size that isPointInMap tests against.
float IOBuiledLay::m_FMapWidth = 0.0f;
float IOBuiledLay::m_FMapHeight = 0.0f;

namespace {

// readEntriesAndHero and readWalls use these groups without a null test, so a group read that way
// must be listed here. Groups that may be absent, such as "drop_point", are tested where they are
// read.
constexpr const char* kRequiredGroups[] = {"entry", "hero", "collide_people", "collide_bullet"};

// Border counts as inside.
bool rectHolds(const engine::Rect& r, const engine::Vec2& p) {
    return p.x >= r.getMinX() && p.x <= r.getMaxX() && p.y >= r.getMinY() && p.y <= r.getMaxY();
}

// Touching edges count as a meeting: a rectangle ending at x = 10 meets one that starts at x = 10.
bool rectsMeet(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() <= b.getMaxX() && b.getMinX() <= a.getMaxX() && a.getMinY() <= b.getMaxY() &&
           b.getMinY() <= a.getMaxY();
}

// A number as the map reads it (a float), and as the text itself says: "nan", "inf" and numbers past
// the range of a double are not finite whatever a lenient reader would make of them.
bool isFiniteNumber(const engine::Value& value) {
    // Both readings are needed for text. "1e39" is finite as a double but past the range of a
    // float, while "1e999" is infinite even for strtod.
    if (!std::isfinite(value.asFloat())) return false;
    if (value.getType() != engine::Value::Type::String) return true;
    const std::string text = value.asString();
    return std::isfinite(std::strtod(text.c_str(), nullptr));
}

// Falls back to an empty sprite, so a missing frame costs the picture but still leaves a node to
// place and turn.
engine::Sprite* arrowSprite(const char* frame) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    return s ? s : engine::Sprite::create();
}

}  // namespace

// When init fails, the layer is deleted directly and its destructor gives back whatever init had
// already stored. On success the layer is autoreleased, so the caller must add or retain it to
// keep it.
IOBuiledLay* IOBuiledLay::create(const std::string& tmxFile) {
    IOBuiledLay* layer = new (std::nothrow) IOBuiledLay();
    if (layer && layer->init(tmxFile)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Chapter and level count from 0 while file names count from 1: chapter 0, level 2 gives
// map/level13.tmx.
std::string IOBuiledLay::mapFileName(int chapter, int level) {
    return "map/level" + std::to_string(chapter + 1) + std::to_string(level + 1) + ".tmx";
}

// Gives back the references taken through the setters below. They are separate from the ones the
// node tree holds on its children.
IOBuiledLay::~IOBuiledLay() {
    engine::safeRelease(m_pTileMap);
    engine::safeRelease(m_pBackground);
    engine::safeRelease(m_pHero);
    engine::safeRelease(m_pDropPoints);
    engine::safeRelease(m_pMapObjBatchNode);
    engine::safeRelease(m_pNearestSp01Dir);
    engine::safeRelease(m_pNearestSp01Tou);
    // An array in either cell index is released here once, so whoever puts one in must hand over a
    // reference with it.
    for (auto& [cell, walls] : m_mPeopleCells) engine::safeRelease(walls);
    for (auto& [cell, walls] : m_mBulletCells) engine::safeRelease(walls);
}

// This setter and those like it below keep a counted reference that the destructor gives back;
// assigning the member directly would upset that balance. Setting the object already held changes
// nothing.
void IOBuiledLay::setm_pTileMap(engine::TMXTiledMap* map) {
    if (map != m_pTileMap) engine::assignRetained(m_pTileMap, map);
}
void IOBuiledLay::setm_pHero(Hero* hero) {
    if (hero != m_pHero) engine::assignRetained(m_pHero, hero);
}
void IOBuiledLay::setm_pBackground(engine::TMXLayer* layer) {
    if (layer != m_pBackground) engine::assignRetained(m_pBackground, layer);
}
void IOBuiledLay::setm_pDropPoints(engine::Array* points) {
    if (points != m_pDropPoints) engine::assignRetained(m_pDropPoints, points);
}
void IOBuiledLay::setm_pMapObjBatchNode(engine::SpriteBatchNode* batch) {
    if (batch != m_pMapObjBatchNode) engine::assignRetained(m_pMapObjBatchNode, batch);
}
void IOBuiledLay::setm_pNearestSp01Dir(engine::Sprite* s) {
    if (s != m_pNearestSp01Dir) engine::assignRetained(m_pNearestSp01Dir, s);
}
void IOBuiledLay::setm_pNearestSp01Tou(engine::Sprite* s) {
    if (s != m_pNearestSp01Tou) engine::assignRetained(m_pNearestSp01Tou, s);
}

// Stops at the first thing missing and logs it. The loop must come first, because the two point
// tests after it use the "entry" and "hero" groups without a null test.
bool IOBuiledLay::checkRequiredGroups(const std::string& tmxFile) const {
    for (const char* group : kRequiredGroups) {
        if (!m_pTileMap->objectGroupNamed(group)) {
            engine::logError("IOBuiledLay", "map " + tmxFile + " lacks the object group \"" + group + "\"");
            return false;
        }
    }
    // Enemies spawn at the entries; a group without "entry1" has none.
    if (!m_pTileMap->objectGroupNamed("entry")->objectNamed("entry1")) {
        engine::logError("IOBuiledLay", "map " + tmxFile + ": The map must have at least one entry point");
        return false;
    }
    if (!m_pTileMap->objectGroupNamed("hero")->objectNamed("out1")) {
        engine::logError("IOBuiledLay", "map " + tmxFile + " has no hero point \"out1\"");
        return false;
    }
    return true;
}

// Goes through the objects of all groups, whether or not a reader uses them. Keys an object lacks
// are skipped. The y test in map space catches sums such as y and height both at -3e38: each fits
// a float, but the converted y does not.
bool IOBuiledLay::checkFiniteObjects(const std::string& tmxFile) const {
    // NaN would pass every wall test and infinity would pin the camera to an edge: neither is a level.
    for (const engine::TMXObjectGroup* group : m_pTileMap->getObjectGroups()) {
        for (const engine::ValueMap& object : group->getObjects()) {
            std::string bad;
            for (const char* key : {"x", "y", "width", "height"}) {
                const engine::Value* value = object.find(key);
                if (bad.empty() && value && !isFiniteNumber(*value)) bad = key;
            }
            // Finite numbers can still overflow on the way into map space.
            if (bad.empty() && !std::isfinite(toMapSpace(object).floatFor("y"))) bad = "y in map space";
            if (bad.empty()) continue;
            engine::logError("IOBuiledLay", "map " + tmxFile + ": object \"" + object.stringFor("name") +
                                                "\" of group \"" + group->getGroupName() + "\" has a " + bad +
                                                " that is not a finite number");
            return false;
        }
    }
    return true;
}

bool IOBuiledLay::init(const std::string& tmxFile) {
    if (!engine::Node::init()) return false;
    setm_pTileMap(engine::TMXTiledMap::create(tmxFile));
    if (!m_pTileMap) {
        engine::logError("IOBuiledLay", "cannot load the map " + tmxFile);
        return false;
    }
    // Refuse a map that is not a level before anything is built from it.
    if (!checkRequiredGroups(tmxFile)) return false;
    // Must be set before checkFiniteObjects and the readers, because toMapSpace subtracts from it.
    m_fMapPixelHeight = m_pTileMap->getMapSize().height * m_pTileMap->getTileSize().height;
    if (!checkFiniteObjects(tmxFile)) return false;

    // Loaded ahead of readDecorations, which looks its frames up in this cache and skips those it
    // does not find.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kDecorationSheet, kDecorationTexture);
    setm_pMapObjBatchNode(engine::SpriteBatchNode::create(kDecorationTexture, kBatchCapacity));
    if (m_pMapObjBatchNode) addChild(m_pMapObjBatchNode, 0);

    setm_pNearestSp01Dir(arrowSprite("jiantou04.png"));
    setm_pNearestSp01Tou(arrowSprite("jiantou01.png"));
    if (m_pNearestSp01Dir) {
        // Anchored at the middle of its right edge, so the arrow is placed by that point and turns
        // about it.
        m_pNearestSp01Dir->setAnchorPoint({1.0f, 0.5f});
        addChild(m_pNearestSp01Dir, 2147483647);
    }
    if (m_pNearestSp01Tou) addChild(m_pNearestSp01Tou, 2147483646);

    m_FMapWidth = m_pTileMap->getContentSize().width;
    m_FMapHeight = m_pTileMap->getContentSize().height;
    setm_pBackground(m_pTileMap->layerNamed("ground"));
    // One above the lowest 32-bit int, so the tiles are drawn beneath the decorations and actors
    // added to this layer.
    addChild(m_pTileMap, -2147483647);

    readDecorations();
    readDropPoints();
    readGunGifts();
    readEntriesAndHero();
    readWalls();
    return true;
}

// Turns the top edge measured down from the map's top into the bottom edge measured up from its
// bottom. On a map 960 high, y 100 with height 40 becomes 820, and the top edge is then 820 + 40 =
// 860. Convert a raw object once: a second pass would turn 820 back into 100. The other keys are
// copied unchanged.
engine::ValueMap IOBuiledLay::toMapSpace(const engine::ValueMap& object) const {
    engine::ValueMap out = object;
    const float top = object.floatFor("y");
    const float height = object.floatFor("height");
    const float y = m_fMapPixelHeight - top - height;
    // Whole pixels stay whole, so integer reads of "y" see the same number.
    if (std::floor(y) == y && std::fabs(y) < 1e9f) {
        // The limit of 1e9 keeps the value within a 32-bit int, where the cast is defined.
        out.set("y", engine::Value(static_cast<int>(y)));
    } else {
        out.set("y", engine::Value(y));
    }
    return out;
}

// Groups and objects are found by name, counting from 1, and the count stops at the first gap:
// with buildlayer1 and buildlayer3 but no buildlayer2, the third is not read. The same goes for
// build1, build2 and so on within a group.
void IOBuiledLay::readDecorations() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (int g = 1;; ++g) {
        const engine::TMXObjectGroup* group = m_pTileMap->objectGroupNamed("buildlayer" + std::to_string(g));
        if (!group) break;
        for (int n = 1;; ++n) {
            const engine::ValueMap* found = group->objectNamed("build" + std::to_string(n));
            if (!found) break;
            const engine::ValueMap object = toMapSpace(*found);
            const std::string frame = object.stringFor("filename");
            if (!frames->findSpriteFrame(frame)) {
                engine::logWarn("IOBuiledLay",
                                "decoration frame " + frame + " is not in the decoration sheet");
                // An unknown frame loses this one decoration; a break here would drop the rest of
                // the group as well.
                continue;
            }
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
            if (!sprite) continue;
            const int x = object.intFor("x");
            const int y = object.intFor("y");
            const int buh = object.intFor("buh");
            // The anchor is the lower left corner, because that is the corner toMapSpace gives.
            sprite->setAnchorPoint({0.0f, 0.0f});
            sprite->setPosition(static_cast<float>(x), static_cast<float>(y));
            // A buh of 1 or more puts the decoration under the actors. Lower values sort it by its
            // y through the same mapdepth::forY that places the lesson's enemies, so it can stand
            // in front of one actor and behind another.
            if (buh >= 1) {
                // Without the batch node the map layer takes it, still at its under-actor depth.
                engine::Node* parent = m_pMapObjBatchNode ? static_cast<engine::Node*>(m_pMapObjBatchNode) : this;
                parent->addChild(sprite, mapdepth::underActors(buh));
            } else {
                addChild(sprite, mapdepth::forY(y));
            }
        }
    }
}

// The group is optional, and without it m_pDropPoints is left unset. Points are numbered from 1
// without gaps, and each one is given its number along with its converted object.
void IOBuiledLay::readDropPoints() {
    const engine::TMXObjectGroup* group = m_pTileMap->objectGroupNamed("drop_point");
    if (!group) return;
    engine::Array* points = engine::Array::create();
    for (int n = 1;; ++n) {
        const engine::ValueMap* found = group->objectNamed("drop_" + std::to_string(n));
        if (!found) break;
        DropPointInfo* info = DropPointInfo::create();
        if (!info) break;
        info->init(toMapSpace(*found), n);
        points->addObject(info);
    }
    setm_pDropPoints(points);
}

// Gift 1 gives gun 2 and gift 3 gives gun 11; an id outside 1 to 6 gives -1, which readGunGifts
// skips. The upper limit must match the length of the table.
int IOBuiledLay::gunOfGiftId(int32_t giftId) {
    static constexpr int kGuns[] = {2, 5, 11, 9, 14, 13};
    return giftId >= 1 && giftId <= 6 ? kGuns[giftId - 1] : -1;
}

void IOBuiledLay::readGunGifts() {
    const engine::TMXObjectGroup* group = m_pTileMap->objectGroupNamed("gift_point");
    if (!group) return;
    UISetLayerb* state = UISetLayerb::shared();
    for (const engine::ValueMap& raw : group->getObjects()) {
        const engine::ValueMap object = toMapSpace(raw);
        const int32_t giftId = object.intFor("giftid");
        const int gun = gunOfGiftId(giftId);
        if (gun < 0) continue;
        // A bought gift gun ends the reading of the whole group.
        if (state->isGunHasBuy(gun)) break;
        // The gift stands at the object's upper left corner, as map space puts y at the lower
        // edge.
        createGunGift({object.floatFor("x"), object.floatFor("y") + object.floatFor("height")}, giftId);
        // gunOfGiftId has already limited the id to 1 to 6, so the index stays within 0 to 5.
        state->m_aWeaponPackStates[giftId - 1] = 1;
        GameRecord::SaveGameProgress();
    }
}

// The prop's kind is an offset from kPropFullScreenBomb, so the gift kinds must follow that
// constant in the order of the gift ids. The prop is drawn by this layer and also listed with the
// stage's props when that list exists. If it cannot be made, its point is not recorded either.
void IOBuiledLay::createGunGift(const engine::Vec2& p, int32_t giftId) {
    Prop* prop = Prop::create(kPropFullScreenBomb + giftId, p, engine::Vec2{}, 0);
    if (!prop) return;
    prop->setm_nValue(0);
    m_vGiftPoints.push_back(p);
    StageScene* stage = StageScene::stageScene;
    if (stage && stage->getm_pSp01PP() && stage->getm_pSp01PP()->getm_pProps()) {
        stage->getm_pSp01PP()->getm_pProps()->addObject(prop);
    }
    addChild(prop, mapdepth::pickupForY(p.y));
}

// checkRequiredGroups has made sure of "entry1" and "out1", so the groups and the hero point are
// used without tests and m_pEntrys ends up with at least one point. Further entries are read up to
// the first missing number.
void IOBuiledLay::readEntriesAndHero() {
    const engine::TMXObjectGroup* entries = m_pTileMap->objectGroupNamed("entry");
    m_pEntrys.clear();
    for (int n = 1;; ++n) {
        const engine::ValueMap* found = entries->objectNamed("entry" + std::to_string(n));
        if (!found) break;
        const engine::ValueMap object = toMapSpace(*found);
        m_pEntrys.push_back({object.floatFor("x"), object.floatFor("y") + object.floatFor("height")});
    }
    // The hero starts at the object's lower left corner, while the entries above use the upper
    // left one, hence no height added here.
    const engine::ValueMap hero = toMapSpace(*m_pTileMap->objectGroupNamed("hero")->objectNamed("out1"));
    m_pHeroPos = {hero.floatFor("x"), hero.floatFor("y")};
}

// Read from the tile map at each call instead of being stored by init. The caller gets its own
// converted copies, or an empty list when the map or the group is missing.
std::vector<engine::ValueMap> IOBuiledLay::getTurretPoints() const {
    std::vector<engine::ValueMap> points;
    const engine::TMXObjectGroup* group = m_pTileMap ? m_pTileMap->objectGroupNamed("paota_point") : nullptr;
    if (!group) return points;
    for (const engine::ValueMap& raw : group->getObjects()) points.push_back(toMapSpace(raw));
    return points;
}

// Appends to the lists without clearing them, so it must run once per layer; a second run would
// enter the walls twice.
void IOBuiledLay::readWalls() {
    auto read = [this](const char* name, std::vector<engine::Rect>* walls) {
        for (const engine::ValueMap& raw : m_pTileMap->objectGroupNamed(name)->getObjects()) {
            const engine::ValueMap o = toMapSpace(raw);
            walls->push_back({o.floatFor("x"), o.floatFor("y"), o.floatFor("width"), o.floatFor("height")});
        }
    };
    read("collide_people", &m_vPeopleWalls);
    read("collide_bullet", &m_vBulletWalls);
}

// People and bullets have separate walls, so an obstacle listed in "collide_people" alone stops
// walkers and lets shots through. The second parameter has no effect.
bool IOBuiledLay::isPointInCollides_People(const engine::Vec2& p, bool /*flag*/) const {
    return std::any_of(m_vPeopleWalls.begin(), m_vPeopleWalls.end(),
                       [&](const engine::Rect& r) { return rectHolds(r, p); });
}

bool IOBuiledLay::isPointInCollides_Bullet(const engine::Vec2& p, bool /*flag*/) const {
    return std::any_of(m_vBulletWalls.begin(), m_vBulletWalls.end(),
                       [&](const engine::Rect& r) { return rectHolds(r, p); });
}

// Tests a whole body instead of one point: a rectangle that merely touches a wall's edge already
// counts as blocked.
bool IOBuiledLay::isRectInCollides_People(const engine::Rect& r) const {
    return std::any_of(m_vPeopleWalls.begin(), m_vPeopleWalls.end(),
                       [&](const engine::Rect& w) { return rectsMeet(w, r); });
}

bool IOBuiledLay::isRectInCollides_Bullet(const engine::Rect& r) const {
    return std::any_of(m_vBulletWalls.begin(), m_vBulletWalls.end(),
                       [&](const engine::Rect& w) { return rectsMeet(w, r); });
}

// The border is outside here, unlike in the wall tests: x = 0 and x = m_FMapWidth both fail.
bool IOBuiledLay::isPointInMap(const engine::Vec2& p) const {
    return p.x > 0.0f && p.x < m_FMapWidth && p.y > 0.0f && p.y < m_FMapHeight;
}

// Tile counts times tile size, in pixels. Without a tile map the size is zero.
engine::Size IOBuiledLay::getMapSize() const {
    if (!m_pTileMap) return {};
    return {m_pTileMap->getMapSize().width * m_pTileMap->getTileSize().width,
            m_pTileMap->getMapSize().height * m_pTileMap->getTileSize().height};
}

// Keeps the camera within the map and moves the layer the opposite way. On an 800 x 480 screen
// with a 1600 x 960 map, the point (1500, 100) is held to (1200, 240) and the layer moves to
// (-800, 0).
void IOBuiledLay::setViewpointCenter(const engine::Vec2& p) {
    const float w = StageScene::winSize.width;
    const float h = StageScene::winSize.height;
    const engine::Size map = getMapSize();
    float x = std::max(p.x, w / 2.0f);
    float y = std::max(p.y, h / 2.0f);
    // The upper bound last, so a map smaller than the screen meets its right and top edges.
    x = std::min(x, map.width - w / 2.0f);
    y = std::min(y, map.height - h / 2.0f);
    m_pViewPoint = {w / 2.0f - x, h / 2.0f - y};
    setPosition(m_pViewPoint);
}

// Adds the layer's offset alone: at (-800, 0) the map point (1300, 200) is at (500, 200). This
// holds as long as the layer is neither scaled nor turned.
engine::Vec2 IOBuiledLay::getScreenPosFromMapPos(const engine::Vec2& p) const {
    return {p.x + getPositionX(), p.y + getPositionY()};
}

// Columns count from the left and rows from the top, as in the tile map, while p.y is measured
// from the bottom. With 32-pixel tiles and 30 rows, (100, 100) is column 3 and row 26, since 860 /
// 32 = 26.875. A tile size of zero gives (0, 0) instead of a division by zero.
engine::Vec2 IOBuiledLay::tileCoordForPosition(const engine::Vec2& p) const {
    if (!m_pTileMap) return {};
    const engine::Size tile = m_pTileMap->getTileSize();
    if (tile.width <= 0.0f || tile.height <= 0.0f) return {};
    const float col = std::trunc(p.x / tile.width);
    const float row = std::trunc((m_pTileMap->getMapSize().height * tile.height - p.y) / tile.height);
    return {col, row};
}

// Collects walls from the whole block of tiles spanned by both points, not just from the tiles the
// line crosses. From tile (2, 5) to (4, 6) it looks at 3 x 2 = 6 cells. The result is a list of
// candidates, so a caller who needs the exact line must still test it against them. An empty index
// gives an empty list, not null.
engine::Array* IOBuiledLay::collidesBetween(const std::map<ENPoint, engine::Array*>& index,
                                            const engine::Vec2& a, const engine::Vec2& b) const {
    engine::Array* out = engine::Array::create();
    if (index.empty()) return out;
    const engine::Vec2 ta = tileCoordForPosition(a);
    const engine::Vec2 tb = tileCoordForPosition(b);
    // Coordinates are floats but whole, as tileCoordForPosition truncates them, so steps of 1 land
    // exactly on the keys of the index.
    for (float col = std::min(ta.x, tb.x); col <= std::max(ta.x, tb.x); col += 1.0f) {
        for (float row = std::min(ta.y, tb.y); row <= std::max(ta.y, tb.y); row += 1.0f) {
            auto it = index.find(ENPoint(col, row));
            if (it == index.end() || !it->second) continue;
            for (engine::Ref* wall : *it->second) {
                // A wall that covers several cells is listed under more than one of them; this
                // test keeps it from being returned twice.
                if (!out->containsObject(wall)) out->addObject(wall);
            }
        }
    }
    return out;
}

engine::Array* IOBuiledLay::getFromPointToPointCollides_People(const engine::Vec2& a,
                                                               const engine::Vec2& b) const {
    return collidesBetween(m_mPeopleCells, a, b);
}

engine::Array* IOBuiledLay::getFromPointToPointCollides_Bullet(const engine::Vec2& a,
                                                               const engine::Vec2& b) const {
    return collidesBetween(m_mBulletCells, a, b);
}
