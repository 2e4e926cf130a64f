// The weapon manager and its bullets on a small arena: the fire gate, each family's shot, the
// barrels and the shotgun fan, ammunition, depths, hits, piercing, the rocket and the walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "actors/Bullet.h"
#include "engine/core/Array.h"
#include "engine/draw/Sprite.h"
#include "engine/system/AudioEngine.h"
#include "engine/system/Clock.h"
#include "engine/system/Random.h"
#include "state/EnemyInfoEntry.h"
#include "state/GunSlotAttributes.h"

namespace {

using battletest::MapPlan;

// Multiplies degrees into radians. The aims and headings passed to the hero and to shoot() are in
// radians, while getRotation() is compared in degrees, as in the rocket test's 11.0f.
constexpr float kRad = 3.14159265358979f / 180.0f;

// An enemy that logs the bullet kind of each hit and then reacts as usual. Tests read hits to
// learn who was struck, by what and how often, so a double hit shows up as a second entry.
class SpyEnemy : public Sp01 {
public:
    // Follows the engine's two-step creation. After autorelease the pool owns the only reference,
    // so something must retain the enemy before the pool drains; addEnemy puts it on the map and
    // in the director's list for that.
    static SpyEnemy* create(int32_t kind) {
        auto* e = new SpyEnemy();
        e->init(kind, 0.0f);
        e->autorelease();
        return e;
    }
    void changeToHurt(int32_t source) override {
        // Recorded before the base class reacts, so the hit is logged whatever state change
        // follows.
        hits.push_back(source);
        Sp01::changeToHurt(source);
    }
    std::vector<int32_t> hits;
};

// A turret that logs hits without passing them to Turret, so being struck never changes its state
// during a test.
class SpyTurret : public Turret {
public:
    static SpyTurret* create() {
        auto* t = new SpyTurret();
        t->init("paota_1");
        t->autorelease();
        return t;
    }
    void changeToHurt(int32_t source) override {
        // A turret that cannot be hurt right now logs nothing. An empty list therefore means
        // either that no bullet called this method or that the turret refused the hurt.
        if (!bCanNotHurtPT()) hits.push_back(source);
    }
    std::vector<int32_t> hits;
};

// A spy bullet: counts its updates and can flag itself while being updated.
class CountingBullet : public Bullet {
public:
    static CountingBullet* create() {
        auto* b = new CountingBullet();
        // Only the plain init runs here. The walk test calls the full Bullet::init afterwards to
        // give the bullet its kind, position and speed.
        b->init();
        b->autorelease();
        return b;
    }
    void update(float dt) override {
        // Counted before the base update runs, so a bullet that is dropped in this very pass still
        // shows that it was reached.
        ++updates;
        Bullet::update(dt);
    }
    int updates = 0;
};

// Builds a stage with one bullet wall and offers two ways to fire: press() with heldFrame() goes
// through the manager's own update and its fire gate, while shoot() places a bullet directly. Each
// test must call buildArena() first, because weapons stays null until then.
class WeaponTest : public battletest::DirectorTest {
protected:
    // Must agree with the x of the wall object that buildArena writes into the map text.
    static constexpr float kWallX = 1000.0f;

    void SetUp() override {
        DirectorTest::SetUp();
        state->m_nControlMode = 1;  // the hero's aim stays where a test puts it
    }
    void TearDown() override {
        // The flag is static, so a test that ends with the stick held would otherwise leave the
        // next one firing from its first frame.
        HudLayer::m_bIsShooting = false;
        // Gives back the references taken by keep(), one release for each retain, before the base
        // fixture tears the stage down.
        for (engine::Ref* r : kept) r->release();
        DirectorTest::TearDown();
    }

    // A 1280 x 640 arena with a bullet wall from x 1000 to 1040, waves that never fire.
    void buildArena() {
        std::string tmx = battletest::tmxText(MapPlan{});
        const std::string empty = " <objectgroup name=\"collide_bullet\">\n </objectgroup>\n";
        const size_t at = tmx.find(empty);
        // Without the empty wall group the position would be npos and the replace below would
        // throw, so a change in the generated map text fails here with a clear message.
        ASSERT_NE(at, std::string::npos);
        tmx.replace(at, empty.size(),
                    " <objectgroup name=\"collide_bullet\">\n  <object name=\"w\" x=\"1000\" y=\"0\" width=\"40\" "
                    "height=\"640\"/>\n </objectgroup>\n");
        writeFile("map.tmx", tmx);
        // The battle loads its waves from a file, so the plan is written out as a plist and its
        // path is handed to build below.
        writeFile("waves.plist", engine::plist::write(battletest::waveFileData(
                                     4, {{{1000.0f, {{1, 0.0f, {"chef_1", "chef_2", "chef_3"}}}}}})));
        state->setStopSp01Move(true);
        StageTest::build(writablePath("map.tmx"), writablePath("waves.plist"));
        state->setStopSp01Move(false);
        stage->setm_nGameState(kGameStateRunning);
        // Taken from the finished stage. Tests that swap in their own manager must change both
        // this pointer and the stage's, since the helpers below use this one.
        weapons = stage->getm_pWeaponManager();
        // Radians 0 points along +x, toward the wall.
        hero->setm_fRadians(0.0f);
        // Drops any sound recorded during the build, so played() counts only what the test itself
        // causes.
        engine::AudioEngine::getInstance()->clearRecords();
    }

    // Holds an extra reference until TearDown, so a spy's log can still be read after the battle
    // has let go of the actor.
    template <class T>
    T* keep(T* actor) {
        actor->retain();
        kept.push_back(actor);
        return actor;
    }
    // Puts an enemy in both places it needs to be: on the map as a node, and in the director's
    // list. Pass held = false when the test is about who keeps the enemy alive.
    SpyEnemy* addEnemy(const engine::Vec2& p, int32_t kind = kSp01Chef, bool held = true) {
        SpyEnemy* e = SpyEnemy::create(kind);
        if (held) keep(e);
        // Armed with health to spare: no hit here kills it.
        EnemyInfoEntry armed;
        armed.hp = 100000;
        e->setEnemyInfo(armed);
        e->setPosition(p);
        e->setm_eCurActionState(kSp01StateWalk);
        // The hit area is set by hand as a 40 x 40 square around p. An enemy at x 400 covers 380
        // to 420, and the start positions of the bullets are chosen from these numbers.
        e->setm_rGreenRect(engine::Rect{p.x - 20.0f, p.y - 20.0f, 40.0f, 40.0f});
        map->addChild(e, mapdepth::forY(p.y));
        director->getm_pSp01s()->addObject(e);
        return e;
    }
    // Turrets live in a dictionary keyed by name, apart from the enemy list. The state decides
    // whether the turret can be hurt; the standing default can.
    SpyTurret* addTurret(const std::string& name, const engine::Vec2& p, int32_t turretState = kTurretStanding) {
        SpyTurret* t = keep(SpyTurret::create());
        t->setPosition(p);
        t->setTurretState(turretState);
        t->setm_rGreenRect(engine::Rect{p.x - 20.0f, p.y - 20.0f, 40.0f, 40.0f});
        map->addChild(t, 0);
        director->getm_pPTSp01s()->setObject(t, name);
        return t;
    }
    // Adds a bullet without the fire gate, ammunition, sound or flash. Speed is in pixels per
    // frame: 10 moves it from x 370 to 380 in one tick. The returned pointer carries no reference
    // of its own, so a test that looks at a bullet after it has left the map must retain it first.
    Bullet* shoot(int32_t kind, const engine::Vec2& from, float radians, float speed, float hurt = 0.0f) {
        Bullet* b = Bullet::create();
        // Some kinds draw random numbers inside init, such as a pellet's life, so a scripted draw
        // has to be set before shoot() is called.
        b->init(kind, from, radians, 0, speed, hurt);
        map->addChild(b, 0);
        weapons->addBullet(b);
        return b;
    }
    // Bullets are listed in the order they were added, so the newest is at bulletCount() - 1.
    Bullet* bullet(size_t i) const { return static_cast<Bullet*>(weapons->getm_pBullets()->objectAtIndex(i)); }
    size_t bulletCount() const { return weapons->getm_pBullets()->count(); }

    // Slot `slot` holds `gun` with a full magazine and is current.
    void arm(int32_t slot, int32_t gun, float capacity = 100.0f, float speed = 10.0f) {
        state->m_mEquipGuns[slot] = gun;
        GunSlotAttributes& a = state->getGunSlotAttributes(slot);
        a[GunSlotAttributes::kCapacity] = capacity;
        a[GunSlotAttributes::kBulletsLeft] = capacity;
        a[GunSlotAttributes::kShootSpeed] = speed;
        // Sets the slot directly instead of going through hud->changeGun, so the fire interval
        // stays as it was. Tests that depend on the interval set it or call
        // changeCurGunShootAttribute themselves.
        weapons->setm_nCurGun(slot);
    }
    float left(int32_t slot) { return state->getGunSlotAttributes(slot)[GunSlotAttributes::kBulletsLeft]; }

    // Counts plays of one path since the last clearRecords().
    static int played(const std::string& path) {
        const std::vector<std::string> paths = engine::AudioEngine::getInstance()->playedEffectPaths();
        return static_cast<int>(std::count(paths.begin(), paths.end(), path));
    }
    // Presses the fire stick afresh (as the HUD does) and holds it.
    void press() {
        // A shot count of 0 is what marks the press as fresh, and only a fresh press may use the
        // clock to open the gate. Setting the shooting flag alone would not be enough.
        weapons->setm_nCurHasShootNum(0);
        HudLayer::m_bIsShooting = true;
    }
    void release() { HudLayer::m_bIsShooting = false; }
    // One frame with the gun held; whether a shot left.
    bool heldFrame(const std::string& sound = "raw/shouqiang.mp3") {
        // The record keeps growing, so a shot is seen as a rise in the count over this one frame.
        // The default sound belongs to gun 0; for another gun pass its own path.
        const int before = played(sound);
        tick(1);
        return played(sound) > before;
    }

    WeaponManager* weapons = nullptr;
    std::vector<engine::Ref*> kept;
};

// ---- the fire gate -----------------------------------------------------------------------------

TEST_F(WeaponTest, AFreshPressAfterAPauseFiresAtOnceAndTappingIsNoFaster) {
    buildArena();
    arm(0, 0);
    // 0.51 s lies between 30 frames (0.500 s) and 31 frames (0.517 s), which keeps the frame count
    // at the end of the test clear of rounding.
    weapons->setm_fTimeBulletInterval(0.51f);
    press();
    EXPECT_TRUE(heldFrame());  // the first press of the battle
    // These ten frames add only about 0.17 s to the sum, well short of 0.51 s, so holding on gives
    // no shot.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(heldFrame()) << i;
    release();
    // 11 frames summed (0.18 s) are below the interval, but the clock says 0.6 s passed.
    engine::Clock::advance(0.6);
    press();
    EXPECT_TRUE(heldFrame());
    // A tap 0.1 s later: neither the summed frames nor the clock have reached the interval.
    release();
    engine::Clock::advance(0.1);
    press();
    EXPECT_FALSE(heldFrame());
    release();
    engine::Clock::advance(0.1);
    press();
    EXPECT_FALSE(heldFrame());
    // The clock opens only a fresh press's first shot: held on, the summed frames decide.
    press();
    EXPECT_FALSE(heldFrame());
    // Marks the press as having already fired. The 0.6 s that the clock gains next would open the
    // gate for a fresh press, but must not do so here.
    weapons->setm_nCurHasShootNum(1);
    engine::Clock::advance(0.6);
    EXPECT_FALSE(heldFrame());
    // Held on: the summed frame time opens the gate once it passes the interval.
    int frames = 1;
    while (!heldFrame() && frames < 100) ++frames;
    // The count starts at 1 and rises after each frame without a shot, so 27 means that the 27th
    // call fired. A result of 100 would mean that the gate never opened.
    EXPECT_EQ(frames, 27);  // with the four frames before, 31 frames (0.517 s) pass 0.51 s
}

TEST_F(WeaponTest, TheIntervalIsTheGunsLessTheFireRateUpgrade) {
    buildArena();
    // Before the HUD's first gun change a new manager keeps 0.05 s.
    WeaponManager fresh;
    EXPECT_FLOAT_EQ(fresh.getm_fTimeBulletInterval(), 0.05f);
    EXPECT_EQ(fresh.getm_nGetIndex(), -1);
    EXPECT_EQ(fresh.getm_pBulletPool()->count(), 0u);

    // Grades count from 1 while the list counts from 0: grade 2 reads "50_%", which takes half of
    // the gun's 0.3 s and leaves 0.15 s.
    state->m_dSkillTable.set(
        "skill_7", engine::Value(engine::ValueMap{{"curvalue", engine::Value(engine::ValueVector{
                                                                   engine::Value(std::string("0_%")),
                                                                   engine::Value(std::string("50_%")),
                                                                   engine::Value(std::string("100_%"))})}}));
    state->getGunSlotAttributes(1)[GunSlotAttributes::kBulletInterval] = 0.3f;
    arm(1, 0);
    struct Case {
        int grade;
        float interval;
    };
    for (const Case c : {Case{1, 0.3f}, Case{2, 0.15f}, Case{3, 0.0f}}) {
        state->m_aSkillGrades[7] = c.grade;
        // The interval is worked out only when this is called, so changing the grade alone would
        // leave the old value in place.
        weapons->changeCurGunShootAttribute();
        EXPECT_FLOAT_EQ(weapons->getm_fTimeBulletInterval(), c.interval) << c.grade;
    }
    // At 0 a shot leaves in every held frame.
    press();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(heldFrame()) << i;
}

// ---- one shot per family -----------------------------------------------------------------------

TEST_F(WeaponTest, EachFamilyPlaysItsSoundShowsItsFlashAndMakesItsKind) {
    buildArena();
    struct Case {
        int gun;
        const char* sound;
        const char* flash;
        int32_t kind;
        size_t bullets;
    };
    const Case cases[] = {
        {0, "raw/shouqiang.mp3", "kaihuo1.png", kBulletPistol, 1},
        {5, "raw/m16.mp3", "kaihuo1.png", kBulletAuto, 1},
        {6, "raw/shotgun.mp3", "kaihuo1.png", kBulletPellet, 7},
        {3, "raw/baretter.mp3", "kaihuo2.png", kBulletSniper, 1},
        {16, "raw/m16.mp3", "kaihuo1.png", kBulletAuto, 1},
        {17, "raw/daodan.mp3", "kaihuo2.png", kBulletRocket, 1},
    };
    for (const Case& c : cases) {
        // Clears the bullets of the previous case so that the count below belongs to this gun
        // alone.
        weapons->rebirth();
        engine::AudioEngine::getInstance()->clearRecords();
        arm(1, c.gun);
        weapons->createABullet(c.gun, hero, map);
        EXPECT_EQ(engine::AudioEngine::getInstance()->playedEffectPaths(), std::vector<std::string>{c.sound}) << c.gun;
        ASSERT_EQ(bulletCount(), c.bullets) << c.gun;
        for (size_t i = 0; i < c.bullets; ++i) EXPECT_EQ(bullet(i)->getm_nClass_Id(), c.kind) << c.gun;
        EXPECT_FLOAT_EQ(left(1), 99.0f) << c.gun;  // one round, whatever the projectiles
        // A flash is told from a bullet by its parent: sprites that hang under a Bullet are left
        // out, so a bullet's own picture cannot be counted as a flash.
        auto flashes = testsupport::findAll(map, [](engine::Node* n) {
            auto* s = dynamic_cast<engine::Sprite*>(n);
            return s && s->getParent() && dynamic_cast<Bullet*>(s->getParent()) == nullptr &&
                   (s->displayedFrameName() == "kaihuo1.png" || s->displayedFrameName() == "kaihuo2.png");
        });
        ASSERT_EQ(flashes.size(), 1u) << c.gun;
        EXPECT_EQ(static_cast<engine::Sprite*>(flashes[0])->displayedFrameName(), c.flash) << c.gun;
        // No frame runs in this loop, so the flash would not end by itself and the next case would
        // find two.
        flashes[0]->removeFromParent();
    }
    // A slot without a gun: nothing at all.
    weapons->rebirth();
    engine::AudioEngine::getInstance()->clearRecords();
    arm(1, UISetLayerb::kNoGun);
    // Ammunition must stay at 100 as well: an empty slot returns before any round is taken.
    weapons->createABullet(UISetLayerb::kNoGun, hero, map);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->playedEffectPaths().empty());
    EXPECT_EQ(bulletCount(), 0u);
    EXPECT_EQ(testsupport::findByFrame(map, "kaihuo1.png"), nullptr);
    EXPECT_FLOAT_EQ(left(1), 100.0f);
}

// ---- barrels and the fan -----------------------------------------------------------------------

TEST_F(WeaponTest, BarrelsStepThroughTheirRowsAndBothGunsShareTheCursor) {
    buildArena();
    hero->updateGunBoundingBox();
    const engine::Rect box = hero->getm_rGunRedRect();
    // The muzzle is the upper left corner of the gun rectangle, so the rectangle has to be
    // refreshed before it is read.
    const engine::Vec2 muzzle{box.origin.x, box.origin.y + box.size.height};
    const float aim = 0.3f;
    hero->setm_fRadians(aim);
    // The row position of the bullet just made, from its offset across the aim.
    auto rowOf = [&](float spacing, int barrels) {
        const Bullet* b = bullet(bulletCount() - 1);
        const engine::Vec2 d = b->getPosition() - muzzle;
        // Projects the offset onto the direction 90 degrees left of the aim and flips the sign, so
        // right is positive. Any distance along the aim drops out. With spacing 5 and three
        // barrels, a bullet 5 px to the left gives -1 + 1 = row 0, and one 5 px to the right gives
        // row 2.
        const float across = -(d.x * std::cos(aim + 90 * kRad) + d.y * std::sin(aim + 90 * kRad));
        return static_cast<int>(std::lround(across / spacing)) + (barrels - 1) / 2;
    };
    arm(1, 5);
    std::vector<int> rows;
    for (int i = 0; i < 6; ++i) {
        weapons->createABullet(5, hero, map);
        rows.push_back(rowOf(5.0f, 3));
    }
    // Six shots use each of the three rows twice, starting from the middle row 1.
    EXPECT_EQ(rows, (std::vector<int>{1, 0, 0, 1, 2, 2}));

    WeaponManager fresh;  // a new cursor
    // Remembers the stage's own manager. The replacement lives on the stack, so the stage must
    // have its own back before this test returns.
    WeaponManager* kept = weapons;
    stage->setm_pWeaponManager(&fresh);
    // arm() and bullet() go through this pointer, so it has to follow the swap.
    weapons = &fresh;
    arm(4, 16);
    rows.clear();
    for (int i = 0; i < 10; ++i) {
        weapons->createABullet(16, hero, map);
        rows.push_back(rowOf(8.0f, 5));
    }
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 0, 0, 3, 2, 1, 4, 4}));
    // Takes the bullets off the map while this manager is still the active one; the arena is used
    // again below.
    weapons->rebirth();
    stage->setm_pWeaponManager(kept);
    weapons = kept;

    // Three machine-gun shots, then the gatling goes on from there.
    WeaponManager shared;
    stage->setm_pWeaponManager(&shared);
    weapons = &shared;
    arm(1, 5);
    for (int i = 0; i < 3; ++i) weapons->createABullet(5, hero, map);
    arm(4, 16);
    rows.clear();
    for (int i = 0; i < 3; ++i) {
        weapons->createABullet(16, hero, map);
        rows.push_back(rowOf(8.0f, 5));
    }
    // These are entries six to eight of the ten gatling shots above, not four to six. Three
    // machine-gun shots finish a row of three, so the gatling begins its second row of five, 3 2 1
    // 4 4, instead of its fourth step.
    EXPECT_EQ(rows, (std::vector<int>{3, 2, 1}));
    weapons->rebirth();
    stage->setm_pWeaponManager(kept);
    weapons = kept;
}

TEST_F(WeaponTest, ASideBarrelTurnsByItsDrawAndTheMiddleOneDrawsNothing) {
    buildArena();
    const float aim = 0.25f;
    hero->setm_fRadians(aim);
    arm(1, 5);
    // Machine gun: positions 1 (middle), then 0. The flash's two draws come first in each shot.
    engine::Random::script({0, 0, 0, 0, 966367642});
    weapons->createABullet(5, hero, map);
    // The middle barrel fires exactly along the aim, with no spread at all.
    EXPECT_FLOAT_EQ(bullet(0)->getm_fRotate(), aim);
    weapons->createABullet(5, hero, map);
    // A draw of 0.45 gives 2 degrees; position 0 lies one step left of the middle.
    EXPECT_FLOAT_EQ(bullet(1)->getm_fRotate(), aim + 1.0f * 0.034906585f);
    // The five scripted numbers are two flash draws for each shot plus one turn for the side
    // barrel. A draw for the middle barrel would have shifted the rest and left the side barrel
    // with another number.
    EXPECT_EQ(engine::Random::scriptedLeft(), 0u);  // no draw for the middle barrel
    EXPECT_FLOAT_EQ(bullet(1)->getm_fSpeed(), 10.0f);
}

TEST_F(WeaponTest, TheShotgunFansSevenPelletsFromTheRowWithASignedJitter) {
    buildArena();
    const float aim = 0.5f;
    hero->setm_fRadians(aim);
    // A magazine of three rounds is enough for the three blasts this test fires.
    arm(1, 6, 3.0f);
    hero->updateGunBoundingBox();
    const engine::Rect box = hero->getm_rGunRedRect();
    const engine::Vec2 muzzle{box.origin.x, box.origin.y + box.size.height};
    // Flash draws, then per pellet: jitter, sign, and the pellet's life.
    std::vector<int> draws = {0, 0};
    const int jitterDraw = 1073741824;  // half: 1 degree
    for (int i = 0; i < 7; ++i) {
        draws.push_back(jitterDraw);
        draws.push_back(i % 2);  // odd: added, even: subtracted
        // Only the life is drawn from this value, and no frame runs in this test, so the pellets
        // are all still there to be counted.
        draws.push_back(i == 0 ? 0 : 98);
    }
    engine::Random::script(draws);
    weapons->createABullet(6, hero, map);
    ASSERT_EQ(bulletCount(), 7u);
    // The fan is 5 degrees a step around the aim. With the 1 degree jitter pellet 0 leaves at -15
    // - 1 = -16 degrees and pellet 1 at -10 + 1 = -9.
    const double offsets[] = {-15, -10, -5, 0, 5, 10, 15};
    // A unit vector 90 degrees left of the aim. Positive distances along it lie on the side toward
    // which the angles also grow, so the outer pellets start outside and spread further outward.
    const engine::Vec2 side{std::cos(aim + 90 * kRad), std::sin(aim + 90 * kRad)};
    for (int i = 0; i < 7; ++i) {
        const double jitter = 0.5 * 0.034906586 * (i % 2 ? 1 : -1);
        EXPECT_NEAR(bullet(i)->getm_fRotate(), aim + offsets[i] * 3.14159265358979 / 180.0 + jitter, 1e-5) << i;
        // Pellet i starts at row point 6 - i: 6 px left of the muzzle for i = 6, 6 px right for 0.
        const engine::Vec2 d = bullet(i)->getm_pInitPos() - muzzle;
        EXPECT_NEAR(d.x * side.x + d.y * side.y, 2.0f * (i - 3), 1e-3) << i;
    }
    // Three rounds in the magazine give three blasts of seven.
    weapons->createABullet(6, hero, map);
    weapons->createABullet(6, hero, map);
    EXPECT_EQ(bulletCount(), 21u);
    EXPECT_FLOAT_EQ(left(1), 0.0f);
}

TEST_F(WeaponTest, APelletLivesAtMostTwiceItsDrawnTime) {
    buildArena();
    struct Case {
        int draw;
        float t;
    };
    // The two lives lie on one line: 0.032 + 98 x 0.00064 = 0.09472 s.
    for (const Case c : {Case{0, 0.032f}, Case{98, 0.09472f}}) {
        engine::Random::script({c.draw});
        Bullet* b = shoot(kBulletPellet, {100.0f, 100.0f}, 0.0f, 1.0f);
        b->retain();
        // For draw 0 twice the time is 0.064 s or 3.84 frames, rounded up to 4: the pellet is
        // still there after 3 frames and gone after 5. For draw 98 it is 11.4 frames, rounded up
        // to 12: there after 11, gone after 13.
        const int frames = static_cast<int>(std::ceil(2.0f * c.t * 60.0f));
        tick(frames - 1);
        EXPECT_FALSE(b->getm_bRemove()) << c.draw;
        EXPECT_NE(b->getParent(), nullptr) << c.draw;
        tick(2);
        EXPECT_EQ(b->getParent(), nullptr) << c.draw;
        b->release();
    }
}

// ---- ammunition --------------------------------------------------------------------------------

TEST_F(WeaponTest, ThePickedUpGunsLastRoundHandsBackThePreviousGunInThatFrame) {
    buildArena();
    for (int slot : {4, 5}) {
        arm(0, 0);
        // Changing through the HUD records the gun that was held before. arm() alone would not
        // give the manager a gun to hand back.
        hud->changeGun(0);
        state->m_mEquipGuns[slot] = slot == 4 ? 16 : 17;
        hud->changeGun(slot);
        ASSERT_EQ(weapons->getm_nCurGun(), slot);
        EXPECT_EQ(weapons->getm_nPreGun(), 0);
        state->getGunSlotAttributes(slot)[GunSlotAttributes::kBulletsLeft] = 1.0f;
        // An interval of 0 opens the gate in every frame, so the single tick below is sure to fire
        // the last round.
        weapons->setm_fTimeBulletInterval(0.0f);
        press();
        tick(1);
        EXPECT_EQ(weapons->getm_nCurGun(), 0) << slot;
        EXPECT_EQ(bulletCount(), 1u) << slot;
        release();
        // The bullet of slot 4 would otherwise be counted again in the round for slot 5.
        weapons->rebirth();
    }
}

TEST_F(WeaponTest, ALoadoutGunsLastRoundAsksTheHudAndHeldFireAsksEveryFrame) {
    buildArena();
    arm(1, 0, 2.0f);
    weapons->setm_fTimeBulletInterval(0.0f);
    // The coins let the HUD pay for bullets. The second half of the test takes them all away to
    // reach the other outcome.
    state->alterCoinsNum(1000, false);
    press();
    tick(1);
    EXPECT_EQ(hud->getAmmoAskCount(), 0);
    tick(1);  // the last round: the HUD buys bullets and starts the reload at once
    EXPECT_EQ(hud->getAmmoAskCount(), 1);
    EXPECT_EQ(hud->getReloadFlag(1), 1);
    EXPECT_EQ(played("raw/reload.mp3"), 1);
    weapons->rebirth();

    // No coins: the HUD cannot start a reload, and every held frame asks again.
    hud->setReloadFlag(1, 0);
    state->getGunSlotAttributes(1)[GunSlotAttributes::kBulletsLeft] = 0.0f;
    state->alterCoinsNum(-static_cast<int64_t>(state->getCoinsValue()), false);
    const int asks = hud->getAmmoAskCount();
    tick(5);
    // One request for each of the five frames: a refused request is not remembered, so held fire
    // keeps asking.
    EXPECT_EQ(hud->getAmmoAskCount(), asks + 5);
    EXPECT_EQ(bulletCount(), 0u);
    // While a reload runs, nothing is asked and nothing fires.
    hud->setReloadFlag(1, 1);
    state->getGunSlotAttributes(1)[GunSlotAttributes::kReloadTarget] = 0.0f;
    const int during = hud->getAmmoAskCount();
    // Steps the manager alone rather than the whole battle, so the HUD gets no frame in which it
    // could move the reload along.
    weapons->update(1.0f / 60.0f);
    EXPECT_EQ(hud->getAmmoAskCount(), during);
}

// ---- depths ------------------------------------------------------------------------------------

TEST_F(WeaponTest, BulletsAndFlashesSortByTheirRules) {
    buildArena();
    // A new bullet: 2^31 - y in single precision.
    struct Spawn {
        float y;
        int32_t depth;
    };
    // Floats just below 2^31 are 128 apart, so 2^31 - 1000 rounds to 2^31 - 1024 = 2147482624. For
    // y 0 the result is 2^31 itself, which does not fit a 32-bit int and is held at 2147483647.
    for (const Spawn s : {Spawn{1000.0f, 2147482624}, Spawn{0.0f, 2147483647}}) {
        weapons->createAPaoTaB({300.0f, s.y}, map, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(bullet(bulletCount() - 1)->getZOrder(), s.depth) << s.y;
        weapons->rebirth();
    }
    // Flying: 10 px lower than it is; exploding: on top.
    Bullet* flying = shoot(kBulletPistol, {300.0f, 200.0f}, 90 * kRad, 0.0f);
    Bullet* low = shoot(kBulletPistol, {300.0f, 5.0f}, 90 * kRad, 0.0f);
    Bullet* exploding = shoot(kBulletRocket, {300.0f, 400.0f}, 0.0f, 0.0f);
    exploding->changeState(kBulletExploding);
    // A step of 0 s with bullets of speed 0 sorts them again without moving them, so the depths
    // follow from the y values given above.
    weapons->update(0.0f);
    // 2147483647 - (200 - 10) = 2147483457. For the bullet at y 5 the same sum would pass the
    // largest int, so its depth stays at that limit.
    EXPECT_EQ(flying->getZOrder(), 2147483457);
    EXPECT_EQ(low->getZOrder(), 2147483647);
    EXPECT_EQ(exploding->getZOrder(), 2147483647);
}

TEST_F(WeaponTest, TheFlashSortsSixtyPixelsBelowTheMuzzle) {
    buildArena();
    arm(1, 0);
    hero->updateGunBoundingBox();
    const engine::Rect box = hero->getm_rGunRedRect();
    const float muzzleY = box.origin.y + box.size.height;
    // Moves the hero so that the muzzle lands exactly on y 300, which lets the depth below be
    // written as a plain number.
    hero->setPositionY(hero->getPositionY() + (300.0f - muzzleY));
    hero->updateGunBoundingBox();
    const engine::Rect moved = hero->getm_rGunRedRect();
    ASSERT_FLOAT_EQ(moved.origin.y + moved.size.height, 300.0f);
    engine::Random::script({2, 2});  // the flash grows to 0.5 x 0.36
    weapons->createABullet(0, hero, map);
    engine::Node* flash = testsupport::findByFrame(map, "kaihuo1.png");
    ASSERT_NE(flash, nullptr);
    // 2147483647 - (300 - 60) = 2147483407. A larger depth is drawn later, so the flash covers
    // things that stand up to 60 px lower than the muzzle.
    EXPECT_EQ(flash->getZOrder(), 2147483407);
    EXPECT_FLOAT_EQ(flash->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(flash->getScaleX(), 0.3f);
    // Three frames are 0.05 s: the growth of 0.04 s is over and the flash has not yet begun its
    // last 0.03 s, so the full size can be read here.
    tick(3);
    EXPECT_NEAR(flash->getScaleX(), 0.5f, 1e-4);
    EXPECT_NEAR(flash->getScaleY(), 0.36f, 1e-4);
    tick(3);  // 0.04 + 0.01 + 0.03 s: gone
    EXPECT_EQ(testsupport::findByFrame(map, "kaihuo1.png"), nullptr);
}

// ---- flight and hits ---------------------------------------------------------------------------

TEST_F(WeaponTest, TheMarginIsStrict) {
    buildArena();
    Bullet* on = shoot(kBulletPistol, {-50.0f, 300.0f}, 180 * kRad, 0.0f);
    // One hundredth of a pixel past the 50 px margin is enough to be dropped, while exactly 50 px
    // outside still counts as in play.
    Bullet* off = shoot(kBulletPistol, {-50.01f, 300.0f}, 180 * kRad, 0.0f);
    on->retain();
    // The bullet is released by the map and the manager in the next tick, and its parent is read
    // after that.
    off->retain();
    tick(1);
    EXPECT_NE(on->getParent(), nullptr);
    EXPECT_EQ(off->getParent(), nullptr);
    EXPECT_EQ(bulletCount(), 1u);
    on->release();
    off->release();
}

TEST_F(WeaponTest, APistolRoundHurtsTheFirstBodyAndBleedsAWallSparks) {
    buildArena();
    SpyEnemy* a = addEnemy({400.0f, 300.0f});
    SpyEnemy* b = addEnemy({400.0f, 300.0f});
    // One frame takes it to x 380, the edge of both bodies. They share one place, so the order in
    // the list decides, and the first enemy takes the round alone.
    Bullet* shot = shoot(kBulletPistol, {370.0f, 300.0f}, 0.0f, 10.0f);
    tick(1);
    EXPECT_EQ(a->hits, (std::vector<int32_t>{kBulletPistol}));
    EXPECT_TRUE(b->hits.empty());
    EXPECT_EQ(shot->getm_eCurActionState(), kBulletHitBody);
    EXPECT_NE(testsupport::findByFrame(shot, "blood2_01.png"), nullptr);
    EXPECT_FALSE(shot->getPicture()->isVisible());

    // Starts at 995 and reaches 1005 in one frame, inside the wall that spans 1000 to 1040.
    Bullet* wall = shoot(kBulletAuto, {kWallX - 5.0f, 100.0f}, 0.0f, 10.0f);
    wall->retain();
    tick(1);
    EXPECT_EQ(wall->getm_eCurActionState(), kBulletHitWall);
    EXPECT_NE(testsupport::findByFrame(wall, "fire_01.png"), nullptr);
    tick(24);  // four spark frames of 0.1 s, then off the map
    EXPECT_EQ(wall->getParent(), nullptr);
    wall->release();
}

TEST_F(WeaponTest, AGuardingBossSparksAndThatFramesTurretTestIsSkipped) {
    buildArena();
    SpyEnemy* boss = addEnemy({400.0f, 300.0f}, kSp01Boss01);
    boss->setm_eCurActionState(9);
    SpyTurret* turret = addTurret("pt_a", {400.0f, 300.0f});
    Bullet* shot = shoot(kBulletPistol, {390.0f, 300.0f}, 0.0f, 5.0f);
    tick(1);
    // The boss is still told about the hit; its state changes only what the bullet shows, sparks
    // instead of blood.
    EXPECT_EQ(boss->hits, (std::vector<int32_t>{kBulletPistol}));
    EXPECT_EQ(shot->getm_eCurActionState(), kBulletHitWall);
    EXPECT_TRUE(turret->hits.empty());
    // The same boss off guard bleeds, and the turret behind it is not reached either.
    boss->setm_eCurActionState(kSp01StateWalk);
    Bullet* second = shoot(kBulletAuto, {390.0f, 300.0f}, 0.0f, 5.0f);
    tick(1);
    EXPECT_EQ(second->getm_eCurActionState(), kBulletHitBody);
    EXPECT_TRUE(turret->hits.empty());
}

TEST_F(WeaponTest, ASniperRoundHurtsEachOfThreeOnceWhileLingeringInTheirBodies) {
    buildArena();
    std::vector<SpyEnemy*> row = {addEnemy({300.0f, 300.0f}), addEnemy({400.0f, 300.0f}), addEnemy({500.0f, 300.0f})};
    Bullet* shot = shoot(kBulletSniper, {260.0f, 300.0f}, 0.0f, 5.0f);
    shot->retain();
    tick(60);  // 300 px: through all three, each body crossed over 8 frames
    for (SpyEnemy* e : row) EXPECT_EQ(e->hits, (std::vector<int32_t>{kBulletSniper}));
    EXPECT_EQ(shot->getm_eCurActionState(), kBulletFlying);
    // The list of enemies already hurt is what keeps the hits at one each: the round overlaps
    // every body for several frames and would otherwise hurt it again in each of them.
    EXPECT_EQ(shot->getm_pJuJiHasHurtSp01()->count(), 3u);
    EXPECT_FLOAT_EQ(shot->getm_fHasMoveLengthToUseStreak(), 300.0f);  // no limit on its trail
    // From x 560 the wall is 440 px or 88 frames away; the rest leaves time for the sparks to
    // finish.
    tick(200);  // on to the wall
    EXPECT_EQ(shot->getParent(), nullptr);
    shot->release();
}

TEST_F(WeaponTest, APelletKnocksEachEnemyBackOnceAndATurretNever) {
    buildArena();
    SpyEnemy* a = addEnemy({300.0f, 300.0f});
    SpyEnemy* b = addEnemy({330.0f, 300.0f});
    // Held still, so their own update does not use up the knock-back before it is counted.
    a->setm_bPauseUpdate(true);
    b->setm_bPauseUpdate(true);
    SpyTurret* t = addTurret("pt_a", {360.0f, 300.0f});
    engine::Random::script({98});  // the longest life: 11 frames
    Bullet* pellet = shoot(kBulletPellet, {275.0f, 300.0f}, 0.0f, 10.0f);
    int knockA = 0;
    int knockB = 0;
    for (int i = 0; i < 30; ++i) {
        tick(1);
        // Cleared after each count, so a second knock-back in a later frame would be counted as
        // well.
        if (a->getm_bMoveBackFromGun()) ++knockA, a->setm_bMoveBackFromGun(false);
        if (b->getm_bMoveBackFromGun()) ++knockB, b->setm_bMoveBackFromGun(false);
    }
    EXPECT_EQ(knockA, 1);
    EXPECT_EQ(knockB, 1);
    EXPECT_FLOAT_EQ(a->getm_fMoveBackAllCount(), 1.0f);
    EXPECT_FLOAT_EQ(a->getm_fMoveBackSpeed(), 10.0f);
    EXPECT_EQ(a->hits, (std::vector<int32_t>{kBulletPellet}));
    EXPECT_EQ(b->hits, (std::vector<int32_t>{kBulletPellet}));
    // The pellet goes on through both enemies and still reaches the turret: 11 frames of 10 px
    // carry it from x 275 to 385, past all three bodies.
    EXPECT_EQ(t->hits, (std::vector<int32_t>{kBulletPellet}));
    EXPECT_FALSE(t->getm_bMoveBackFromGun());
    (void)pellet;
}

TEST_F(WeaponTest, ATurretShotPassesEnemiesAndHurtsTheHeroOnce) {
    buildArena();
    hero->setPosition({600.0f, 300.0f});
    hero->setm_rBodyGreenRect(engine::Rect{580.0f, 280.0f, 40.0f, 40.0f});
    hero->initAllHeroState();
    SpyEnemy* e = addEnemy({500.0f, 300.0f});
    const float hp = hero->getm_fHP();
    engine::Random::script({2147483647});  // no dodge
    Bullet* shot = shoot(kBulletTurret, {450.0f, 300.0f}, 0.0f, 5.0f, 7.0f);
    int frames = 0;
    // The hero's edge at x 580 is 130 px or 26 frames away. The limit of 60 frames ends the loop
    // if the shot never hits.
    while (shot->getm_eCurActionState() == kBulletFlying && frames < 60) {
        // Set again before each tick so that the hero's hit area is the same in every frame,
        // whatever his own update does with it.
        hero->setm_rBodyGreenRect(engine::Rect{580.0f, 280.0f, 40.0f, 40.0f});
        tick(1);
        ++frames;
    }
    EXPECT_TRUE(e->hits.empty());
    EXPECT_EQ(shot->getm_eCurActionState(), kBulletHitBody);
    EXPECT_FLOAT_EQ(hero->getm_fHP(), hp - 7.0f);
    EXPECT_EQ(hero->getm_nHasGetHurtNum(), 1);
}

TEST_F(WeaponTest, ARocketFliesStraightWithNothingInRangeAndTurnsElevenDegreesTowardAnEnemy) {
    buildArena();
    engine::Random::seed(7);
    Bullet* straight = shoot(kBulletRocket, {100.0f, 100.0f}, 0.0f, 4.0f);
    tick(10);
    EXPECT_NEAR(straight->getPositionY(), 100.0f, 1e-3);
    EXPECT_NEAR(straight->getRotation(), 0.0f, 1e-3);
    weapons->rebirth();

    // An enemy straight above: the rocket took its position and turns at most 11 degrees a frame.
    SpyEnemy* e = addEnemy({200.0f, 500.0f});
    Bullet* rocket = shoot(kBulletRocket, {200.0f, 100.0f}, 0.0f, 4.0f);
    EXPECT_EQ(rocket->getm_pWillGoToPos(), (engine::Vec2{200.0f, 500.0f}));
    // From the rocket this new place is only about 30 degrees up. Had the rocket followed the
    // enemy, two turns of 11 would leave about 8 degrees and the third check would fail.
    e->setPosition({900.0f, 500.0f});  // the rocket keeps the point it took
    engine::Random::script({1, 1, 1});
    float before = rocket->getRotation();
    for (int i = 0; i < 3; ++i) {
        tick(1);
        float turned = before - rocket->getRotation();
        // Guards against the rotation being kept in the range 0 to 360: a step from 0 to 349 gives
        // -349, which becomes 11.
        if (turned < 0) turned += 360.0f;
        EXPECT_NEAR(turned, 11.0f, 1e-3) << i;
        before = rocket->getRotation();
    }
}

TEST_F(WeaponTest, ARocketVanishesOffTheMapAndExplodesAtAWallHurtingLater) {
    buildArena();
    // Heading straight down at 40 px a frame, its y goes from 20 to -20, -60 and -100, far enough
    // below the map to be dropped without a blast.
    Bullet* away = shoot(kBulletRocket, {1270.0f, 20.0f}, -90 * kRad, 40.0f);
    away->retain();
    tick(3);
    EXPECT_EQ(away->getParent(), nullptr);
    EXPECT_EQ(played(Bullet::kBlastSound), 0);
    away->release();

    SpyEnemy* near = addEnemy({kWallX - 100.0f, 300.0f});
    near->setm_rGreenRect(engine::Rect{0, 0, 0, 0});  // not struck by the flight itself
    SpyEnemy* far = addEnemy({kWallX - 200.0f, 300.0f});
    far->setm_rGreenRect(engine::Rect{0, 0, 0, 0});
    Bullet* rocket = shoot(kBulletRocket, {kWallX - 10.0f, 300.0f}, 0.0f, 20.0f);
    // A rocket picks its target while it is made, and two enemies are near. A point far beyond the
    // wall, together with the rotation of 0, makes it fly straight on.
    rocket->setm_pWillGoToPos({5000.0f, 300.0f});
    rocket->setRotation(0.0f);
    tick(1);
    EXPECT_EQ(rocket->getm_eCurActionState(), kBulletExploding);
    EXPECT_EQ(played(Bullet::kBlastSound), 1);
    EXPECT_TRUE(near->hits.empty());
    // The blast hurts with a delay, which is why the near enemy's list was still empty in the
    // frame of the impact. At about 110 px it is reached; the far one at about 210 px is not.
    tick(6);  // 0.1 s
    EXPECT_EQ(near->hits, (std::vector<int32_t>{kBulletRocket}));
    EXPECT_TRUE(far->hits.empty());
    EXPECT_EQ(played(Bullet::kBlastSound), 1);
}

TEST_F(WeaponTest, ARocketBurstsOnATurretThatCannotBeHurtAndLeavesItUnhurt) {
    buildArena();
    // Counting down is a state in which the turret refuses hurt, yet its body still stops a
    // rocket.
    SpyTurret* t = addTurret("pt_a", {400.0f, 300.0f}, kTurretCountingDown);
    Bullet* rocket = shoot(kBulletRocket, {385.0f, 300.0f}, 0.0f, 10.0f);
    rocket->setm_pWillGoToPos({5000.0f, 300.0f});
    tick(1);
    EXPECT_EQ(rocket->getm_eCurActionState(), kBulletExploding);
    // Longer than the 0.1 s delay of the blast, so the list is read after the blast has had its
    // chance to hurt.
    tick(8);
    EXPECT_TRUE(t->hits.empty());
}

// ---- the walk, rebirth, the hit list -----------------------------------------------------------

TEST_F(WeaponTest, EveryLiveBulletIsUpdatedOnceWhenEarlierOnesGoInThePass) {
    buildArena();
    std::vector<CountingBullet*> four;
    for (int i = 0; i < 4; ++i) {
        CountingBullet* b = keep(CountingBullet::create());
        b->Bullet::init(kBulletPistol, {300.0f, 100.0f + 50.0f * i}, 0.0f, 0, 0.0f, 0.0f);
        map->addChild(b, 0);
        weapons->addBullet(b);
        four.push_back(b);
    }
    // Two neighbours at the front are flagged on purpose: a walk by index that removes as it goes
    // would skip the bullet that slides into the freed place.
    four[0]->setm_bRemove(true);
    four[1]->setm_bRemove(true);
    weapons->update(1.0f / 60.0f);
    // The spies are held by keep(), so the counters of the two dropped bullets can still be read.
    for (CountingBullet* b : four) EXPECT_EQ(b->updates, 1);
    EXPECT_EQ(bulletCount(), 2u);
    EXPECT_EQ(bullet(0), four[2]);
    weapons->rebirth();
    EXPECT_EQ(bulletCount(), 0u);
    EXPECT_EQ(four[3]->getParent(), nullptr);
}

TEST_F(WeaponTest, AHitListKeepsARemovedEnemyAlive) {
    buildArena();
    SpyEnemy* e = addEnemy({300.0f, 300.0f}, kSp01Chef, false);  // held by the battle only
    Bullet* shot = shoot(kBulletSniper, {290.0f, 300.0f}, 0.0f, 5.0f);
    tick(1);
    ASSERT_EQ(shot->getm_pJuJiHasHurtSp01()->count(), 1u);
    director->remvoeASp01(e);
    director->getm_pSp01s()->removeObject(e);
    tick(2);  // the release pool drains
    auto* held = static_cast<SpyEnemy*>(shot->getm_pJuJiHasHurtSp01()->objectAtIndex(0));
    EXPECT_EQ(held->hits, (std::vector<int32_t>{kBulletSniper}));
    EXPECT_GE(held->getReferenceCount(), 1u);
}

// ---- the mends ---------------------------------------------------------------------------------

TEST_F(WeaponTest, ASlotOutsideTheSixFiresAndReadsNothing) {
    buildArena();
    // A copy to compare with later: asking a map with [] for slot -1 would add an entry, and the
    // lookup must not do that.
    const std::map<int, int> before = state->m_mEquipGuns;
    weapons->setm_nCurGun(-1);
    EXPECT_EQ(weapons->getCurGunType(), UISetLayerb::kNoGun);
    EXPECT_EQ(state->m_mEquipGuns, before);
    clearLog();
    EXPECT_FLOAT_EQ(weapons->getAttributeOfCurGunByID(-1, 7), 0.0f);
    EXPECT_FLOAT_EQ(weapons->getAttributeOfCurGunByID(0, 9), 0.0f);
    EXPECT_FLOAT_EQ(weapons->getAttributeOfCurGunByID(6, 0), 0.0f);
    // Each of the three bad lookups writes one log line and answers 0. The log is cleared just
    // before, so nothing else is counted.
    EXPECT_EQ(logCount("no gun attribute"), 3);
    press();
    tick(3);
    EXPECT_EQ(bulletCount(), 0u);
    EXPECT_EQ(hud->getAmmoAskCount(), 0);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->playedEffectPaths().empty());
    // A valid slot's missing key still becomes 0.
    state->m_mEquipGuns.erase(3);
    weapons->setm_nCurGun(3);
    // 0 is a real gun, the pistol, so a missing entry does not mean an empty slot. That takes an
    // explicit kNoGun, which is why the loop below fills all six slots.
    EXPECT_EQ(weapons->getCurGunType(), 0);
    EXPECT_EQ(state->m_mEquipGuns.at(3), 0);
    // A loadout without guns answers -1, and changing to it changes nothing.
    std::map<int, int> none;
    for (int s = 0; s < 6; ++s) none[s] = UISetLayerb::kNoGun;
    state->m_nCurGunType = 5;
    EXPECT_EQ(HudLayer::getDefaultGunID(none), -1);
    hud->changeGun(-1);
    EXPECT_EQ(weapons->getm_nCurGun(), 3);
}

TEST_F(WeaponTest, ATrailWithoutItsPictureStaysAtScaleZero) {
    buildArena();
    Bullet* b = shoot(kBulletAuto, {100.0f, 100.0f}, 0.0f, 10.0f);
    ASSERT_NE(b->getTrail(), nullptr);
    ASSERT_GT(b->getTrail()->getContentSize().width, 0.0f);
    tick(1);
    EXPECT_FLOAT_EQ(b->getTrail()->getScaleX(), 10.0f / b->getTrail()->getContentSize().width);
    // With a width of 0 the scale cannot be worked out as length divided by width, so it must come
    // out as 0 rather than infinity.
    b->getTrail()->setContentSize({0.0f, 0.0f});  // as a missing frame leaves it
    tick(1);
    EXPECT_FLOAT_EQ(b->getTrail()->getScaleX(), 0.0f);
    // The travelled length keeps growing without a picture: two frames of 10 px make 20.
    EXPECT_FLOAT_EQ(b->getm_fHasMoveLengthToUseStreak(), 20.0f);
}

}  // namespace
