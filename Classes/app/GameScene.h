#pragma once
// The scene that holds a battle: the level loader adds the battle layer at depth 0 and the HUD at 1.
#include "engine/core/Scene.h"

class GameScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(GameScene)

protected:
    GameScene() = default;
};
