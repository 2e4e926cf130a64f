#pragma once
// Scenes, and the transitions the director plays between them.
#include "engine/core/Layer.h"
#include "engine/core/Node.h"

namespace engine {

// The root of a screen: covers the design screen like a layer.
class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    bool init() override;

protected:
    Scene() = default;
};

// A scene that stands in while one scene hands over to another. The incoming scene enters when
// the transition starts; the outgoing one keeps running until the end, then exits. Touches are
// not dispatched while a transition plays.
class TransitionScene : public Scene {
public:
    ~TransitionScene() override;

    Scene* getInScene() const { return m_inScene; }
    Scene* getOutScene() const { return m_outScene; }
    float getDuration() const { return m_duration; }
    // 0..1 through the transition.
    float getProgress() const;
    // True once the incoming scene is the one shown (the second half).
    bool isShowingInScene() const { return m_showingIn; }
    bool isFinished() const { return m_finished; }

    // Director side: the scene being left (may be null), then the per-frame progress.
    void setOutScene(Scene* outScene);
    void update(float dt) override;
    // Ends the transition now (a newer scene change supersedes it).
    void finish();

    void onEnter() override;
    void onExit() override;
    std::string describeExtra() const override;

protected:
    TransitionScene() = default;
    bool initWithDuration(float duration, Scene* inScene);
    // Called as the progress moves (0..1).
    virtual void progressChanged(float) {}

    Scene* m_inScene = nullptr;
    Scene* m_outScene = nullptr;
    float m_duration = 0.0f;
    double m_elapsed = 0.0;
    bool m_showingIn = false;
    bool m_finished = false;
};

// Fades the old scene out to a colour (black by default), then the new one in: half the
// duration each way.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);

    // Opacity of the colour over the screen now (0 clear, 255 solid).
    uint8_t getCoverOpacity() const { return m_coverOpacity; }
    const Color3B& getCoverColor() const { return m_color; }
    std::string describeExtra() const override;

protected:
    TransitionFade() = default;
    void progressChanged(float progress) override;

private:
    Color3B m_color{0, 0, 0};
    uint8_t m_coverOpacity = 0;
};

}  // namespace engine
