// The battle frame under full load: one engine::Director::mainLoop(1/60) of a running battle with
// about 150 enemies (the second boss's spiders and the third boss's copies among them), 250 bullets
// of every gun family, 100 pickups and turrets firing, on a bench level of its own written into the
// bench's temporary folder. Between frames the fixture tops up what died or left and keeps the
// hero alive under his protection; a freeze and a bomb start inside the measured frames.
// Counters: worst_ms (the slowest frame), allocs_per_frame (operator new calls during the frames),
// the live counts per frame (enemies, the spiders and copies among them, bullets, pickups, turrets
// awake). No index stands in for the plain scans (walls,
// enemies for bullets, crowding, the nearest target): these figures are theirs. The frame budget we steer by is 1 % of 16.7 ms, 0.167 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BenchWorld.h"
#include "actors/Bullet.h"
#include "actors/Hero.h"
#include "actors/Prop.h"
#include "actors/Sp01.h"
#include "actors/Turret.h"
#include "actors/WeaponManager.h"
#include "battle/HudLayer.h"
#include "battle/IOBuiledLay.h"
#include "battle/MapDepth.h"
#include "battle/Sp01Boss.h"
#include "battle/StageScene.h"
#include "battle/ppavger.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/system/Random.h"
#include "state/GameRecord.h"
#include "state/UISetLayerb.h"

// ---- a counting global allocator --------------------------------------------------------------

namespace {
std::atomic<uint64_t> g_allocations{0};

void* countedAlloc(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* countedAlignedAlloc(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return countedAlloc(size); }
void* operator new[](std::size_t size) { return countedAlloc(size); }
// The library's nothrow forms call these, so they are counted too.
void* operator new(std::size_t size, std::align_val_t align) { return countedAlignedAlloc(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return countedAlignedAlloc(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int kTile = 32;
constexpr int kMapTilesX = 120;
constexpr int kMapTilesY = 80;
constexpr int kEnemies = 150;
constexpr int kBullets = 250;
constexpr int kPickups = 100;
constexpr int kTurrets = 4;
constexpr int kEntries = 8;
// The kinds a wave names, the three bosses and the spiders among them (variant 3 of each).
const std::vector<std::string> kKinds = {"chef_3",   "dama_3",   "boy_3",     "girl_3",       "dog_3",
                                         "boy_max_3", "police_3", "police_max_3", "worker_3", "zombie_3",
                                         "zombie_max_3", "worker_max_3", "zhizhu_3"};
const std::vector<std::string> kBosses = {"boss01_3", "boss2_3", "boss03_3"};
// The loadout the gun cycles through: a machine gun (rounds with trails), a shotgun (pellets), the
// rocket launcher and a sniper rifle.
constexpr int32_t kGuns[4] = {1, 2, 17, 3};

// ---- the bench level, written into the bench's own folder ----------------------------------------

std::string object(int id, const std::string& name, int x, int y, int w, int h, const std::string& props = "") {
    std::ostringstream o;
    o << "  <object id=\"" << id << "\" name=\"" << name << "\" x=\"" << x << "\" y=\"" << y << "\"";
    if (w > 0) o << " width=\"" << w << "\" height=\"" << h << "\"";
    if (props.empty()) {
        o << "/>\n";
    } else {
        o << ">\n   <properties>\n" << props << "   </properties>\n  </object>\n";
    }
    return o.str();
}

std::string property(const std::string& name, const std::string& value) {
    return "    <property name=\"" + name + "\" value=\"" + value + "\"/>\n";
}

std::string benchMap() {
    const int w = kMapTilesX * kTile;
    const int h = kMapTilesY * kTile;
    std::ostringstream m;
    m << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.2\" orientation=\"orthogonal\" "
         "renderorder=\"right-down\" width=\""
      << kMapTilesX << "\" height=\"" << kMapTilesY << "\" tilewidth=\"32\" tileheight=\"32\">\n"
      << " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" tileheight=\"32\">\n"
      << "  <image source=\"tiles.png\" width=\"64\" height=\"32\"/>\n </tileset>\n"
      << " <layer name=\"ground\" width=\"" << kMapTilesX << "\" height=\"" << kMapTilesY
      << "\">\n  <data encoding=\"csv\">\n";
    for (int y = 0; y < kMapTilesY; ++y) {
        for (int x = 0; x < kMapTilesX; ++x) {
            m << ((x + y) % 2 + 1) << (x + 1 < kMapTilesX || y + 1 < kMapTilesY ? "," : "");
        }
        m << "\n";
    }
    m << "  </data>\n </layer>\n";
    int id = 1;
    m << " <objectgroup name=\"buildlayer1\">\n";
    for (int i = 0; i < 8; ++i) {
        m << object(id++, "build" + std::to_string(i + 1), 200 + i * 430, 300 + (i % 3) * 700, 0, 0,
                    property("filename", "road01.png") + property("buh", std::to_string(1 + i % 3)));
    }
    m << " </objectgroup>\n <objectgroup name=\"drop_point\">\n";
    const char* goods[7] = {"add_hurt", "add_fangyu", "add_movespeed", "add_hp", "drop_huo", "drop_jl", "drop_coins"};
    for (int i = 0; i < 7; ++i) {
        m << object(id++, "drop_" + std::to_string(i + 1), w / 2 - 700 + i * 200, h / 2 + 220, 96, 64,
                    property(goods[i], "20"));
    }
    m << " </objectgroup>\n <objectgroup name=\"entry\">\n";
    for (int i = 0; i < kEntries; ++i) {
        // Round the hero at some distance, so the crowd arrives within its first seconds.
        const int x = w / 2 + static_cast<int>(700 * std::cos(i * 0.785398f)) - 16;
        const int y = h / 2 + static_cast<int>(500 * std::sin(i * 0.785398f)) - 16;
        m << object(id++, "entry" + std::to_string(i + 1), x, y, 32, 32);
    }
    m << " </objectgroup>\n <objectgroup name=\"hero\">\n" << object(id++, "out1", w / 2, h / 2, 0, 0);
    // People walls and bullet walls on a grid over the whole map, the hero's square kept clear.
    std::ostringstream people;
    std::ostringstream bullets;
    for (int gx = 0; gx < 8; ++gx) {
        for (int gy = 0; gy < 6; ++gy) {
            const int x = 160 + gx * 470;
            const int y = 140 + gy * 420;
            if (std::abs(x - w / 2) < 300 && std::abs(y - h / 2) < 300) continue;
            people << object(id++, "wall", x, y, 160, 96);
            bullets << object(id++, "wall", x, y, 160, 96);
        }
    }
    m << " </objectgroup>\n <objectgroup name=\"collide_people\">\n" << people.str()
      << " </objectgroup>\n <objectgroup name=\"collide_bullet\">\n" << bullets.str() << " </objectgroup>\n";
    // Within every turret's attack distance (290 px at the least) of the hero.
    m << " <objectgroup name=\"paota_point\">\n";
    for (int t = 0; t < kTurrets; ++t) {
        m << object(id++, "pt_" + std::to_string(t + 1), w / 2 - 150 + (t % 2) * 300, h / 2 - 130 + (t / 2) * 260,
                    0, 0, property("plist", "paota_" + std::to_string(t + 1)));
    }
    m << " </objectgroup>\n</map>\n";
    return m.str();
}

void plistArray(std::ostringstream& p, const std::vector<std::string>& names) {
    p << "<array>";
    for (const std::string& n : names) p << "<string>" << n << "</string>";
    p << "</array>";
}

// One wave of one timeline: every entry's queue names about 19 enemies, the bosses, the drops
// and the turrets; the busiest moment names some 150.
std::string benchWaves() {
    std::ostringstream p;
    p << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>"
      << "<key>waveNum</key><integer>1</integer><key>outNum</key><integer>" << kEntries << "</integer>"
      << "<key>wave1</key><dict><key>timelines</key><array><dict><key>startTime</key><real>0.0</real>";
    int k = 0;
    for (int q = 1; q <= kEntries; ++q) {
        std::vector<std::string> names;
        for (int i = 0; i < 18; ++i) names.push_back(kKinds[static_cast<size_t>(k++) % kKinds.size()]);
        if (q <= 3) names.push_back(kBosses[static_cast<size_t>(q - 1)]);
        if (q == 4) {
            for (int d = 1; d <= 7; ++d) names.push_back("drop_" + std::to_string(d));
        }
        if (q == 5) {
            for (int t = 1; t <= kTurrets; ++t) names.push_back("pt_" + std::to_string(t));
        }
        p << "<key>out" << q << "</key><dict><key>delay</key><integer>" << 5 << "</integer><key>duilie</key>";
        plistArray(p, names);
        p << "</dict>";
    }
    p << "</dict></array></dict></dict>\n</plist>\n";
    return p.str();
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// ---- the running battle ---------------------------------------------------------------------------

struct Battle : bench::BenchWorld {
    Battle() : BenchWorld("battle") {
        mapFile = dir + "/bench_level.tmx";
        waveFile = dir + "/bench_level.plist";
        if (!writeFile(mapFile, benchMap()) || !writeFile(waveFile, benchWaves())) std::abort();
        // A player who owns a gun of every family; a chapter and level without lessons.
        state->m_nCurDifficult = 1;
        state->m_nCurBigLevel = 2;
        state->m_nCurLittleLevel = 5;
        for (int slot = 0; slot < 4; ++slot) state->m_mEquipGuns[slot] = kGuns[slot];
        state->m_nCurGunSlot = 0;
        state->m_nCurGunType = kGuns[0];
        state->m_nBombNum = 1000;
        state->m_nFrozenNum = 1000;
        state->setCoinsValue(100000000);
        GameRecord::SaveGameProgress();
        engine::Random::seed(20261229);
        build();
    }
    ~Battle() {
        engine::Director::purgeDirector();
        engine::safeRelease(stage);
        engine::AutoreleasePool::instance().drain();
    }

    // As the loader's frames 0, 20 and 60 put it together.
    void build() {
        state->releaseAndRetainCCSpriteFrameCache_UI2Game();
        stage = StageScene::create();
        stage->retain();
        stage->setm_pSp01PP(new ppavger());
        map = IOBuiledLay::create(mapFile);
        if (!map) std::abort();
        stage->setm_pIOBuiledLay(map);
        stage->addChild(map, -1);
        stage->setm_pWeaponManager(new WeaponManager());
        hero = Hero::create();
        if (!hero) std::abort();
        stage->setm_pHero(hero);
        hero->setPosition(map->getm_pHeroPos());
        map->addChild(hero, mapdepth::forY(hero->getPositionY()));
        map->setm_pHero(hero);
        director = new Sp01Boss();
        stage->setm_pSp01Boss(director);
        if (!director->initSp01sFromFile(waveFile)) std::abort();
        StageScene::m_FMapWidth = IOBuiledLay::m_FMapWidth;
        StageScene::m_FMapHeight = IOBuiledLay::m_FMapHeight;
        state->paddingGunAttribute();
        hud = HudLayer::create();
        if (!hud) std::abort();
        hud->setm_pDelegate(stage);
        stage->setm_pHud(hud);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(stage, 0);
        scene->addChild(hud, 1);
        engine::Director* d = engine::Director::getInstance();
        d->runWithScene(scene);
        d->mainLoop(1.0f / 60);
        // Holding the fire stick, as a player does (automatic aim).
        d->getTouchDispatcher()->touchBegan(1, HudLayer::kFireCentre.x, HudLayer::kFireCentre.y);
        // Let the wave script's first timeline spawn its crowd and wake the turrets.
        for (int i = 0; i < 600; ++i) {
            topUp(i);
            d->mainLoop(1.0f / 60);
        }
    }

    int activeEnemies() const { return static_cast<int>(director->getm_pSp01s()->count()); }
    int liveBullets() const {
        WeaponManager* w = stage->getm_pWeaponManager();
        return w && w->getm_pBullets() ? static_cast<int>(w->getm_pBullets()->count()) : 0;
    }
    int livePickups() const {
        ppavger* pp = stage->getm_pSp01PP();
        return pp && pp->getm_pProps() ? static_cast<int>(pp->getm_pProps()->count()) : 0;
    }
    int firingTurrets() const {
        int n = 0;
        if (engine::Dictionary* turrets = director->getm_pPTSp01s()) {
            for (const auto& [name, r] : *turrets) n += static_cast<Turret*>(r)->bCanNotHurtPT() ? 0 : 1;
        }
        return n;
    }
    int spidersAndCopies() const {
        int n = 0;
        for (engine::Ref* r : *director->getm_pSp01s()) {
            const int32_t kind = static_cast<Sp01*>(r)->getKind();
            n += kind == kSp01Zhizhu || kind == kSp01Boss03 ? 1 : 0;
        }
        return n;
    }

    // Between frames: the crowd, the bullets' gun, the pickups and the hero's life kept up.
    void topUp(int64_t frame) {
        const engine::Vec2 at = hero->getPosition();
        // The three bosses come back when they fall: the spiders and the copies come from them.
        const int32_t bossKinds[3] = {kSp01Boss01, kSp01Boss2, kSp01Boss03};
        for (int b = 0; b < 3; ++b) {
            if (!director->isSp01StillInStage(bossKinds[b])) {
                director->createASp01(0.0f, kBosses[static_cast<size_t>(b)], 1 + b, engine::Vec2{0.0f, 0.0f});
            }
        }
        for (int n = activeEnemies(); n < kEnemies; ++n) {
            const std::string& name = kKinds[static_cast<size_t>(spawned++) % kKinds.size()];
            director->createASp01(0.0f, name, 1 + static_cast<int32_t>(spawned % kEntries), engine::Vec2{0.0f, 0.0f});
        }
        WeaponManager* weapons = stage->getm_pWeaponManager();
        // The gun changes family every half second; bullets fly without a gate.
        if (frame % 30 == 0) {
            const int32_t slot = static_cast<int32_t>((frame / 30) % 4);
            hud->changeGun(slot);
        }
        if (liveBullets() < kBullets) {
            weapons->setm_fTimeBulletInterval(0.0f);
        } else {
            weapons->setm_fTimeBulletInterval(1000.0f);
        }
        weapons->topUpCurGunBullet();
        hud->setReloadFlag(weapons->getm_nCurGun(), 0);
        // The held fire gives one shot a frame; the rest of the 250 come from the same gun's pattern.
        for (int guard = 0; liveBullets() < kBullets && guard < kBullets; ++guard) {
            weapons->createABullet(weapons->getCurGunType(), hero, map);
        }
        // Turrets keep firing: their HP stays up, and one finished in a burst wakes again.
        if (engine::Dictionary* turrets = director->getm_pPTSp01s()) {
            for (const auto& [name, r] : *turrets) {
                auto* t = static_cast<Turret*>(r);
                if (t->getTurretState() == kTurretGone) {
                    t->setTurretState(kTurretDormant);
                    t->setm_nHP(t->getMaxHP());
                    t->activeThisTurret(0.0f);
                } else if (!t->bCanNotHurtPT()) {
                    t->setm_nHP(t->getMaxHP());
                }
            }
        }
        ppavger* pp = stage->getm_pSp01PP();
        // Kills drop more than the 100 pickups; the oldest go the way a taken or faded one goes.
        int extra = livePickups() - kPickups;
        for (engine::Ref* r : *pp->getm_pProps()) {
            if (extra <= 0) break;
            auto* prop = static_cast<Prop*>(r);
            if (prop->getm_nClass_Id() == kPropFullScreenBomb || prop->getm_bRemove()) continue;
            prop->setm_bRemove(true);
            --extra;
        }
        for (int n = livePickups(); n < kPickups; ++n) {
            // Out of the hero's reach, so they stay until they fade or a top-up replaces them.
            const float a = static_cast<float>(pickupCount) * 0.61803f * 6.2831853f;
            const engine::Vec2 p = at + engine::Vec2{std::cos(a), std::sin(a)} * (200.0f + (pickupCount % 7) * 60.0f);
            switch (pickupCount++ % 3) {
                case 0: pp->createCoins(p, p); break;
                case 1: pp->createSunShine(p, p); break;
                default:
                    if (Prop* box = Prop::create(static_cast<int32_t>(pickupCount % (kPropBoxLast + 1)), p, p, 0)) {
                        pp->addPropToMap(box);
                    }
            }
        }
        hero->setm_fHP(hero->getm_fMaxHP());
        if (hero->getHeroStateLeft(0) < 1.0f) hero->addOneHeroState(0);
    }

    std::string mapFile;
    std::string waveFile;
    StageScene* stage = nullptr;
    IOBuiledLay* map = nullptr;
    Hero* hero = nullptr;
    HudLayer* hud = nullptr;
    Sp01Boss* director = nullptr;
    int64_t spawned = 0;
    int64_t pickupCount = 0;
};

void BM_BattleFrame(benchmark::State& state) {
    static Battle world;  // one battle for the whole run, taken down (and its folder removed) at exit
    Battle* battle = &world;
    engine::Director* director = engine::Director::getInstance();
    double worst = 0.0;
    uint64_t allocations = 0;
    double enemies = 0, bullets = 0, pickups = 0, turrets = 0, special = 0;
    int64_t frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (battle->stage->getm_nGameState() != kGameStateRunning) {
            state.SkipWithError("the battle is no longer running");
            break;
        }
        battle->topUp(frame);
        // A freeze and a bomb start inside the measured frames, each every ten seconds.
        if (frame % 600 == 100) battle->stage->doFullScreenFrozen();
        if (frame % 600 == 400) battle->stage->doFullScreenBomb();
        enemies += battle->activeEnemies();
        bullets += battle->liveBullets();
        pickups += battle->livePickups();
        turrets += battle->firingTurrets();
        special += battle->spidersAndCopies();
        const uint64_t before = g_allocations.load(std::memory_order_relaxed);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        director->mainLoop(1.0f / 60);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        worst = std::max(worst, ms);
        ++frame;
    }
    const double n = static_cast<double>(std::max<int64_t>(frame, 1));
    state.counters["worst_ms"] = worst;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["enemies"] = enemies / n;
    state.counters["spiders_copies"] = special / n;
    state.counters["bullets"] = bullets / n;
    state.counters["pickups"] = pickups / n;
    state.counters["turrets"] = turrets / n;
    state.counters["budget_ms"] = 16.7 * 0.01;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
