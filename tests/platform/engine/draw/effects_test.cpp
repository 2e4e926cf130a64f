// Progress timers and their actions, particle systems driven by director frames, and tile maps as nodes.
#include "DrawingWorld.h"
#include "engine/core/Actions.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TMXTiledMap.h"

namespace drawingtest {
namespace {

using engine::Size;
using engine::Vec2;

class Effects : public DrawingWorld {};

TEST_F(Effects, ProgressTimerClampsAndProgressToSweepsOverFrames) {
    auto* timer = engine::ProgressTimer::create(engine::Sprite::create("engine/whole.png"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getContentSize(), Size(40, 24));
    EXPECT_EQ(timer->getType(), engine::ProgressTimerType::Radial);
    timer->setType(engine::ProgressTimerType::Bar);
    EXPECT_EQ(timer->getType(), engine::ProgressTimerType::Bar);
    timer->setPercentage(140);
    EXPECT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-3);
    EXPECT_EQ(timer->getPercentage(), 0);
    EXPECT_EQ(timer->describeExtra(), "file=engine/whole.png percent=0");

    scene()->addChild(timer);
    // At 1/60 s a frame, 0.5 s is 30 frames, so 15 of them give 50 %. One frame moves the timer by
    // 3.3 %, so the tolerance of 0.5 takes up rounding but not a sweep that is a frame early or
    // late.
    timer->runAction(engine::ProgressTo::create(0.5f, 100));
    tick(15);
    EXPECT_NEAR(timer->getPercentage(), 50, 0.5);
    tick(15);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
    // Full already: the next "to 100 %" sweeps again from 0 (a cool-down ring restarts).
    timer->runAction(engine::ProgressTo::create(1.0f, 100));
    // Half of the 60 frames, so 50 % if the sweep began at 0. Had it begun at the current 100, the
    // timer would not move at all.
    tick(30);
    EXPECT_NEAR(timer->getPercentage(), 50, 0.5);

    // The one-second sweep is half done; left running, it would set the percentage against the
    // next action.
    timer->stopAllActions();
    timer->runAction(engine::ProgressFromTo::create(0.1f, 80, 20));
    tick(6);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 20);
}

TEST_F(Effects, ProgressToWithZeroDurationEndsInTheNextFrame) {
    auto* timer = engine::ProgressTimer::create(engine::Sprite::create("engine/whole.png"));
    scene()->addChild(timer);
    bool called = false;
    // Elapsed time over duration would be 0 / 0 here, so the action has to go straight to its end
    // value. The single tick also has to reach the callback: the sequence goes on to its next step
    // in the same frame.
    timer->runAction(engine::Sequence::create(
        engine::ProgressTo::create(0.0f, 100), engine::CallFunc::create([&] { called = true; })));
    tick(1);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
    EXPECT_TRUE(called);
}

TEST_F(Effects, ParticleSystemReadsItsFileAndRemovesItselfWhenFinished) {
    // 0.5 s of emission, particles of 0.4 s: finished after 0.9 s.
    engine::ParticleSystem* p = engine::ParticleSystem::create("engine/burst.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->getDuration(), 0.5f);
    EXPECT_EQ(p->getTotalParticles(), 40u);
    EXPECT_FLOAT_EQ(p->getLife(), 0.4f);
    EXPECT_EQ(p->getTexture()->getContentSize(), Size(16, 16));
    EXPECT_EQ(p->getBlendFunc(), engine::BlendFunc::additive());
    p->setAutoRemoveOnFinish(true);
    p->setPositionType(engine::ParticlePositionType::Relative);
    p->setRotation(-90);
    EXPECT_EQ(p->getPositionType(), engine::ParticlePositionType::Relative);
    EXPECT_EQ(p->describeExtra(), "file=engine/burst.plist");
    // Tag 42 is what the checks below look the node up by. After its removal p may point to a
    // released object, so the last check asks the scene and does not touch p.
    scene()->addChild(p, 3, 42);

    tick(12);
    EXPECT_TRUE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0u);
    // 30 frames in total. Emission has ended, but the living particles keep the system in the
    // scene: inactive is not the same as finished.
    tick(18);  // 0.5 s
    EXPECT_FALSE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0u);
    EXPECT_EQ(scene()->getChildByTag(42), p);
    tick(20);  // 0.83 s: the last particles still live
    EXPECT_EQ(scene()->getChildByTag(42), p);
    tick(10);  // 1.0 s
    EXPECT_EQ(scene()->getChildByTag(42), nullptr);
}

TEST_F(Effects, EndlessParticleSystemRunsUntilStopped) {
    engine::ParticleSystem* p = engine::ParticleSystem::create("particle/huojiantong.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->getDuration(), engine::ParticleSystem::kDurationInfinity);
    EXPECT_EQ(p->getTexture()->getPath(), "particle/fire.png");
    p->setAutoRemoveOnFinish(true);
    scene()->addChild(p, 0, 5);
    // Ten seconds of frames: as the emission has no end, auto-remove must not act.
    tick(600);
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(scene()->getChildByTag(5), p);
    EXPECT_LE(p->getParticleCount(), p->getTotalParticles());
    // Stopping ends the emission but leaves the living particles to run out. The node goes once
    // they have, which the next 30 frames (0.5 s) have to cover.
    p->stopSystem();
    tick(30);
    EXPECT_EQ(scene()->getChildByTag(5), nullptr);
}

TEST_F(Effects, ParticleSystemWithoutAutoRemoveStaysFinished) {
    engine::ParticleSystem* p = engine::ParticleSystem::create("particle/heroAddDropGoods.plist");
    scene()->addChild(p, 0, 6);
    // Two seconds are enough for this file's system to finish. Without auto-remove it stays a
    // child of the scene, so resetSystem() can start it again.
    tick(120);
    EXPECT_TRUE(p->isFinished());
    EXPECT_EQ(scene()->getChildByTag(6), p);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
}

TEST_F(Effects, DamagedParticleFilesGiveNoSystem) {
    EXPECT_EQ(engine::ParticleSystem::create("particle/none.plist"), nullptr);
    EXPECT_TRUE(logContains("particle file not found: particle/none.plist"));
    // writeFile() puts the file in the test's own folder, which is on the search path, so the
    // relative name finds it. The text ends after a key that has no value.
    writeFile("bad_particle.plist", "<plist><dict><key>duration</key>");
    EXPECT_EQ(engine::ParticleSystem::create("bad_particle.plist"), nullptr);
    // Well-formed this time, but with values out of range: the system is still created, its
    // particle count held to 100000 at most and its negative life raised to 0.
    writeFile("odd_particle.plist",
              "<plist><dict><key>duration</key><real>0.1</real><key>maxParticles</key><integer>999999999</integer>"
              "<key>particleLifespan</key><real>-5</real></dict></plist>");
    engine::ParticleSystem* odd = engine::ParticleSystem::create("odd_particle.plist");
    ASSERT_NE(odd, nullptr);
    EXPECT_LE(odd->getTotalParticles(), 100000u);
    EXPECT_EQ(odd->getLife(), 0);
    odd->setAutoRemoveOnFinish(true);
    scene()->addChild(odd, 0, 9);
    // 7 frames are 0.117 s, just past the 0.1 s of emission. Particles with a life of 0 add
    // nothing to that, so the system is finished and gone.
    tick(7);
    EXPECT_EQ(scene()->getChildByTag(9), nullptr);
}

TEST_F(Effects, TileMapFromThePackIsANodeWithLayersAndObjectGroups) {
    engine::TMXTiledMap* map = engine::TMXTiledMap::create("engine/sample.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), Size(6, 4));
    EXPECT_EQ(map->getTileSize(), Size(32, 32));
    EXPECT_EQ(map->getContentSize(), Size(192, 128));
    EXPECT_EQ(map->propertyNamed("title").asString(), "engine sample");
    EXPECT_EQ(map->describeExtra(), "file=engine/sample.tmx");
    scene()->addChild(map);

    engine::TMXLayer* ground = map->layerNamed("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getParent(), map);
    EXPECT_EQ(ground->getLayerSize(), Size(6, 4));
    EXPECT_EQ(ground->getContentSize(), Size(192, 128));
    EXPECT_EQ(ground->tileGIDAt(Vec2(0, 0)), 1u);
    EXPECT_EQ(ground->tileGIDAt(Vec2(5, 3)), 1u + (5 + 3) % 4);
    EXPECT_EQ(ground->tileGIDAt(Vec2(6, 0)), 0u);  // outside
    EXPECT_EQ(ground->tileGIDAt(Vec2(-1, 2)), 0u);
    // Layer rows count down from the top while node positions count up from the bottom: row 0 of 4
    // starts at (4 - 1 - 0) * 32 = 96.
    EXPECT_EQ(ground->positionAt(Vec2(1, 0)), Vec2(32, 96));  // row 0 is the top row
    EXPECT_EQ(ground->getTexture()->getContentSize(), Size(128, 64));
    ASSERT_NE(ground->getTileSet(), nullptr);
    EXPECT_EQ(ground->getTileSet()->name, "tiles");

    // The same decorations in three encodings.
    for (const char* name : {"deco_zlib", "deco_gzip", "deco_plain"}) {
        engine::TMXLayer* layer = map->layerNamed(name);
        ASSERT_NE(layer, nullptr) << name;
        EXPECT_EQ(layer->tileGIDAt(Vec2(1, 1)), 5u) << name;
        // In the file the flip bits share one number with the tile id. tileGIDAt() takes them out
        // of its result, leaving 6, and hands them over through the pointer, which the caller may
        // leave out.
        uint32_t flags = 0;
        EXPECT_EQ(layer->tileGIDAt(Vec2(2, 1), &flags), 6u) << name;
        EXPECT_EQ(flags, engine::kTMXFlippedHorizontally) << name;
        EXPECT_EQ(layer->tileGIDAt(Vec2(0, 0)), 0u) << name;
    }
    EXPECT_FALSE(map->layerNamed("deco_gzip")->isVisible());
    EXPECT_EQ(map->layerNamed("deco_plain")->getOpacity(), 128);
    EXPECT_EQ(map->layerNamed("nothing"), nullptr);

    EXPECT_EQ(map->objectGroupNamed("drop_point"), nullptr);
    engine::TMXObjectGroup* entry = map->objectGroupNamed("entry");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->getObjects().size(), 2u);
    const engine::ValueMap* second = entry->objectNamed("entry2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->stringFor("y"), "96.5");
    EXPECT_EQ(second->intFor("speed"), 3);
    EXPECT_EQ(second->stringFor("kind"), "dog");
    EXPECT_EQ(entry->objectNamed("entry3"), nullptr);
    EXPECT_EQ(map->objectGroupNamed("hero")->objectNamed("out1")->stringFor("x"), "96");
}

TEST_F(Effects, MissingOrDamagedMapsGiveNoNode) {
    EXPECT_EQ(engine::TMXTiledMap::create("map/level99.tmx"), nullptr);
    EXPECT_TRUE(logContains("map file not found: map/level99.tmx"));
    writeFile("cut.tmx", "<map width=\"2\" height=\"2\" tilewidth=\"8\"");
    EXPECT_EQ(engine::TMXTiledMap::create("cut.tmx"), nullptr);
    EXPECT_TRUE(logContains("cut.tmx"));

    // A layer with broken data still gives the map, with that layer empty.
    writeFile("half.tmx",
              "<map width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
              "<tileset firstgid=\"1\" name=\"t\"><image source=\"nowhere.png\" width=\"8\" height=\"8\"/></tileset>"
              "<layer name=\"ground\" width=\"2\" height=\"1\"><data encoding=\"base64\" compression=\"zlib\">AAAA</data></layer>"
              "<layer name=\"top\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,0</data></layer>"
              "<objectgroup name=\"hero\"><object name=\"out1\" x=\"1\" y=\"2\"/></objectgroup></map>");
    engine::TMXTiledMap* map = engine::TMXTiledMap::create("half.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->layerNamed("ground")->getTiles().empty());
    // The position is inside the 2 x 1 layer, but the tile list is empty, so the lookup has to
    // give 0 and not index into the list.
    EXPECT_EQ(map->layerNamed("ground")->tileGIDAt(Vec2(0, 0)), 0u);
    EXPECT_EQ(map->layerNamed("top")->tileGIDAt(Vec2(0, 0)), 1u);
    EXPECT_FALSE(map->layerNamed("top")->getTexture()->isValid());  // its image is missing
    EXPECT_TRUE(logContains("image not found"));
    EXPECT_NE(map->objectGroupNamed("hero")->objectNamed("out1"), nullptr);
}

}  // namespace
}  // namespace drawingtest
