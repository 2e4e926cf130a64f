#pragma once
// Shared pieces of the animation tests: a fresh world with the animation cache and the sheet
// caches emptied, a folder for hand-made animation files, and a writer of the binary form.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "animation/KeyFrameEventProtocol.h"
#include "animation/MigAnimationCache.h"
#include "animation/MigSpriteNode.h"
#include "state/ProjReader.h"
#include "engine/Engine.h"
#include "engine/data/FileUtils.h"
#include "engine/draw/SpriteFrameCache.h"
#include "support/TestWorld.h"

namespace animtest {

struct ModuleSpec {
    std::string name;
    int32_t x = 0, y = 0, flip = 0, rotate = 0;
};
struct FrameSpec {
    int32_t duration = 1, flag = 0;
    std::vector<ModuleSpec> modules;
    int32_t red[4] = {0, 0, 0, 0};
    int32_t green[4] = {0, 0, 0, 0};
};
struct ClipSpec {
    std::string name;
    std::vector<FrameSpec> frames;
};
struct AnimFile {
    std::string header = "emberfold-anim 1";
    std::string name;
    std::vector<ClipSpec> clips;
};

// The binary form, written with the save file's value encoding.
inline std::vector<uint8_t> encodeDat(const AnimFile& a) {
    std::vector<uint8_t> out;
    ProjReader::WriteString(out, a.header);
    ProjReader::WriteString(out, a.name);
    ProjReader::WriteInt(out, static_cast<int32_t>(a.clips.size()));
    for (const ClipSpec& c : a.clips) {
        ProjReader::WriteString(out, c.name);
        ProjReader::WriteInt(out, static_cast<int32_t>(c.frames.size()));
        for (const FrameSpec& f : c.frames) {
            ProjReader::WriteInt(out, f.duration);
            ProjReader::WriteInt(out, f.flag);
            ProjReader::WriteInt(out, static_cast<int32_t>(f.modules.size()));
            for (const ModuleSpec& m : f.modules) {
                ProjReader::WriteString(out, m.name);
                for (int32_t v : {m.x, m.y, m.flip, m.rotate}) ProjReader::WriteInt(out, v);
            }
            for (int32_t v : f.red) ProjReader::WriteInt(out, v);
            for (int32_t v : f.green) ProjReader::WriteInt(out, v);
        }
    }
    return out;
}

// Where the fixture "anim/worked.dat" (and ".xml") lies, written by the pack's encoders.
inline std::string workedExampleDir() { return std::string(EMBERFOLD_FIXTURES_DIR) + "/animation/"; }

// The worked example, written here independently of the pack's encoders so that the two must agree
// byte for byte.
inline AnimFile workedExample() {
    const FrameSpec base{1, 0, {}, {10, 20, 30, 40}, {1, 2, 3, 4}};
    auto frame = [&](int32_t duration, int32_t flag, std::vector<ModuleSpec> modules) {
        FrameSpec f = base;
        f.duration = duration;
        f.flag = flag;
        f.modules = std::move(modules);
        return f;
    };
    const std::string wide = "worked_wide.png", small = "worked_small.png";
    AnimFile a;
    a.name = "worked";
    a.clips.push_back({"modules",
                       {frame(1, 0,
                              {{wide, 4, 6, 0, 0},
                               {wide, 4, 6, 0, 90},
                               {wide, 4, 6, 0, 180},
                               {wide, 4, 6, 0, 270},
                               {wide, 4, 6, 1, 0},
                               {wide, 4, 6, 2, 0}})}});
    a.clips.push_back({"empty", {frame(1, 0, {})}});
    a.clips.push_back(
        {"timing",
         {frame(2, 291, {{small, 0, 0}}), frame(1, 0, {{small, 1, 0}}), frame(3, 0, {{small, 2, 0}})}});
    a.clips.push_back({"idle", {frame(1, 0, {{small, 0, 0}})}});
    a.clips.push_back({"keys",
                       {frame(1, 0, {{small, 0, 0}}), frame(1, 5, {{small, 1, 0}}),
                        frame(1, -3, {{small, 2, 0}}), frame(1, 0, {{small, 3, 0}})}});
    a.clips.push_back({"zero", {frame(0, 1, {{small, 0, 0}})}});
    a.clips.push_back({"negative", {frame(-2, 0, {{small, 0, 0}}), frame(3, 0, {{small, 1, 0}})}});
    a.clips.push_back({"missing", {frame(1, 0, {{"worked_absent.png", 0, 0}, {small, 5, 5}})}});
    return a;
}

// Records every callback with the state it saw.
class Recorder : public KeyFrameEventProtocol {
public:
    struct Event {
        bool done;
        std::string clip;
        KeyFrameEventParameter parameter;
    };
    void KeyFrameEvent(MigSpriteNode* node, KeyFrameEventParameter* parameter) override {
        events.push_back(
            {false, node->getCurrentSprite() ? node->getCurrentSprite()->getName() : "", *parameter});
    }
    void animationDone(MigSpriteNode* node) override {
        events.push_back({true, node->getCurrentSprite() ? node->getCurrentSprite()->getName() : "", {}});
    }
    int keyCount() const {
        int n = 0;
        for (const Event& e : events) n += e.done ? 0 : 1;
        return n;
    }
    int doneCount() const { return static_cast<int>(events.size()) - keyCount(); }
    std::vector<Event> events;
};

class AnimationTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        testsupport::WorldTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "emberfold-anim-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_extraDir = pattern + "/";
        engine::FileUtils::getInstance()->addSearchPath(m_extraDir);
        // The worked example is a fixture beside the tests, not part of the sample pack.
        engine::FileUtils::getInstance()->addSearchPath(workedExampleDir());
    }
    void TearDown() override {
        testsupport::WorldTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(m_extraDir, ignored);
    }

    // A packaged file of our own, found after the sample pack.
    void writeResource(const std::string& rel, const std::vector<uint8_t>& bytes) const {
        const std::filesystem::path p = m_extraDir + rel;
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeFileAtomically(p.string(), bytes));
    }
    void writeResource(const std::string& rel, const std::string& text) const {
        writeResource(rel, std::vector<uint8_t>(text.begin(), text.end()));
    }
    void removeResource(const std::string& rel) const { std::filesystem::remove(m_extraDir + rel); }

    // A running scene holding the node, so that its per-frame update runs.
    engine::Scene* stage() {
        if (!m_scene) {
            m_scene = engine::Scene::create();
            runScene(m_scene);
        }
        return m_scene;
    }
    MigSpriteNode* worked(const std::string& defaultClip = "idle", float delay = 0.1f, bool batch = true) {
        engine::Scene* scene = stage();  // first: starting the scene drains the release pool
        MigSpriteNode* node =
            MigSpriteNode::create("worked.dat", "worked.plist", "anim/", batch, defaultClip, delay);
        scene->addChild(node);
        return node;
    }

    std::string m_extraDir;
    engine::Scene* m_scene = nullptr;
};

}  // namespace animtest
