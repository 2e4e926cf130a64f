/*
 * Keeps a tally of screen set-ups by name in one function-local table, and builds the empty store
 * screen, whose init adds to that tally.
 */
#include "menus/PlaceholderScreens.h"

#include <map>

namespace placeholder {
namespace {
std::map<std::string, int>& counts() {
    static std::map<std::string, int> table;
    return table;
}
}  // namespace

int setUpCount(const std::string& screen) {
    // Uses find, as operator[] would add a zero entry for each unknown name asked about.
    const auto it = counts().find(screen);
    return it == counts().end() ? 0 : it->second;
}

void resetSetUpCounts() {
    counts().clear();
}

void countSetUp(const std::string& screen) {
    ++counts()[screen];
}

engine::Scene* UIStoreLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (UIStoreLayer* layer = UIStoreLayer::create()) scene->addChild(layer);
    return scene;
}

bool UIStoreLayer::init() {
    if (!engine::Layer::init()) return false;
    countSetUp("UIStoreLayer");
    return true;
}

}  // namespace placeholder
