#pragma once
// The level screen of the current chapter: 8 level buttons (2 rows of 4) showing the chapter and
// level numbers and, once cleared, the grade; the current level carries a light sweep. An open
// level leads on to the store hub. Carries the chapter screen's side buttons, polls the cloud every
// frame and ends the game with a message once another device has taken over the progress.
#include "cloud/PlayfabHelper.h"
#include "engine/core/Layer.h"

namespace engine {
class Sprite;
}
class SpriteButton;

class UILittleLevelLayer : public engine::Layer, public PlayfabHelper::PlayfabSyncListener {
public:
    static constexpr int kLevelCount = 8;
    // Inside an open level's button.
    static constexpr int kSweepTag = 100;

    ENGINE_CREATE_FUNC(UILittleLevelLayer)

    bool init() override;
    void update(float dt) override;
    // Shows the sweep on the current level's button only.
    void updateView();

    // Button handlers; the level buttons carry their level (0-7) as their tag.
    void onSmallLevelItemPressed(engine::Ref* sender);
    void onContinuePressed(engine::Ref* sender);
    void onReturnPressed(engine::Ref* sender);
    void onZuanPanPressed(engine::Ref* sender);
    void onTaskPressed(engine::Ref* sender);
    void huodongPressed(engine::Ref* sender);
    void onStorePressed(engine::Ref* sender);

    void OnCurrentProgressOutdated() override;

    // For tests and the host.
    SpriteButton* getLevelButton(int level) const;
    engine::Sprite* getTitle() const { return m_pTitle; }

protected:
    UILittleLevelLayer() = default;

private:
    void addLevelButton(int level);

    engine::Sprite* m_pTitle = nullptr;  // a child; the tree holds it
};
