#pragma once
// The chapter and level screens in the menus' test world: building them as the router shows them,
// their buttons, the cloud listener registry and the save file's bytes.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "cloud/PlayfabHelper.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace menutest {

class ScreenWorldTest : public MenuWorldTest {
protected:
    // The screen alone in a running scene, as the router leaves it once the fade is over.
    template <class Screen>
    Screen* show() {
        engine::Scene* scene = engine::Scene::create();
        Screen* screen = Screen::create();
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        scene->addChild(screen);
        runScene(scene);
        return screen;
    }
    static bool isSyncListener(const PlayfabHelper::PlayfabSyncListener* listener) {
        const auto& all = PlayfabHelper::outdateListeners;
        return std::find(all.begin(), all.end(), listener) != all.end();
    }
    std::vector<uint8_t> saveBytes() const {
        std::ifstream in(writablePath("emberfold_db"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool loggedNoFrame() const { return logContains("no frame"); }
};

}  // namespace menutest
