// Engine frames of a busy scene: actors that each have a per-frame update that moves them and
// re-sorts them by depth (the map's depth rule) and a running action. Measured at the game's size
// and at ten and a hundred times it, so the per-node figures show whether the cost grows linearly:
//   BM_EngineFrame    one ordinary frame;
//   BM_SceneReplace   the frame that replaces such a scene (take-down, cleanup and release).
// The counter "per_node" gives the time per node (seconds, with an SI prefix).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/Engine.h"

namespace {

class Actor : public engine::Node {
public:
    ENGINE_CREATE_FUNC(Actor)
    void update(float dt) override {
        m_phase += dt;
        setPositionY(getPositionY() + (m_phase > 1.0f ? -1.0f : 1.0f));
        if (m_phase > 2.0f) m_phase = 0.0f;
        // Depth follows y, as actors on the map do: higher on screen is further back.
        getParent()->reorderChild(this, std::abs(2147483647 - static_cast<int>(getPositionY())));
    }

private:
    float m_phase = 0.0f;
};

engine::Scene* busyScene(int count) {
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < count; ++i) {
        Actor* actor = Actor::create();
        actor->setPosition(static_cast<float>(i % 800), static_cast<float>((i * 37) % 480));
        scene->addChild(actor);
        actor->scheduleUpdate();
        actor->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(0.5f, {10, 0}), engine::MoveBy::create(0.5f, {-10, 0}), nullptr)));
    }
    return scene;
}

void perNode(benchmark::State& state, int count) {
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_node"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    director->mainLoop(1.0f / 60);
    engine::Scene* scene = busyScene(count);
    director->replaceScene(scene);
    director->mainLoop(1.0f / 60);
    director->mainLoop(1.0f / 60);
    for (auto _ : state) {
        director->mainLoop(1.0f / 60);
    }
    perNode(state, count);
    engine::Director::purgeDirector();
}
BENCHMARK(BM_EngineFrame)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);

void BM_SceneReplace(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    director->mainLoop(1.0f / 60);
    for (auto _ : state) {
        state.PauseTiming();
        director->replaceScene(busyScene(count));
        director->mainLoop(1.0f / 60);
        director->mainLoop(1.0f / 60);
        director->replaceScene(engine::Scene::create());
        state.ResumeTiming();
        director->mainLoop(1.0f / 60);
    }
    perNode(state, count);
    engine::Director::purgeDirector();
}
BENCHMARK(BM_SceneReplace)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace
