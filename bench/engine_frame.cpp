// One engine frame of a busy battle: 2,000 actors, each with a per-frame update that moves it
// and re-sorts it by depth (the map's depth rule), and a running action.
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

void BM_EngineFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);
    for (int i = 0; i < count; ++i) {
        Actor* actor = Actor::create();
        actor->setPosition(static_cast<float>(i % 800), static_cast<float>((i * 37) % 480));
        scene->addChild(actor);
        actor->scheduleUpdate();
        actor->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(0.5f, {10, 0}), engine::MoveBy::create(0.5f, {-10, 0}), nullptr)));
    }
    director->mainLoop(1.0f / 60);
    for (auto _ : state) {
        director->mainLoop(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * count);
    engine::Director::purgeDirector();
}
BENCHMARK(BM_EngineFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
