#pragma once
// A running scene with a plain base layer, the dialog sheets of the sample pack loaded, and the
// game singletons and screen seams reset between tests. Recorder collects handler calls in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/GameTask.h"
#include "app/MusicHelper.h"
#include "menus/ScreenSeams.h"
#include "ui/SpriteButton.h"
#include "state/UISetLayerb.h"
#include "engine/Engine.h"
#include "support/TestWorld.h"

namespace uitest {

inline void purgeUi() {
    ScreenSeams::resetAll();
    GameTask::purgeShared();
    UISetLayerb::purgeShared();
    MusicHelper::purgeShared();
}

// Handlers of buttons and dialogs, by name, in call order.
class Recorder : public engine::Node {
public:
    ENGINE_CREATE_FUNC(Recorder)
    std::vector<std::string> events;
    engine::Ref* lastSender = nullptr;
    void down(engine::Ref* s) { note("down", s); }
    void up(engine::Ref* s) { note("up", s); }
    void inside(engine::Ref* s) { note("inside", s); }
    void outside(engine::Ref* s) { note("outside", s); }
    void first(engine::Ref* s) { note("first", s); }
    void second(engine::Ref* s) { note("second", s); }
    int count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e ? 1 : 0;
        return n;
    }

protected:
    Recorder() = default;

private:
    void note(const char* e, engine::Ref* s) {
        events.emplace_back(e);
        lastSender = s;
    }
};

// All four handlers of a button to the recorder.
inline void wire(SpriteButton* b, Recorder* r) {
    b->setPressedDownHandler(r, ENGINE_MENU_SELECTOR(Recorder::down));
    b->setPressedUpHandler(r, ENGINE_MENU_SELECTOR(Recorder::up));
    b->setPressedMoveInsideHandler(r, ENGINE_MENU_SELECTOR(Recorder::inside));
    b->setPressedMoveOutsideHandler(r, ENGINE_MENU_SELECTOR(Recorder::outside));
}

class UiTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        static const bool registered = [] {
            testsupport::addResetHook(purgeUi);
            return true;
        }();
        (void)registered;
        WorldTest::SetUp();
        auto* cache = engine::SpriteFrameCache::getInstance();
        ASSERT_TRUE(cache->addSpriteFramesWithFile("pic/commonPic.plist", "pic/commonPic.png"));
        ASSERT_TRUE(cache->addSpriteFramesWithFile("pic/text_common.plist", "pic/text_common.png"));
        // The coin icon of the menus' dialogs.
        ASSERT_TRUE(cache->addSpriteFramesWithFile("pic/ui_store1.plist", "pic/ui_store1.png"));
        engine::Scene* scene = engine::Scene::create();
        m_base = engine::Layer::create();
        scene->addChild(m_base);
        m_recorder = Recorder::create();
        m_base->addChild(m_recorder);
        runScene(scene);
    }

    // A free-standing frame-mode button on the base layer, wired to the recorder.
    SpriteButton* button(const engine::Vec2& at, engine::Node* parent = nullptr,
                         const std::string& frame = "an_fanhui02.png") {
        SpriteButton* b = SpriteButton::createWithFrameName(frame);
        EXPECT_NE(b, nullptr);
        b->setPosition(at);
        (parent ? parent : m_base)->addChild(b);
        wire(b, m_recorder);
        return b;
    }

    engine::Layer* m_base = nullptr;
    Recorder* m_recorder = nullptr;
};

}  // namespace uitest
