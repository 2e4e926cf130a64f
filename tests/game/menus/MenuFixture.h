/*
 * Puts the program's shared objects back to a blank state between tests and gives menu tests a
 * fixture on top of the general test world. Set-up registers the purge, starts the base world,
 * points the back-end at a local address, then takes the shared state and hooks the observers.
 * Tests tap nodes by position and read what followed from the recorded lists, the played sounds
 * and the router.
 */
#pragma once
// A fresh world for the menu screens and their dialogs: the menu sheets loaded, a new game, the
// back-end offline unless a test starts the stand-in server, analytics recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MusicHelper.h"
#include "backend/Client.h"
#include "backend/Settings.h"
#include "cloud/PlayfabHelper.h"
#include "engine/Engine.h"
#include "engine/system/AudioEngine.h"
#include "engine/system/HttpClient.h"
#include "menus/ScreenSeams.h"
#include "state/GameRecord.h"
#include "state/GameTask.h"
#include "state/UISetLayerb.h"
#include "support/TestWorld.h"
#include "ui/SpriteButton.h"

namespace menutest {

// These objects are static and outlive a test, so without the purge one test's state, address or
// screens would show up in the next.
inline void purgeMenuWorld() {
    ScreenSeams::resetAll();
    PlayfabHelper::purgeInstance();
    platform::backend::Client::destroyInstance();
    engine::HttpClient::destroyInstance();
    platform::backend::Settings::reset();
    PlayfabHelper::resetPlatformFacts();
    GameTask::purgeShared();
    UISetLayerb::purgeShared();
    MusicHelper::purgeShared();
    UISetLayerb::clearRouterBuiltScreens();
}

class MenuWorldTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        // A static local is initialised once per process, so the hook is added once however many
        // tests run this SetUp.
        static const bool registered = [] {
            testsupport::addResetHook(purgeMenuWorld);
            return true;
        }();
        (void)registered;
        WorldTest::SetUp();
        // Offline unless a test starts the stand-in server: nothing answers here.
        platform::backend::Settings::setBaseUrl("http://127.0.0.1:9");
        // A plain pointer to the shared instance: after UISetLayerb::purgeShared it must be
        // fetched again.
        m_state = UISetLayerb::shared();
        GameRecord::initDate();
        GameTask::shared();
        m_state->releaseAndRetainCCSpriteFrameCache_Game2UI();
        // Both observers capture this, so they must not be called once the fixture is gone.
        ScreenSeams::setContentSelectObserver([this](const std::string& type, const std::string& item) {
            m_analytics.push_back(type + "/" + item);
        });
        ScreenSeams::setViewItemObserver([this](const std::string& page, int seconds) {
            m_pageTimes.push_back(page + "/" + std::to_string(seconds));
        });
    }

    static engine::Vec2 centreOf(const engine::Node* n) {
        return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
    }
    void press(const engine::Node* n) {
        ASSERT_NE(n, nullptr);
        const engine::Vec2 at = centreOf(n);
        tap(at.x, at.y);
    }
    SpriteButton* buttonShowing(engine::Node* root, const std::string& picture) {
        for (engine::Node* n : testsupport::findAllByClass(root, "SpriteButton")) {
            auto* b = static_cast<SpriteButton*>(n);
            // A frame name must match in full, a file name only at its end; the first match wins.
            if (b->getFace() &&
                (b->getFace()->getFrameName() == picture || b->getFace()->getFileName().ends_with(picture)))
                return b;
        }
        return nullptr;
    }
    int clicks() const {
        int n = 0;
        for (const auto& p : engine::AudioEngine::getInstance()->playedEffectPaths())
            n += p == "raw/anjian.mp3";
        return n;
    }
    std::vector<std::string> routed() const { return UISetLayerb::routerBuiltScreens(); }

    UISetLayerb* m_state = nullptr;
    std::vector<std::string> m_analytics;
    std::vector<std::string> m_pageTimes;
};

}  // namespace menutest
