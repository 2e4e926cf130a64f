/*
 * Builds a clean engine world for each test and takes it down again, and gives the test the means
 * to drive and inspect it. SetUp resets the shared singletons, routes logs and exit codes into the
 * fixture, pins clock and randomness, and creates a temporary writable folder; TearDown undoes
 * this in an order that matters. In between, a test runs a scene, steps frames, sends touches
 * through the Director's dispatcher, and searches the node tree. The searches share one
 * depth-first walk, and those by frame, file or text read what a node prints in describeExtra.
 */
#include "support/TestWorld.h"

#include <stdlib.h>

#include <filesystem>
#include <mutex>

#include "engine/system/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/draw/BMFontConfig.h"
#include "engine/system/Clock.h"
#include "engine/core/Director.h"
#include "engine/data/FileUtils.h"
#include "engine/system/HttpClient.h"
#include "engine/system/MainThread.h"
#include "engine/core/Node.h"
#include "engine/draw/NodeDump.h"
#include "engine/data/NotificationCenter.h"
#include "engine/system/Process.h"
#include "engine/system/Random.h"
#include "engine/core/Scene.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"
#include "engine/core/Touch.h"
#include "engine/data/UserDefault.h"
#include "support/Paths.h"

namespace testsupport {

namespace {

// The list is a function-local static, built on first use, so a hook can be registered even while
// other files' statics are still being initialised. Hooks are never removed and run again at every
// reset.
std::vector<std::function<void()>>& resetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

std::mutex g_logMutex;

// Tests a node before its children, so a parent wins over a matching descendant. A null node adds
// nothing.
void collect(engine::Node* node, const std::function<bool(engine::Node*)>& match,
             std::vector<engine::Node*>& out, bool firstOnly) {
    if (!node) return;
    if (match(node)) {
        out.push_back(node);
        if (firstOnly) return;
    }
    for (engine::Node* child : node->getChildren()) {
        collect(child, match, out, firstOnly);
        // A non-empty list means this child's subtree held the match, so its siblings are skipped.
        // This relies on the caller passing an empty list, as first() does.
        if (firstOnly && !out.empty()) return;
    }
}

engine::Node* first(engine::Node* root, const std::function<bool(engine::Node*)>& match) {
    std::vector<engine::Node*> found;
    collect(root, match, found, true);
    return found.empty() ? nullptr : found.front();
}

// The value of "key=" in a dump extra text, up to the next space (or the closing quote for text).
bool extraHas(const engine::Node* node, const std::string& key, const std::string& value, bool suffixOk) {
    const std::string extra = node->describeExtra();
    const std::string tagText = key + "=";
    size_t pos = 0;
    while ((pos = extra.find(tagText, pos)) != std::string::npos) {
        // The key must open the text or follow a space, so looking for "file" does not stop at
        // "profile=".
        if (pos == 0 || extra[pos - 1] == ' ') {
            const size_t start = pos + tagText.size();
            size_t end = extra.find(' ', start);
            if (end == std::string::npos) end = extra.size();
            const std::string found = extra.substr(start, end - start);
            if (found == value) return true;
            // A suffix counts only as whole path parts. For "a.png", "pic/a.png" matches because
            // the character at 9-5-1=3 is '/', while "pic/ba.png" has 'b' at 10-5-1=4 and is
            // refused.
            if (suffixOk && found.size() > value.size() &&
                found.compare(found.size() - value.size(), value.size(), value) == 0 &&
                found[found.size() - value.size() - 1] == '/') {
                return true;
            }
        }
        pos += tagText.size();
    }
    return false;
}

}  // namespace

// An empty hook is dropped here because calling it in resetWorld would throw
// std::bad_function_call.
void addResetHook(std::function<void()> hook) {
    if (hook) resetHooks().push_back(std::move(hook));
}

void resetWorld() {
    engine::Director::purgeDirector();
    engine::AutoreleasePool::instance().drain();
    engine::MainThread::clear();
    // Hooks run in the order they were added. A hook must not add another, since growing the
    // vector would invalidate this loop. The drain after it frees what the hooks released into the
    // pool.
    for (const auto& hook : resetHooks()) hook();
    engine::AutoreleasePool::instance().drain();
    // The engine's own singletons last, after the game's have let go of what they held.
    engine::HttpClient::destroyInstance();
    // Cleared a second time to drop whatever was queued since the first clear.
    engine::MainThread::clear();
    engine::NotificationCenter::destroyInstance();
    engine::AudioEngine::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::BMFontConfig::purgeCache();
    engine::FileUtils::destroyInstance();
}

engine::Node* findByTag(engine::Node* root, int tag) {
    return first(root, [tag](engine::Node* n) { return n->getTag() == tag; });
}

engine::Node* findByClass(engine::Node* root, const std::string& className) {
    return first(root, [&](engine::Node* n) { return n->getClassName() == className; });
}

std::vector<engine::Node*> findAllByClass(engine::Node* root, const std::string& className) {
    return findAll(root, [&](engine::Node* n) { return n->getClassName() == className; });
}

engine::Node* findByFrame(engine::Node* root, const std::string& frameName) {
    return first(root, [&](engine::Node* n) { return extraHas(n, "frame", frameName, false); });
}

engine::Node* findByFile(engine::Node* root, const std::string& fileName) {
    return first(root, [&](engine::Node* n) { return extraHas(n, "file", fileName, true); });
}

// Searches for the quoted text whole, since extraHas would cut "Level 1" at its space. The closing
// quote keeps "1" from matching "12".
engine::Node* findByText(engine::Node* root, const std::string& text) {
    const std::string wanted = "text=\"" + text + "\"";
    return first(root, [&](engine::Node* n) {
        const std::string extra = n->describeExtra();
        return extra.find(wanted) != std::string::npos;
    });
}

std::vector<engine::Node*> findAll(engine::Node* root, const std::function<bool(engine::Node*)>& match) {
    std::vector<engine::Node*> found;
    collect(root, match, found, false);
    return found;
}

std::string dumpTree(const engine::Node* root) {
    return engine::dumpTree(root);
}

void WorldTest::SetUp() {
    resetWorld();
    m_logLines.clear();
    m_exitCodes.clear();
    // This sink and the exit hook capture the fixture, so TearDown has to replace both before the
    // fixture is destroyed.
    engine::setLogSink([this](const engine::LogLine& line) {
        std::lock_guard<std::mutex> lock(g_logMutex);
        m_logLines.push_back(line);
    });
    engine::setExitHook([this](int code) { m_exitCodes.push_back(code); });
    engine::Clock::setFixed(kFixedUnixTime, 0, 0);
    engine::Random::clearScript();
    engine::Random::seed(kRandomSeed);

    std::string pattern = (std::filesystem::temp_directory_path() / "emberfold-test-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so pattern holds the folder's path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        FAIL() << "cannot create a temporary folder";
    }
    m_writableDir = pattern + "/";
    // resetWorld destroyed the previous FileUtils, so the new instance needs both paths again.
    engine::FileUtils::getInstance()->setResourceRoot(resourcesDir());
    engine::FileUtils::getInstance()->setWritablePath(m_writableDir);
}

// The world goes first, while the log sink and exit hook still point at a live fixture.
void WorldTest::TearDown() {
    resetWorld();
    engine::setExitHook({});
    engine::setLogSink({});
    engine::Clock::useSystem();
    engine::Random::clearScript();
    if (!m_writableDir.empty()) {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing.
        std::filesystem::remove_all(m_writableDir, ignored);
    }
}

void WorldTest::tick(int n, float dt) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(dt);
}

// The condition is checked before each frame and once after the last: maxFrames=3 gives up to
// three frames and four checks, and 0 only checks.
bool WorldTest::tickUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        tick();
    }
    return condition();
}

void WorldTest::runScene(engine::Scene* scene) {
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    tick();
}

engine::Scene* WorldTest::runningScene() const {
    return engine::Director::getInstance()->getRunningScene();
}

void WorldTest::touchBegan(int id, float x, float y) {
    engine::Director::getInstance()->getTouchDispatcher()->touchBegan(id, x, y);
}
void WorldTest::touchMoved(int id, float x, float y) {
    engine::Director::getInstance()->getTouchDispatcher()->touchMoved(id, x, y);
}
void WorldTest::touchEnded(int id, float x, float y) {
    engine::Director::getInstance()->getTouchDispatcher()->touchEnded(id, x, y);
}
void WorldTest::touchCancelled(int id, float x, float y) {
    engine::Director::getInstance()->getTouchDispatcher()->touchCancelled(id, x, y);
}
// No frame runs between the two touches, so anything that needs one waits for the next tick.
void WorldTest::tap(float x, float y, int id) {
    touchBegan(id, x, y);
    touchEnded(id, x, y);
}

std::string WorldTest::resources() const {
    return resourcesDir();
}

// Takes no lock itself: logCount does, and std::mutex cannot be locked twice by one thread.
bool WorldTest::logContains(const std::string& text) const {
    return logCount(text) > 0;
}

bool WorldTest::logContains(const std::string& tag, const std::string& text) const {
    std::lock_guard<std::mutex> lock(g_logMutex);
    for (const auto& line : m_logLines) {
        if (line.tag == tag && line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

// Counts lines, not occurrences; a line holding the text twice adds one.
int WorldTest::logCount(const std::string& text) const {
    std::lock_guard<std::mutex> lock(g_logMutex);
    int count = 0;
    for (const auto& line : m_logLines) {
        if (line.text.find(text) != std::string::npos) ++count;
    }
    return count;
}

std::string WorldTest::logText() const {
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::string out;
    for (const auto& line : m_logLines) out += line.tag + ": " + line.text + "\n";
    return out;
}

// The namespace is spelled out because the member hides the free function of the same name. With
// no running scene the result is null.
engine::Node* WorldTest::findByTag(int tag) const {
    return testsupport::findByTag(runningScene(), tag);
}
engine::Node* WorldTest::findByClass(const std::string& className) const {
    return testsupport::findByClass(runningScene(), className);
}
engine::Node* WorldTest::findByFrame(const std::string& frameName) const {
    return testsupport::findByFrame(runningScene(), frameName);
}
engine::Node* WorldTest::findByText(const std::string& text) const {
    return testsupport::findByText(runningScene(), text);
}
std::string WorldTest::dumpScene() const {
    return engine::dumpTree(runningScene());
}

}  // namespace testsupport
