// The scene router and the sprite-sheet swaps of the game state.
#include <string>
#include <vector>

#include "battle/LoadingLayer.h"
#include "menus/UIBigLevelLayer.h"
#include "menus/UILittleLevelLayer.h"
#include "menus/UIMainMenuLayer.h"
#include "shop/UIStoreLayer.h"
#include "state/UISetLayerb.h"
#include "engine/core/Director.h"
#include "engine/system/Log.h"
#include "engine/core/Scene.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"

namespace {

constexpr float kFadeSeconds = 0.4f;

// The screens of the road.
engine::Layer* makeMainMenu() {
    return UIMainMenuLayer::create();
}
engine::Layer* makeBigLevel() {
    return UIBigLevelLayer::create();
}
engine::Layer* makeLittleLevel() {
    return UILittleLevelLayer::create();
}
engine::Layer* makeLoading() {
    return LoadingLayer::create();
}
engine::Scene* makeStoreScene() {
    return UIStoreLayer::scene();
}

// Class names of the screens the router has built, in order, until cleared. A screen that is
// replaced within the same frame is listed too: the boot opens the chapter screen and then the
// main menu, which adds both.
std::vector<std::string> s_builtScreens;

struct Sheet {
    const char* plist;
    const char* texture;
};
// A single picture registered as a frame, so that it is found by name like a frame from a sheet.
struct SingleFrame {
    const char* name;
    const char* file;
};

// Load order of the two sets.
constexpr Sheet kMenuSheetsFirst[] = {
    {"pic/commonPic.plist", "pic/commonPic.png"},   {"pic/text_common.plist", "pic/text_common.png"},
    {"extension/mf_p.plist", "extension/mf_p.png"}, {"pic/text_ui2.plist", "pic/text_ui2.png"},
    {"pic/text_ui1.plist", "pic/text_ui1.png"},     {"pic/ui_store1.plist", "pic/ui_store1.png"},
};
// The names leave out the folder: "queren.png" stands for the file in extension/chaifen.
constexpr SingleFrame kMenuFrames[] = {
    {"mfmmloew.png", "mfmmloew.png"},
    {"pai_jinsdfbi2.png", "extension/pai_jinsdfbi2.png"},
    {"pai_zuanssdfhi02.png", "extension/pai_zuanssdfhi02.png"},
    {"pai_jbbsdafz02.png", "extension/pai_jbbsdafz02.png"},
    {"pai_zssdfabz02.png", "extension/pai_zssdfabz02.png"},
    {"6822.png", "extension/6822.png"},
    {"68.png", "extension/68.png"},
    {"an_huodong.png", "extension/an_huodong.png"},
    {"queren.png", "extension/chaifen/queren.png"},
    {"fengmianzi5.png", "fengmianzi5.png"},
};
constexpr Sheet kBattleSheets[] = {
    {"pic/commonPic.plist", "pic/commonPic.png"},
    {"pic/text_common.plist", "pic/text_common.png"},
    {"extension/mf_p.plist", "extension/mf_p.png"},
    {"pic/pic_In_gameUI.plist", "pic/pic_In_gameUI.png"},
    {"pic/picInGame_fullScreen.plist", "pic/picInGame_fullScreen.png"},
    {"pic/picInGameBlood.plist", "pic/picInGameBlood.png"},
    {"pic/picInGameJinBi.plist", "pic/picInGameJinBi.png"},
    {"pic/text_game.plist", "pic/text_game.png"},
};
constexpr SingleFrame kBattleFrames[] = {
    {"pai_jinsdfbi2.png", "extension/pai_jinsdfbi2.png"},
    {"pai_zuanssdfhi02.png", "extension/pai_zuanssdfhi02.png"},
    {"pai_jbbsdafz02.png", "extension/pai_jbbsdafz02.png"},
    {"pai_zssdfabz02.png", "extension/pai_zssdfabz02.png"},
    {"68.png", "extension/68.png"},
    {"queren.png", "extension/chaifen/queren.png"},
};
// Kept apart from the other battle sheets so that it loads after the single frames.
constexpr Sheet kBattleSheetsLast[] = {{"pic/ui_store1.plist", "pic/ui_store1.png"}};

// Run this before loading a set, not after: newly loaded frames that no sprite uses yet would
// count as unused and be dropped again.
void releaseUnused() {
    // The screens of the set being left are gone by now, so their frames and textures are unused.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    // Textures come second, because a frame that is still cached keeps its texture in use.
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

// The array is taken by reference so that its length is deduced; a new row in a table needs no
// count changed.
template <size_t N>
void loadSheets(const Sheet (&sheets)[N]) {
    for (const Sheet& sheet : sheets)
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.plist, sheet.texture);
}

template <size_t N>
void loadFrames(const SingleFrame (&frames)[N]) {
    for (const SingleFrame& frame : frames)
        engine::SpriteFrameCache::getInstance()->addSpriteFrameWithImage(frame.name, frame.file);
}

// Fades to the scene and records its id at once, without waiting for the fade to end. The ids
// passed in are 0 for the main menu, 2 for the level list, 3 for the chapter screen, 4 for the
// store and 5 for loading. When two replacements follow each other, the later id stands: the
// boot's 3 becomes 0 if the main menu opens.
void replaceWithScene(UISetLayerb* state, engine::Scene* scene, int32_t sceneId) {
    if (!scene) scene = engine::Scene::create();  // a screen whose set-up failed: the fade shows nothing
    if (scene) {
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, scene));
    }
    state->m_nSceneId = sceneId;
}

// Puts a layer into a new scene of its own. If the layer could not be created, the empty scene is
// still shown and the id still changes, but no name is recorded.
void replaceWithScreen(UISetLayerb* state, engine::Layer* screen, int32_t sceneId) {
    engine::Scene* scene = engine::Scene::create();
    if (scene && screen) {
        s_builtScreens.push_back(screen->getClassName());
        scene->addChild(screen);
    }
    replaceWithScene(state, scene, sceneId);
}

}  // namespace

void UISetLayerb::replaceToMainMenu() {
    // The desktop host's --level: the first time the menu would open, go straight to that level.
    int d = 0;
    int c = 0;
    int l = 0;
    if (LoadingLayer::takeStartLevelRequest(&d, &c, &l)) {
        // The selection is stored first because replaceToLoading builds its screen during the call
        // and takes no level as an argument.
        m_nCurDifficult = d;
        m_nCurBigLevel = c;
        m_nCurLittleLevel = l;
        replaceToLoading();
        return;
    }
    replaceWithScreen(this, makeMainMenu(), 0);
}

void UISetLayerb::replaceToBigLevelUI() {
    replaceWithScreen(this, makeBigLevel(), 3);
}

void UISetLayerb::replaceToLittleLevelUI() {
    replaceWithScreen(this, makeLittleLevel(), 2);
}

void UISetLayerb::replaceToUIStore() {
    bool gunOneUnlocked = false;
    // One entry equal to 1 anywhere in the list is enough: 0, 3 leaves the flag false, and 0, 1
    // sets it.
    for (const int32_t gun : m_vUnClockGuns) gunOneUnlocked = gunOneUnlocked || gun == 1;
    // The store is skipped only when both conditions hold; a finished tutorial or an unlocked gun
    // 1 is enough to open it.
    if (!m_bStoreTeachingDone && !gunOneUnlocked) {
        // Nothing to buy yet and the store tutorial would have nothing to show: straight into the level.
        replaceToLoading();
        return;
    }
    // The store makes its own scene, so it bypasses replaceWithScreen, and its name has to be read
    // from the scene's first child.
    engine::Scene* scene = makeStoreScene();
    if (scene) {
        const auto children = scene->getChildren();
        // The check matters because front() on an empty list is undefined.
        if (!children.empty()) s_builtScreens.push_back(children.front()->getClassName());
    }
    replaceWithScene(this, scene, 4);
}

void UISetLayerb::replaceToLoading() {
    replaceWithScreen(this, makeLoading(), 5);
}

// Call this before building a menu screen, as the boot does, so that the frames are already there
// when the screen asks for them by name.
void UISetLayerb::releaseAndRetainCCSpriteFrameCache_Game2UI() {
    releaseUnused();
    loadSheets(kMenuSheetsFirst);
    loadFrames(kMenuFrames);
}

// The battle counterpart. Sheets found in both sets, such as commonPic, are requested again, since
// the sweep may have dropped their frames.
void UISetLayerb::releaseAndRetainCCSpriteFrameCache_UI2Game() {
    releaseUnused();
    loadSheets(kBattleSheets);
    loadFrames(kBattleFrames);
    loadSheets(kBattleSheetsLast);
}

// Refers to the live list, so later routing or a clear changes what the caller sees; copy it to
// keep a snapshot.
const std::vector<std::string>& UISetLayerb::routerBuiltScreens() {
    return s_builtScreens;
}

void UISetLayerb::clearRouterBuiltScreens() {
    s_builtScreens.clear();
}
