/*
 * Plays a timed handover between two scenes, with a fade as the visible form of it. The transition
 * holds a reference to both scenes: the incoming one from initWithDuration(), the outgoing one
 * from setOutScene(), which has to come before onEnter() for the old scene to get its notice.
 * update() then adds up time and reports it through progressChanged() until finish() retires the
 * old scene and passes the new one to the director.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"

namespace engine {

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    setAnchorPoint(Vec2{0.5f, 0.5f});
    ignoreAnchorPointForPosition(true);
    return true;
}

TransitionScene::~TransitionScene() {
    safeRelease(m_inScene);
    safeRelease(m_outScene);
}

// A null incoming scene fails the init, so onEnter() can use m_inScene without a check.
bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!Scene::init() || !inScene) return false;
    m_duration = std::max(0.0f, duration);
    inScene->retain();
    m_inScene = inScene;
    return true;
}

void TransitionScene::setOutScene(Scene* outScene) {
    assignRetained(m_outScene, outScene);
}

// A zero duration counts as complete at once, which also avoids dividing by zero. Otherwise 0.3 s
// of 1.2 s gives 0.25.
float TransitionScene::getProgress() const {
    if (m_finished || m_duration <= 0.0f) return 1.0f;
    return static_cast<float>(std::clamp(m_elapsed / m_duration, 0.0, 1.0));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    if (m_outScene) m_outScene->onExitTransitionDidStart();
    m_inScene->onEnter();
    progressChanged(0.0f);
    // Last among the updates, so the old scene still gets the update of the frame the fade ends in.
    scheduleUpdateWithPriority(std::numeric_limits<int>::max());
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
}

void TransitionScene::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    const float progress = getProgress();
    m_showingIn = progress >= 0.5f;
    progressChanged(progress);
    // The tolerance ends the transition on the expected frame when the summed frame times fall a
    // hair short of the duration.
    if (m_elapsed + Scheduler::kTimeTolerance >= m_duration) finish();
}

void TransitionScene::finish() {
    if (m_finished) return;
    m_finished = true;
    m_showingIn = true;
    progressChanged(1.0f);
    unscheduleUpdate();
    retain();  // the director lets go of us below
    if (m_outScene) {
        if (m_outScene->isRunning()) m_outScene->onExit();
        m_outScene->cleanup();
        m_outScene->autorelease();  // nodes of the old scene live until the pool drains
        // The reference taken in setOutScene() has passed to the pool, so the pointer is cleared
        // to keep the destructor from releasing it again.
        m_outScene = nullptr;
    }
    Scene* in = m_inScene;
    Director::getInstance()->transitionFinished(this, in);
    release();
}

std::string TransitionScene::describeExtra() const {
    std::string text = "in=" + (m_inScene ? m_inScene->getClassName() : std::string("none"));
    text += " out=" + (m_outScene ? m_outScene->getClassName() : std::string("none"));
    return text;
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B{0, 0, 0});
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    TransitionFade* fade = new (std::nothrow) TransitionFade();
    if (fade && fade->initWithDuration(duration, scene)) {
        fade->m_color = color;
        fade->autorelease();
        return fade;
    }
    delete fade;
    return nullptr;
}

void TransitionFade::progressChanged(float progress) {
    // Up to solid at the middle, then back down over the new scene.
    const float cover = progress < 0.5f ? progress * 2.0f : (1.0f - progress) * 2.0f;
    // Progress 0.25 and 0.75 both give cover 0.5, and 127.5 rounds to 128.
    m_coverOpacity = static_cast<uint8_t>(std::clamp(std::lround(cover * 255.0f), 0L, 255L));
}

std::string TransitionFade::describeExtra() const {
    return TransitionScene::describeExtra() + " cover=" + std::to_string(m_coverOpacity);
}

}  // namespace engine
