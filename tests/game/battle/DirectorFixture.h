#pragma once
// Battles on small maps and wave files written into the test's writable folder: entries,
// turrets and drop points where a test puts them, and timelines built from tables.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "BattleFixture.h"
#include "actors/Hero.h"
#include "actors/Sp01.h"
#include "actors/Turret.h"
#include "actors/WeaponManager.h"
#include "battle/HudLayer.h"
#include "battle/IOBuiledLay.h"
#include "battle/MapDepth.h"
#include "battle/Sp01Boss.h"
#include "battle/Sp01Pool.h"
#include "battle/darklayerba.h"
#include "battle/ppavger.h"
#include "engine/core/Scene.h"
#include "engine/data/Plist.h"

namespace battletest {

// One spawn queue: its number (entry), the frames between names, the names.
struct Queue {
    int number = 1;
    float delay = 0.0f;
    std::vector<std::string> names;
};
struct Timeline {
    float startTime = 0.0f;
    std::vector<Queue> queues;
};
using Wave = std::vector<Timeline>;

inline engine::ValueMap waveFileData(int outNum, const std::vector<Wave>& waves) {
    engine::ValueMap file;
    file.set("waveNum", engine::Value(static_cast<int>(waves.size())));
    file.set("outNum", engine::Value(outNum));
    for (size_t w = 0; w < waves.size(); ++w) {
        engine::ValueVector lines;
        for (const Timeline& t : waves[w]) {
            engine::ValueMap line;
            line.set("startTime", engine::Value(t.startTime));
            for (const Queue& q : t.queues) {
                engine::ValueVector names;
                for (const std::string& n : q.names) names.emplace_back(n);
                line.set("out" + std::to_string(q.number),
                         engine::Value(engine::ValueMap{{"delay", engine::Value(q.delay)},
                                                        {"duilie", engine::Value(std::move(names))}}));
            }
            lines.emplace_back(std::move(line));
        }
        file.set("wave" + std::to_string(w + 1),
                 engine::Value(engine::ValueMap{{"timelines", engine::Value(std::move(lines))}}));
    }
    return file;
}

// A map object in map space (y up); written the editor's way (top-left, y down).
struct MapObject {
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    std::vector<std::pair<std::string, std::string>> properties;
    float width = 0.0f;
    float height = 0.0f;
};

struct MapPlan {
    int widthTiles = 40;
    int heightTiles = 20;
    std::vector<engine::Vec2> entries{{20.0f, 300.0f}, {1260.0f, 300.0f}};
    engine::Vec2 hero{640.0f, 320.0f};
    std::vector<MapObject> turrets;     // "paota_point" when any
    std::vector<MapObject> dropPoints;  // "drop_point" when any
    std::vector<MapObject> peopleWalls; // "collide_people" boxes
};

inline std::string tmxText(const MapPlan& plan) {
    const float mapHeight = static_cast<float>(plan.heightTiles * 32);
    auto object = [mapHeight](const MapObject& o) {
        std::string s = "  <object name=\"" + o.name + "\" x=\"" + std::to_string(o.x) + "\" y=\"" +
                        std::to_string(mapHeight - o.y - o.height) + "\"";
        if (o.width > 0.0f || o.height > 0.0f) {
            s += " width=\"" + std::to_string(o.width) + "\" height=\"" + std::to_string(o.height) + "\"";
        }
        if (o.properties.empty()) return s + "/>\n";
        s += ">\n   <properties>\n";
        for (const auto& [k, v] : o.properties) s += "    <property name=\"" + k + "\" value=\"" + v + "\"/>\n";
        return s + "   </properties>\n  </object>\n";
    };
    auto group = [&](const std::string& name, const std::vector<MapObject>& objects) {
        std::string s = " <objectgroup name=\"" + name + "\">\n";
        for (const MapObject& o : objects) s += object(o);
        return s + " </objectgroup>\n";
    };
    std::vector<MapObject> entries;
    for (size_t i = 0; i < plan.entries.size(); ++i) {
        entries.push_back({"entry" + std::to_string(i + 1), plan.entries[i].x, plan.entries[i].y, {}});
    }
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.2\" orientation=\"orthogonal\" "
                    "renderorder=\"right-down\" width=\"" +
                    std::to_string(plan.widthTiles) + "\" height=\"" + std::to_string(plan.heightTiles) +
                    "\" tilewidth=\"32\" tileheight=\"32\">\n";
    s += group("entry", entries);
    s += group("hero", {{"out1", plan.hero.x, plan.hero.y, {}}});
    s += group("collide_people", plan.peopleWalls);
    s += group("collide_bullet", {});
    if (!plan.turrets.empty()) s += group("paota_point", plan.turrets);
    if (!plan.dropPoints.empty()) s += group("drop_point", plan.dropPoints);
    return s + "</map>\n";
}

class DirectorTest : public StageTest {
protected:
    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream(writablePath(name), std::ios::binary) << text;
    }

    // The shared battle on the plan's map and the given waves.
    void build(const std::vector<Wave>& waves, const MapPlan& plan = {}, int outNum = 4) {
        writeFile("waves.plist", engine::plist::write(waveFileData(outNum, waves)));
        buildFromFile(writablePath("waves.plist"), plan);
    }

    void buildFromFile(const std::string& waveFile, const MapPlan& plan = {}) {
        writeFile("map.tmx", tmxText(plan));
        StageTest::build(writablePath("map.tmx"), waveFile);
        state->setStopSp01Move(false);
        if (director) script = director->getm_pdarklayerba();
        steps.clear();
    }

    Sp01* active(size_t i) const { return static_cast<Sp01*>(director->getm_pSp01s()->objectAtIndex(i)); }
    size_t activeCount() const { return director->getm_pSp01s()->count(); }
    size_t poolSize(int kind) const { return director->getPool(kind)->getm_pSp01s()->count(); }
    // Finishes every active enemy; the director takes them off in its next frame.
    void finishAll() {
        for (engine::Ref* r : *director->getm_pSp01s()) static_cast<Sp01*>(r)->setm_bRemove(true);
    }

    // The frame that enters the scene moves no enemy: the tests count frames from here. Set
    // after the HUD's build, which clears the stop.
    void beforeFirstFrame() override { state->setStopSp01Move(true); }

    darklayerba* script = nullptr;
};

}  // namespace battletest
