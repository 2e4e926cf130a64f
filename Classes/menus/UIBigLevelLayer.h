#pragma once
// The chapter screen: a carousel of the campaign's 18 chapters (6 for each of the 3 difficulties,
// item = difficulty * 6 + chapter) from which the player picks a chapter for the level screen,
// with the side buttons it shares with the level screen. Polls the cloud every frame and ends the
// game with a message once another device has taken over the progress.
#include "cloud/PlayfabHelper.h"
#include "engine/core/Layer.h"

class BigLevelScroolView;

class UIBigLevelLayer : public engine::Layer, public PlayfabHelper::PlayfabSyncListener {
public:
    static constexpr int kItemCount = 18;
    static constexpr int kChaptersPerDifficulty = 6;
    static constexpr float kItemWidth = 358.0f;
    static constexpr float kItemHeight = 257.0f;
    static constexpr float kItemGap = -45.0f;
    static constexpr float kMinItemScale = 0.5f;
    static constexpr uint8_t kLockedTint = 110;

    ENGINE_CREATE_FUNC(UIBigLevelLayer)

    bool init() override;
    void update(float dt) override;

    // The carousel's handlers: a tap on an item, a fling released.
    void onClickCallBack(engine::Ref* sender);
    void onSelectCallBack(engine::Ref* sender);
    // Button handlers.
    void onContinuePressed(engine::Ref* sender);
    void onReturnPressed(engine::Ref* sender);
    void huodongPressed(engine::Ref* sender);
    void onStorePressed(engine::Ref* sender);
    void onZuanPanPressed(engine::Ref* sender);
    void onTaskPressed(engine::Ref* sender);

    void OnCurrentProgressOutdated() override;

    // For tests and the host: the carousel is the screen's child.
    BigLevelScroolView* getCarousel() const;

protected:
    UIBigLevelLayer() = default;

private:
    // Sets the selection when chapter (index / 6, index mod 6) is open; false otherwise.
    static bool selectIfOpen(int index);
};
