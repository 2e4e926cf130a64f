#pragma once
// Empty stand-ins for the screens the router opens before those screens exist. Each has the name
// of the screen it stands for, so tree dumps, the host's exit line and lookups by class name read
// the same before and after the real screen lands. Swap a route to the real class in
// UISetLayerbRouter.cpp when it does.
#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

namespace placeholder {

// How often a stand-in's set-up ran, by screen name (the router tests read it).
int setUpCount(const std::string& screen);
void resetSetUpCounts();
void countSetUp(const std::string& screen);

// The store hub comes ready-made as a scene.
class UIStoreLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(UIStoreLayer)
    static engine::Scene* scene();
    bool init() override;

protected:
    UIStoreLayer() = default;
};

}  // namespace placeholder
