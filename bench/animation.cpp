// Animation loading, cold (every file read, copied and parsed) and warm (cache hits), and one
// frame of 300 playing animation nodes through the director.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "animation/MigAnimationCache.h"
#include "animation/MigSpriteNode.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/core/Scene.h"
#include "engine/draw/SpriteFrameCache.h"

namespace {

struct AnimFile {
    std::string file, sheet, clip;
};

// Every animation of the sample pack, as the actors load them.
const std::vector<AnimFile>& packFiles() {
    // The folder is scanned on the first call only; later calls return the same list, in whatever
    // order the directory gave.
    static const std::vector<AnimFile> files = [] {
        std::vector<AnimFile> out;
        const std::string dir = std::string(EMBERFOLD_RESOURCES_DIR) + "/anim";
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".dat" && ext != ".xml") continue;
            const std::string stem = e.path().stem().string();
            // A stem present in both formats counts once, as its .dat: a.dat and a.xml give one
            // entry, a.dat with a.plist.
            if (ext == ".xml" && std::filesystem::exists(e.path().parent_path() / (stem + ".dat"))) continue;
            out.push_back({e.path().filename().string(), stem + ".plist", ""});
        }
        return out;
    }();
    return files;
}

// Sets up the log, resource root and writable folder for one benchmark function and takes them
// down when it returns, so the next starts without its director or caches.
class World {
public:
    World() {
        engine::setLogSink([](const engine::LogLine&) {});
        std::string pattern = (std::filesystem::temp_directory_path() / "emberfold-bench-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place. If it fails, m_dir stays empty and the destructor
        // removes nothing.
        if (mkdtemp(pattern.data())) m_dir = pattern + "/";
        engine::FileUtils::getInstance()->setResourceRoot(EMBERFOLD_RESOURCES_DIR);
        engine::FileUtils::getInstance()->setWritablePath(m_dir);
    }
    ~World() {
        engine::Director::purgeDirector();
        MigAnimationCache::purgeAll();
        engine::SpriteFrameCache::destroyInstance();
        // Drained after the director and caches are gone, so that objects they left in the pool go
        // too. The log sink is reset last, which keeps teardown silent.
        engine::AutoreleasePool::instance().drain();
        std::error_code ignored;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ignored);
        engine::setLogSink({});
    }

private:
    std::string m_dir;
};

void loadAll() {
    for (const AnimFile& f : packFiles()) {
        MigSpriteNode* node = MigSpriteNode::create(f.file, f.sheet, "anim/", true, f.clip, 0.1f);
        benchmark::DoNotOptimize(node);
    }
    // Nothing here keeps the nodes, so the drain stops them piling up from pass to pass. It lies
    // inside the timed region, so their release is part of the figure.
    engine::AutoreleasePool::instance().drain();
}

void BM_LoadAllAnimationsCold(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        state.PauseTiming();
        // Both caches are emptied with the clock stopped, before every pass; otherwise only the
        // first pass would be cold.
        MigAnimationCache::purgeAll();
        engine::SpriteFrameCache::destroyInstance();
        state.ResumeTiming();
        loadAll();
    }
    state.counters["files"] = static_cast<double>(packFiles().size());
}
BENCHMARK(BM_LoadAllAnimationsCold)->Unit(benchmark::kMillisecond);

void BM_LoadAllAnimationsWarm(benchmark::State& state) {
    World world;
    // This untimed pass fills the caches, so the measured ones find them full.
    loadAll();
    for (auto _ : state) loadAll();
    state.counters["files"] = static_cast<double>(packFiles().size());
}
BENCHMARK(BM_LoadAllAnimationsWarm)->Unit(benchmark::kMillisecond);

void BM_FrameOf300PlayingNodes(benchmark::State& state) {
    World world;
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    // One frame runs before the loop, which keeps the start of the scene out of the measurement.
    director->mainLoop(1.0f / 60);
    static const char* kinds[] = {"chef",   "dama",   "boy",    "girl",   "dog",
                                  "zombie", "police", "worker", "boss01", "zhizhu"};
    static const char* clips[] = {"walk_up", "walk_down", "attack_up", "attack_down"};
    for (int i = 0; i < 300; ++i) {
        const std::string kind = kinds[i % 10];
        MigSpriteNode* node =
            MigSpriteNode::create(kind + ".dat", kind + ".plist", "anim/", true, "walk_up", 0.1f);
        // Dividing by 10 before taking the clip gives every kind all four clips; i % 4 would reach
        // only 20 of the 40 pairs. Node 57 is a worker playing walk_down, in column 17 and row 2,
        // at (680, 60).
        node->runAnimation(clips[(i / 10) % 4], 0, true);
        node->setPosition(static_cast<float>(i % 20) * 40.0f, static_cast<float>(i / 20) * 30.0f);
        scene->addChild(node);
    }
    // The fixed step advances the animations equally in each iteration, however long the frame
    // really took.
    for (auto _ : state) director->mainLoop(1.0f / 60);
    state.counters["nodes"] = 300;
}
BENCHMARK(BM_FrameOf300PlayingNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
