#pragma once
// The level map layer: the level's tile map, its decorations, entry points, hero point, drop
// points, gun gifts and wall rectangles; every map actor is its child. It answers the actors'
// wall and in-map queries and scrolls so that the hero stays in view.
//
// Map coordinates: pixels from the map's bottom-left corner, y up, an object's y its lower edge.
// The tile map reader gives the file's own top-left coordinates; reading turns them around once.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Array.h"
#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/core/Value.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
class TMXLayer;
class TMXObjectGroup;
class TMXTiledMap;
}  // namespace engine
class Hero;

// A point usable as an ordered-map key (tile coordinates of the cell indexes).
class ENPoint : public engine::Ref {
public:
    ENPoint() = default;
    ENPoint(float px, float py) : x(px), y(py) {}
    ENPoint(const ENPoint& o) : engine::Ref(), x(o.x), y(o.y) {}
    ENPoint& operator=(const ENPoint& o) {
        x = o.x;
        y = o.y;
        return *this;
    }
    bool operator<(const ENPoint& o) const { return x * 10000.0f + y < o.x * 10000.0f + o.y; }
    bool operator==(const ENPoint& o) const { return x == o.x && y == o.y; }

    float x = 0.0f;
    float y = 0.0f;
};

class IOBuiledLay : public engine::Node {
public:
    // Null (and a log line) when the map is missing or is not a valid level.
    static IOBuiledLay* create(const std::string& tmxFile);
    // "map/level%d%d.tmx" for the chapter and level indexes (from 0); every difficulty shares it.
    static std::string mapFileName(int chapter, int level);
    ~IOBuiledLay() override;

    // The map's content size in pixels, set by init.
    static float m_FMapWidth;
    static float m_FMapHeight;

    static constexpr unsigned kBatchCapacity = 29;
    static constexpr const char* kDecorationSheet = "map/mapPic1.plist";
    static constexpr const char* kDecorationTexture = "map/mapPic1.png";

    virtual engine::TMXTiledMap* getm_pTileMap() const { return m_pTileMap; }
    virtual void setm_pTileMap(engine::TMXTiledMap* map);
    virtual Hero* getm_pHero() const { return m_pHero; }
    virtual void setm_pHero(Hero* hero);
    virtual engine::TMXLayer* getm_pBackground() const { return m_pBackground; }
    virtual void setm_pBackground(engine::TMXLayer* layer);
    virtual engine::Array* getm_pDropPoints() const { return m_pDropPoints; }
    virtual void setm_pDropPoints(engine::Array* points);
    virtual const std::vector<engine::Vec2>& getm_pEntrys() const { return m_pEntrys; }
    virtual void setm_pEntrys(const std::vector<engine::Vec2>& entries) { m_pEntrys = entries; }
    virtual const engine::Vec2& getm_pViewPoint() const { return m_pViewPoint; }
    virtual void setm_pViewPoint(const engine::Vec2& p) { m_pViewPoint = p; }
    virtual const engine::Vec2& getm_pHeroPos() const { return m_pHeroPos; }
    virtual void setm_pHeroPos(const engine::Vec2& p) { m_pHeroPos = p; }
    virtual engine::SpriteBatchNode* getm_pMapObjBatchNode() const { return m_pMapObjBatchNode; }
    virtual void setm_pMapObjBatchNode(engine::SpriteBatchNode* batch);
    virtual engine::Sprite* getm_pNearestSp01Dir() const { return m_pNearestSp01Dir; }
    virtual void setm_pNearestSp01Dir(engine::Sprite* s);
    virtual engine::Sprite* getm_pNearestSp01Tou() const { return m_pNearestSp01Tou; }
    virtual void setm_pNearestSp01Tou(engine::Sprite* s);

    // Inside or on the border of any people / bullet wall; the flag is not used.
    bool isPointInCollides_People(const engine::Vec2& p, bool flag = false) const;
    bool isPointInCollides_Bullet(const engine::Vec2& p, bool flag = false) const;
    bool isRectInCollides_People(const engine::Rect& r) const;
    bool isRectInCollides_Bullet(const engine::Rect& r) const;
    // Strictly inside the map on all four sides.
    bool isPointInMap(const engine::Vec2& p) const;
    // The camera: centres p on the screen, clamped so the map's edges stay at the screen's edges.
    void setViewpointCenter(const engine::Vec2& p);
    engine::Vec2 getScreenPosFromMapPos(const engine::Vec2& p) const;
    // Tile column and row (rows from the top) of a map point.
    engine::Vec2 tileCoordForPosition(const engine::Vec2& p) const;
    // Map size in pixels (tiles times tile size).
    engine::Size getMapSize() const;
    // The wall objects registered for the tiles spanned by the two points (nothing registers any).
    engine::Array* getFromPointToPointCollides_People(const engine::Vec2& a, const engine::Vec2& b) const;
    engine::Array* getFromPointToPointCollides_Bullet(const engine::Vec2& a, const engine::Vec2& b) const;
    // A gun pickup (kind 45 + giftid) at p.
    void createGunGift(const engine::Vec2& p, int32_t giftId);

    const std::vector<engine::Rect>& getPeopleWalls() const { return m_vPeopleWalls; }
    const std::vector<engine::Rect>& getBulletWalls() const { return m_vBulletWalls; }
    const std::vector<engine::Vec2>& getGunGiftPoints() const { return m_vGiftPoints; }
    // The objects of the optional group "paota_point" in group order, "x" and "y" in map space.
    std::vector<engine::ValueMap> getTurretPoints() const;

    // The gun of a gift id (1-6), -1 for any other id.
    static int gunOfGiftId(int32_t giftId);

protected:
    IOBuiledLay() = default;
    using engine::Node::init;
    bool init(const std::string& tmxFile);

private:
    // An object with its "x" and "y" turned into map space (lower-left corner, y up).
    engine::ValueMap toMapSpace(const engine::ValueMap& object) const;
    bool checkRequiredGroups(const std::string& tmxFile) const;
    // Every object's position and size, and its place in map space, must be finite numbers.
    bool checkFiniteObjects(const std::string& tmxFile) const;
    void readDecorations();
    void readDropPoints();
    void readGunGifts();
    void readEntriesAndHero();
    void readWalls();
    engine::Array* collidesBetween(const std::map<ENPoint, engine::Array*>& index, const engine::Vec2& a,
                                   const engine::Vec2& b) const;

    engine::TMXTiledMap* m_pTileMap = nullptr;
    Hero* m_pHero = nullptr;
    engine::TMXLayer* m_pBackground = nullptr;
    std::vector<engine::Rect> m_vPeopleWalls;
    std::vector<engine::Rect> m_vBulletWalls;
    engine::Array* m_pDropPoints = nullptr;
    std::vector<engine::Vec2> m_pEntrys;
    engine::Vec2 m_pViewPoint;
    engine::Vec2 m_pHeroPos;
    engine::SpriteBatchNode* m_pMapObjBatchNode = nullptr;
    engine::Sprite* m_pNearestSp01Dir = nullptr;
    engine::Sprite* m_pNearestSp01Tou = nullptr;
    std::map<ENPoint, engine::Array*> m_mPeopleCells;
    std::map<ENPoint, engine::Array*> m_mBulletCells;
    std::vector<engine::Vec2> m_vGiftPoints;
    float m_fMapPixelHeight = 0.0f;
};
