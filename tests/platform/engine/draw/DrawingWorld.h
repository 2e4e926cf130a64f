#pragma once
// A fresh engine for each drawing test: resources from the generated pack, empty caches, a running
// scene driven by director frames at 1/60 s, and the log captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/draw/BMFontConfig.h"
#include "engine/core/Director.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/core/Scene.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"
#include "support/Paths.h"

namespace drawingtest {

class DrawingWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](const engine::LogLine& line) { m_log.push_back(line); });
        resetEngine();
        engine::FileUtils::getInstance()->setResourceRoot(testsupport::resourcesDir());
        char pattern[] = "/tmp/drawing-test-XXXXXX";
        const char* dir = mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        m_tempDir = dir;
        engine::FileUtils::getInstance()->addSearchPath(m_tempDir);
        m_scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(m_scene);
        tick(1);
    }

    void TearDown() override {
        resetEngine();
        std::error_code ec;
        std::filesystem::remove_all(m_tempDir, ec);
        engine::setLogSink({});
    }

    static void resetEngine() {
        engine::Director::purgeDirector();
        engine::AutoreleasePool::instance().drain();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::BMFontConfig::purgeCache();
        engine::AutoreleasePool::instance().drain();
        engine::FileUtils::destroyInstance();
    }

    void tick(int frames) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60);
    }

    // A file in the test's own folder (found through the search path by its relative name).
    std::string writeFile(const std::string& name, const std::string& bytes) {
        const std::string full = m_tempDir + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        EXPECT_TRUE(engine::FileUtils::getInstance()->writeFileAtomically(full, bytes));
        return full;
    }

    bool logContains(const std::string& text) const {
        for (const auto& l : m_log) {
            if (l.text.find(text) != std::string::npos) return true;
        }
        return false;
    }

    engine::Scene* scene() const { return m_scene; }

    std::vector<engine::LogLine> m_log;
    std::string m_tempDir;
    engine::Scene* m_scene = nullptr;
};

// A PNG header of the given size: all the engine reads of an image.
std::string pngBytes(uint32_t w, uint32_t h);

}  // namespace drawingtest
