/*
 * Loads level files through IOBuiledLay and checks what the loader makes of them: walls, bounds,
 * decoration depths, entries, drop points, gun gifts, and camera and tile arithmetic. Tests that
 * need a map call MapTest::load, which keeps a reference until TearDown, so the map outlives the
 * call that made it. Expected positions are in map space, where y grows upwards from the bottom
 * edge, while the level files measure y from the top. The last two tests feed the loader levels
 * that it must turn down and look for the reason in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/DropPointInfo.h"
#include "battle/IOBuiledLay.h"
#include "battle/MapDepth.h"
#include "actors/Prop.h"
#include "engine/data/FileUtils.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteBatchNode.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TMXTiledMap.h"

namespace {

class MapTest : public battletest::BattleTest {
protected:
    // The result of create() is retained for the length of the test and queued for release. A
    // refused file gives null, which is queued and returned as well, so callers check the pointer
    // before they use the map.
    IOBuiledLay* load(const std::string& file = "map/level11.tmx") {
        IOBuiledLay* map = IOBuiledLay::create(file);
        if (map) map->retain();
        held.push_back(map);
        return map;
    }
    void TearDown() override {
        // One release here answers the one retain in load(); a refused level has left a null entry
        // in the list. The maps go before the base class takes down its own state.
        for (IOBuiledLay* map : held) engine::safeRelease(map);
        BattleTest::TearDown();
    }

    // Kinds come back in child order, so a test can check both which gifts were laid and in what
    // sequence. Children that are no Prop, such as decorations, fail the cast and are passed over.
    static std::vector<int32_t> giftKinds(const IOBuiledLay* map) {
        std::vector<int32_t> kinds;
        for (engine::Node* child : map->getChildren()) {
            if (auto* prop = dynamic_cast<Prop*>(child)) kinds.push_back(prop->getm_nClass_Id());
        }
        return kinds;
    }

    std::vector<IOBuiledLay*> held;
};

// Both arguments count from zero while the file name counts from one: (2, 4) becomes 3 and 5,
// hence level35.
TEST_F(MapTest, FileNameUsesChapterAndLevelOnly) {
    EXPECT_EQ(IOBuiledLay::mapFileName(2, 4), "map/level35.tmx");
    EXPECT_EQ(IOBuiledLay::mapFileName(0, 0), "map/level11.tmx");
    EXPECT_EQ(IOBuiledLay::mapFileName(5, 7), "map/level68.tmx");
}

TEST_F(MapTest, WallsCountTheirBorderAndPeopleAndBulletWallsAreSeparate) {
    IOBuiledLay* map = load();
    ASSERT_NE(map, nullptr) << logText();
    struct Case {
        engine::Vec2 p;
        bool people;
        bool bullet;
    };
    // The shared wall covers x 200 to 264 and y 100 to 132, border included. Half a unit beyond
    // it, at x 264.5 or y 99.5, the way is free again.
    const Case cases[] = {
        {{200, 100}, true, true},  // lower-left corner of the shared wall (map space)
        {{264, 132}, true, true},  // upper-right corner
        {{232, 116}, true, true},     {{264.5f, 116}, false, false},
        {{232, 99.5f}, false, false}, {{1050, 510}, true, false},  // the low wall stops people only
        {{520, 440}, false, true},                                 // the fence stops bullets only
        {{520, 399}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map->isPointInCollides_People(c.p, false), c.people) << c.p.x << "," << c.p.y;
        EXPECT_EQ(map->isPointInCollides_Bullet(c.p, true), c.bullet) << c.p.x << "," << c.p.y;
    }
}

TEST_F(MapTest, TheMapBorderIsOutsideTheMap) {
    IOBuiledLay* map = load();
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(IOBuiledLay::m_FMapWidth, 1280.0f);
    EXPECT_FLOAT_EQ(IOBuiledLay::m_FMapHeight, 640.0f);
    // Unlike a wall, the map leaves its own border out: x must lie strictly between 0 and 1280,
    // and y strictly between 0 and 640. Each of these points breaks at least one of the limits.
    for (const engine::Vec2 p : {engine::Vec2{0, 10}, {10, 0}, {1280, 10}, {10, 640}, {-1, 5}, {1281, 700}}) {
        EXPECT_FALSE(map->isPointInMap(p)) << p.x << "," << p.y;
    }
    for (const engine::Vec2 p : {engine::Vec2{0.5f, 0.5f}, {1279.5f, 639.5f}, {640, 320}}) {
        EXPECT_TRUE(map->isPointInMap(p)) << p.x << "," << p.y;
    }
}

TEST_F(MapTest, DecorationsGoUnderOrAmongTheActorsByTheirBuh) {
    IOBuiledLay* map = load();
    ASSERT_NE(map, nullptr);
    engine::SpriteBatchNode* batch = map->getm_pMapObjBatchNode();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 29u);
    const auto under = batch->getChildren();
    ASSERT_EQ(under.size(), 2u);
    EXPECT_EQ(static_cast<engine::Sprite*>(under[0])->getFrameName(), "road01.png");
    // 1 - 2147483647 is -2147483646, one step above the tile map at -2147483647. The second
    // decoration follows one step higher, so the two keep their order within the batch.
    EXPECT_EQ(under[0]->getZOrder(), 1 - 2147483647);
    EXPECT_EQ(under[1]->getZOrder(), 2 - 2147483647);
    EXPECT_EQ(under[0]->getPosition(), (engine::Vec2{100, 100}));

    auto* tree = dynamic_cast<engine::Sprite*>(testsupport::findByFrame(map, "tree01.png"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getParent(), map);
    // Depth falls as y rises: at y 200 the tree gets 2147483447, and anything sorted by the same
    // rule with a smaller y is drawn over it.
    EXPECT_EQ(tree->getZOrder(), 2147483647 - 200);
    EXPECT_EQ(tree->getPosition(), (engine::Vec2{300, 200}));
    // With its anchor at the lower-left corner, the tree has its foot at the same y that its depth
    // is taken from.
    EXPECT_EQ(tree->getAnchorPoint(), (engine::Vec2{0, 0}));
    auto* car = testsupport::findByFrame(map, "car01.png");  // "buh" below 0 sorts among the actors too
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->getZOrder(), 2147483647 - 40);
    // The tile map lies under everything; a missing frame is skipped with a warning, and
    // decoration group 4 is not read because group 3 is missing.
    EXPECT_EQ(map->getm_pTileMap()->getZOrder(), -2147483647);
    EXPECT_TRUE(logContains("no_such_frame.png"));
    EXPECT_EQ(testsupport::findByFrame(map, "house01.png"), nullptr);
    EXPECT_NE(map->getm_pBackground(), nullptr);
    ASSERT_NE(map->getm_pNearestSp01Dir(), nullptr);
    EXPECT_EQ(map->getm_pNearestSp01Dir()->getZOrder(), 2147483647);
    EXPECT_EQ(map->getm_pNearestSp01Tou()->getZOrder(), 2147483646);
}

TEST_F(MapTest, WithoutTheDecorationImageDecorationsStillLieUnderEveryActor) {
    // The same level without its decoration image: no batch node can be made.
    const std::string root = writablePath("no-image");
    std::filesystem::create_directories(root + "/map");
    // mapPic1.plist is copied without its picture, which is what keeps the batch node from being
    // made. Without copy options, copy_file fails on a target that already exists, so the folder
    // has to be fresh.
    for (const char* file : {"level11.tmx", "mapPic1.plist", "tiles.png"})
        std::filesystem::copy_file(testsupport::fixturesDir() + "/levels/map/" + file, root + "/map/" + file);
    engine::FileUtils::getInstance()->setResourceRoot(root);
    // The frames are known (another sheet over a readable image brought them), the batch's image is not.
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("map/mapPic1.plist", "map/tiles.png"));
    IOBuiledLay* map = load();
    ASSERT_NE(map, nullptr) << logText();
    // Proves that the fallback is in use; with a batch node present, the checks below would say
    // nothing about it.
    ASSERT_EQ(map->getm_pMapObjBatchNode(), nullptr);
    engine::Node* road = testsupport::findByFrame(map, "road01.png");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->getParent(), map);
    // The road keeps the depth it has inside the batch. As a direct child of the map it is now
    // sorted together with the actors, so the value itself must put it below them.
    EXPECT_EQ(road->getZOrder(), 1 - 2147483647);
    EXPECT_LT(road->getZOrder(), 0);  // every actor lies at 0 or above
    EXPECT_GT(road->getZOrder(), map->getm_pTileMap()->getZOrder());
    auto* tree = testsupport::findByFrame(map, "tree01.png");  // "buh" 0 still sorts among the actors
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getZOrder(), 2147483647 - 200);
}

TEST_F(MapTest, EntriesHeroAndDropPointsInMapSpace) {
    IOBuiledLay* map = load();
    ASSERT_NE(map, nullptr);
    // entry3 is missing, so entry4 is not read.
    EXPECT_EQ(map->getm_pEntrys(), (std::vector<engine::Vec2>{{0, 340}, {1248, 340}}));
    EXPECT_EQ(map->getm_pHeroPos(), (engine::Vec2{640, 320}));
    engine::Array* drops = map->getm_pDropPoints();
    ASSERT_NE(drops, nullptr);
    ASSERT_EQ(drops->count(), 3u);  // drop_4 is missing
    struct Good {
        int32_t type, probability, num;
    };
    // Ordinary goods carry a probability and a count of 0. Coins are the exception: the amount is
    // in the count and the probability is 100.
    const Good goods[] = {{kDropAddHp, 30, 0}, {kDropCoins, 100, 50}, {kDropJiatelin, 20, 0}};
    for (size_t i = 0; i < 3; ++i) {
        auto* point = static_cast<DropPointInfo*>(drops->objectAtIndex(i));
        ASSERT_NE(point->getm_pDropGood(), nullptr);
        EXPECT_EQ(point->getm_pDropGood()->getm_eType(), goods[i].type) << i;
        EXPECT_EQ(point->getm_pDropGood()->getm_nProbability(), goods[i].probability) << i;
        EXPECT_EQ(point->getm_pDropGood()->getm_nNum(), goods[i].num) << i;
        // Indexes start at 0 while the object names start at drop_1.
        EXPECT_EQ(point->getIndex(), static_cast<int32_t>(i));
    }
    // The level file gives drop_1 a y of 476 and a height of 64, measured from the top. In a map
    // 640 high its lower edge is 640 - 476 - 64 = 100, the y expected here.
    const engine::Rect box = static_cast<DropPointInfo*>(drops->objectAtIndex(0))->getm_rBoundingBox();
    EXPECT_EQ(box.origin, (engine::Vec2{600, 100}));
    EXPECT_EQ(box.size, (engine::Size{96, 64}));
}

TEST_F(MapTest, GiftsAreLaidMarkedAndSavedWhileTheirGunsAreNotBought) {
    IOBuiledLay* map = load();
    ASSERT_NE(map, nullptr);
    // Gift ids 1, 3 and 2 (guns 2, 11, 5); the id 9 between them is skipped.
    EXPECT_EQ(giftKinds(map), (std::vector<int32_t>{46, 48, 47}));
    EXPECT_EQ(map->getGunGiftPoints().front(), (engine::Vec2{200, 432}));  // (x, y + height)
    // A gift's mark is kept at its id minus one, so ids 1, 2 and 3 set entries 0 to 2. The kinds
    // above are 45 plus the id.
    EXPECT_EQ(state->m_aWeaponPackStates[0], 1);
    EXPECT_EQ(state->m_aWeaponPackStates[1], 1);
    EXPECT_EQ(state->m_aWeaponPackStates[2], 1);
    EXPECT_EQ(state->m_aWeaponPackStates[3], 0);
    EXPECT_TRUE(saveMatchesState());
    for (engine::Node* child : map->getChildren()) {
        if (auto* prop = dynamic_cast<Prop*>(child)) {
            EXPECT_EQ(prop->getZOrder(), mapdepth::pickupForY(prop->getPositionY()));
        }
    }
}

TEST_F(MapTest, ABoughtGiftGunStopsEveryLaterGift) {
    // Has to be in place before load(), because the gifts are laid while the map is being made.
    state->m_vBoughtGuns.push_back(11);  // the gun of the second valid gift
    IOBuiledLay* map = load();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(giftKinds(map), (std::vector<int32_t>{46}));
    EXPECT_EQ(state->m_aWeaponPackStates[2], 0);
    EXPECT_EQ(state->m_aWeaponPackStates[1], 0);  // gift 4's gun is not bought, yet it is not laid
}

TEST_F(MapTest, TheCameraKeepsTheMapEdgesAtTheScreenEdges) {
    IOBuiledLay* map = load();
    ASSERT_NE(map, nullptr);
    StageScene::winSize = engine::Size{800, 480};
    struct Case {
        engine::Vec2 centre;
        engine::Vec2 layer;
    };
    // The centre is clamped to half a screen from the map edges, then subtracted from half a
    // screen. For x 1270 the limit is 1280 - 400 = 880, and 400 - 880 gives -480. For y 9000 it is
    // 640 - 240 = 400, and 240 - 400 gives -160.
    const Case cases[] = {
        {{640, 320}, {-240, -80}},   // the middle: the hero at the screen centre
        {{100, 100}, {0, 0}},        // bottom-left corner
        {{640, 100}, {-240, 0}},     // bottom edge
        {{1270, 320}, {-480, -80}},  // right edge
        {{640, 630}, {-240, -160}},  // top edge
        {{-500, 9000}, {0, -160}},
    };
    for (const Case& c : cases) {
        map->setViewpointCenter(c.centre);
        EXPECT_EQ(map->getPosition(), c.layer) << c.centre.x << "," << c.centre.y;
        EXPECT_EQ(map->getm_pViewPoint(), c.layer);
    }
    // The last case left the layer at (0, -160), so the view is centred again first. A map point
    // is then shifted by the layer position: 640 - 240 = 400 and 320 - 80 = 240.
    map->setViewpointCenter({640, 320});
    EXPECT_EQ(map->getScreenPosFromMapPos({640, 320}), (engine::Vec2{400, 240}));
}

TEST_F(MapTest, TileCoordinatesCountRowsFromTheTop) {
    IOBuiledLay* map = load();
    ASSERT_NE(map, nullptr);
    // Tiles are 32 units wide and high: 33 / 32 falls in column 1, and (640 - 639) / 32 in row 0.
    // The bottom edge itself gives 640 / 32 = 20, one past the last row, 19.
    EXPECT_EQ(map->tileCoordForPosition({33, 639}), (engine::Vec2{1, 0}));
    EXPECT_EQ(map->tileCoordForPosition({0, 0}), (engine::Vec2{0, 20}));
    EXPECT_EQ(map->tileCoordForPosition({100, 320}), (engine::Vec2{3, 10}));
    EXPECT_EQ(map->getFromPointToPointCollides_People({0, 0}, {1000, 600})->count(), 0u);
}

TEST_F(MapTest, MapsThatAreNotLevelsAreRefusedWithAReason) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"map/level12.tmx", "\"collide_bullet\""}, {"map/level13.tmx", "\"hero\""},
        {"map/level14.tmx", "map/level14.tmx"},    {"map/level17.tmx", "\"out1\""},
        {"map/level18.tmx", "\"entry\""},          {"map/level99.tmx", "map/level99.tmx"},
        {"map/level19.tmx", "The map must have at least one entry point"},
    };
    for (const Case& c : cases) {
        // Without this, a reason logged for an earlier file could satisfy the check for the
        // current one.
        clearLog();
        EXPECT_EQ(load(c.file), nullptr) << c.file;
        EXPECT_TRUE(logContains("IOBuiledLay", c.reason)) << c.file << "\n" << logText();
    }
}

// The fixture map with one object's numbers replaced, written beside its tile picture.
std::string damagedMap(const std::string& folder, const std::string& from, const std::string& to) {
    // The folder is joined to the file names as it stands, so it must end with a separator.
    const std::string fixture = testsupport::fixturesDir() + "/levels/map/";
    // Binary mode on reading and writing leaves line endings alone, so the copy differs from the
    // fixture only in the replaced text.
    std::ifstream in(fixture + "level11.tmx", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string tmx = text.str();
    const size_t at = tmx.find(from);
    // An ASSERT would return without a value, which a function that returns a string cannot do.
    // The test is marked as failed here, and the next line skips the replacement, since replace()
    // throws when given npos as a position.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) tmx.replace(at, from.size(), to);
    std::filesystem::copy_file(fixture + "tiles.png", folder + "tiles.png",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string path = folder + "damaged.tmx";
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the caller loads the file.
    std::ofstream(path, std::ios::binary) << tmx;
    return path;
}

TEST_F(MapTest, ObjectsWhosePositionsOrSizesAreNotFiniteNumbersAreRefused) {
    struct Case {
        const char* from;
        const char* to;
        const char* reason;
    };
    // Spelled-out values and overflow are both covered: 1e39 is beyond the largest float, about
    // 3.4e38. In the drop_1 case 3e38 still fits, but y plus height is 6e38 and does not.
    const Case cases[] = {
        {R"(name="entry1" x="0")", R"(name="entry1" x="nan")", "\"entry1\" of group \"entry\" has a x"},
        {R"(name="out1" x="640" y="320")", R"(name="out1" x="640" y="-inf")", "\"out1\" of group \"hero\" has a y"},
        {R"(name="fence" x="500" y="160" width="40")", R"(name="fence" x="500" y="160" width="infinity")",
         "\"fence\" of group \"collide_bullet\" has a width"},
        {R"(name="lowwall" x="1000" y="120" width="100" height="20")",
         R"(name="lowwall" x="1000" y="120" width="100" height="1e39")", "\"lowwall\" of group \"collide_people\" has a height"},
        // Each number fits, but the lower edge in map space does not.
        {R"(name="drop_1" x="600" y="476" width="96" height="64")",
         R"(name="drop_1" x="600" y="3e38" width="96" height="3e38")", "\"drop_1\" of group \"drop_point\" has a y in map space"},
        // A property stands for the attribute and is checked the same.
        {R"(<object id="6" name="build1" x="500" y="76" width="64" height="64">)",
         R"(<object id="6" name="build1" x="500" y="76" width="64" height="64"><properties><property name="x" value="NaN"/></properties>)",
         "\"build1\" of group \"buildlayer"},
    };
    for (const Case& c : cases) {
        clearLog();
        // Starts from the untouched fixture for each case, so the damage does not add up from one
        // case to the next.
        const std::string file = damagedMap(writableDir(), c.from, c.to);
        EXPECT_EQ(load(file), nullptr) << c.to;
        EXPECT_TRUE(logContains("IOBuiledLay", c.reason)) << c.to << "\n" << logText();
        EXPECT_TRUE(logContains("IOBuiledLay", "not a finite number")) << c.to << "\n" << logText();
    }
    // The same file with ordinary numbers still loads.
    EXPECT_NE(load(damagedMap(writableDir(), R"(name="entry1" x="0")", R"(name="entry1" x="0.5")")), nullptr)
        << logText();
}

}  // namespace
