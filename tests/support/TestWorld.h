#pragma once
// A fresh world for every test: the director purged (scenes, scheduler, actions, touches), the
// release pool drained, the main-thread queue emptied, every registered reset hook run, a
// temporary writable folder, the resource root, a fixed clock, a seeded random generator, a log
// capture and an exit hook that records instead of ending the process.
//
// Game tests derive from WorldTest and register resets of their own singletons once with
// testsupport::addResetHook (for instance from a static initialiser in their test file).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/system/Log.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace testsupport {

// Run at the start and at the end of every WorldTest, in registration order.
void addResetHook(std::function<void()> hook);
// Runs every reset, as a WorldTest does between tests.
void resetWorld();

// The fixed clock every test starts at: 2026-01-01 00:00:00 UTC.
inline constexpr int64_t kFixedUnixTime = 1767225600;
inline constexpr uint32_t kRandomSeed = 12345;
inline constexpr float kFrame = 1.0f / 60.0f;

// ---- tree search (depth-first, in depth order, the root included) --------------------------------
engine::Node* findByTag(engine::Node* root, int tag);
engine::Node* findByClass(engine::Node* root, const std::string& className);
std::vector<engine::Node*> findAllByClass(engine::Node* root, const std::string& className);
// By the dump's extra text: "frame=NAME", "file=NAME" (the file's final part is enough), text="...".
engine::Node* findByFrame(engine::Node* root, const std::string& frameName);
engine::Node* findByFile(engine::Node* root, const std::string& fileName);
engine::Node* findByText(engine::Node* root, const std::string& text);
std::vector<engine::Node*> findAll(engine::Node* root, const std::function<bool(engine::Node*)>& match);
// The tree as the host prints it.
std::string dumpTree(const engine::Node* root);

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // ---- frames ---------------------------------------------------------------------------------
    // Runs n frames of dt through the director.
    void tick(int n = 1, float dt = kFrame);
    // Runs frames until the condition holds (checked before each frame); false if maxFrames ran out.
    bool tickUntil(const std::function<bool()>& condition, int maxFrames = 600);
    // Makes the scene the running one (one frame applies it).
    void runScene(engine::Scene* scene);
    engine::Scene* runningScene() const;

    // ---- touches in design coordinates -----------------------------------------------------------
    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    void touchCancelled(int id, float x, float y);
    // Began and ended at one point.
    void tap(float x, float y, int id = 1);

    // ---- folders ----------------------------------------------------------------------------------
    // The temporary writable folder of this test, ending in "/".
    const std::string& writableDir() const { return m_writableDir; }
    std::string writablePath(const std::string& name) const { return m_writableDir + name; }
    std::string resources() const;

    // ---- log ----------------------------------------------------------------------------------------
    const std::vector<engine::LogLine>& logLines() const { return m_logLines; }
    // Whether any line's text contains the text (optionally with that tag).
    bool logContains(const std::string& text) const;
    bool logContains(const std::string& tag, const std::string& text) const;
    int logCount(const std::string& text) const;
    void clearLog() { m_logLines.clear(); }
    // Every line, "tag: text", one per line (for failure messages).
    std::string logText() const;

    // ---- process exit ----------------------------------------------------------------------------
    const std::vector<int>& exitCodes() const { return m_exitCodes; }

    // ---- tree ---------------------------------------------------------------------------------------
    // Searches the running scene.
    engine::Node* findByTag(int tag) const;
    engine::Node* findByClass(const std::string& className) const;
    engine::Node* findByFrame(const std::string& frameName) const;
    engine::Node* findByText(const std::string& text) const;
    std::string dumpScene() const;

private:
    std::string m_writableDir;
    std::vector<engine::LogLine> m_logLines;
    std::vector<int> m_exitCodes;
};

}  // namespace testsupport
