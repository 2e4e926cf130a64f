/*
 * Runs the game on a desktop from a command line, with scripted input, dumps and snapshots, behind
 * one shared host object. A run goes configure, surface creation, then beforeFrame, render and
 * afterFrame for each frame, and finish at the end. beforeFrame decides whether the run goes on
 * and hands out life-cycle flags. afterFrame prints what was asked for and advances the frame
 * counter that the script, the replay clock and the bot all read. Two drivers share these steps:
 * the native loop in runFrame and the Java shell through the JNI functions at the bottom. A signal
 * handler talks to the host only through one flag.
 */
#include "DesktopHost.h"

#include <jni.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/system/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/data/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/draw/NodeDump.h"
#include "engine/draw/Snapshot.h"
#include "engine/system/Process.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/system/Clock.h"
#include "engine/system/Random.h"
#include "jni/JniSupport.h"
#include "jni/Renderer.h"
#include "state/UISetLayerb.h"
#if __has_include("backend/Settings.h")
#include "backend/Settings.h"
#define EMBERFOLD_HAS_BACKEND 1
#endif

// The game's surface entry: its first call starts the game.
extern "C" JNIEXPORT void JNICALL Java_com_emberfold_engine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint,
                                                                                      jint);

namespace platform {
namespace {

// The handler only stores the signal number here, since a volatile sig_atomic_t is a type a
// handler may write. The frame loop polls it in beforeFrame, and finish reads it again to name the
// signal.
volatile std::sig_atomic_t g_stopSignal = 0;

// The first SIGINT or SIGTERM asks for an orderly stop after the current frame; a second one ends
// the process at once, the way the signal would without us.
extern "C" void onStopSignal(int sig) {
    // The signal is blocked while its own handler runs, so the raised copy stays pending until the
    // return below. It then meets the default action just restored and kills the process.
    if (g_stopSignal != 0) {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(sig, &fallback, nullptr);
        raise(sig);
        return;
    }
    g_stopSignal = sig;
}

// _Exit runs no static destructors and no atexit handlers, and need not flush stdio, so the
// streams are flushed first. Without that, an exit line sitting in a buffer could be lost.
void endProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

char levelLetter(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Debug:
            return 'D';
        case engine::LogLevel::Info:
            return 'I';
        case engine::LogLevel::Warn:
            return 'W';
        case engine::LogLevel::Error:
            return 'E';
    }
    // Reached only for a value outside the four levels, so a log line still gets a letter.
    return '?';
}

void printLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);  // the Java side prints too; keep the order
}

// Uses existingInstance so that asking about the screen does not create a director. The result is
// null before the game has one or while it has no running scene, and callers must check for that.
const engine::Scene* shownScene() {
    engine::Director* director = engine::Director::existingInstance();
    if (!director) return nullptr;
    const engine::Scene* scene = director->getRunningScene();
    // During a fade the screen the player is heading to is the one that counts.
    if (const auto* transition = dynamic_cast<const engine::TransitionScene*>(scene)) {
        return transition->getInScene();
    }
    return scene;
}

}  // namespace

// The object is built on the first call and lives until the process ends, so the exit hook that
// configure installs can hold a plain pointer to it.
DesktopHost& DesktopHost::instance() {
    static DesktopHost host;
    return host;
}

int DesktopHost::stopSignal() {
    return g_stopSignal;
}

// Clearing the flag first forgets a signal from an earlier run in the same process, which would
// otherwise stop the new one at its first frame. SA_RESTART lets interrupted system calls resume
// instead of failing with EINTR.
void DesktopHost::installStopSignals() {
    g_stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Works in two halves. First the options, script and folders are checked, and each failure prints
// its reason to stderr and returns 2. Only then are the log sink, environment, exit hook, signal
// handlers and clock touched, so a refused command line leaves those process-wide settings as they
// were. Keep new checks above the log sink.
int DesktopHost::configure(const std::vector<std::string>& args) {
    std::string error;
    m_options = HostOptions{};  // a second configure starts over
    m_segments.clear();
    m_segment = 0;
    m_nextEvent = 0;
    m_segmentStart = 0;
    m_dumpAfter = false;
    m_snapshotsAfter.clear();
    m_scriptBot = false;
    m_frame = 0;
    m_exitCode.reset();
    m_bot.reset();
    // An end function set before configure survives it, so a test can install its own first and
    // still not be killed by endNow.
    if (!m_processEnd) m_processEnd = endProcess;
    if (!parseHostOptions(args, m_options, error)) {
        std::fprintf(stderr, "host: %s\n%s", error.c_str(), hostUsage());
        return 2;
    }
    if (m_options.help) {
        std::fputs(hostUsage(), stdout);
        return kExitNow;
    }
    // The script is read whole and parsed before the game starts, so a bad line is reported at
    // once and not in the middle of a run.
    if (!m_options.script.empty()) {
        std::ifstream in(m_options.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "host: cannot read the script %s\n", m_options.script.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        if (!parseHostScript(text.str(), m_segments, error)) {
            std::fprintf(stderr, "host: %s: %s\n", m_options.script.c_str(), error.c_str());
            return 2;
        }
    }
    // A folder that is not a resource pack would run as a game of error lines and dead buttons.
    if (const std::string wrong = checkResourceFolder(m_options.resources); !wrong.empty()) {
        std::fprintf(stderr, "host: %s\n", wrong.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(m_options.writable, ec);
    // The folder test decides, not the error code: a folder that already exists is fine, and
    // whatever went wrong shows up as no folder being there.
    if (!std::filesystem::is_directory(m_options.writable)) {
        std::fprintf(stderr, "host: cannot make the writable folder %s\n", m_options.writable.c_str());
        return 2;
    }
    // Made absolute so that the path handed to the engine and to Java does not depend on the
    // current folder later. Started in /a, "out/../save" becomes "/a/save"; the dots are folded by
    // text alone, without following links.
    m_options.writable = std::filesystem::absolute(m_options.writable).lexically_normal().string();
    // Snapshot names are taken from where the host was started, whatever the game reads later.
    for (auto& [frame, files] : m_options.snapshotAt) {
        for (std::string& file : files) file = std::filesystem::absolute(file).lexically_normal().string();
    }
    for (ScriptSegment& segment : m_segments) {
        for (ScriptEvent& event : segment.events) {
            if (!event.file.empty()) event.file = std::filesystem::absolute(event.file).lexically_normal().string();
        }
    }

    // The verbose flag is copied into the sink, so later changes to the options do not reach it. A
    // line comes out as letter, slash, tag and text, for example "W/audio: no device".
    engine::setLogSink([verbose = m_options.verbose](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Debug && !verbose) return;
        printLine(std::string(1, levelLetter(line.level)) + "/" + line.tag + ": " + line.text);
    });
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Without --resources the engine keeps its own root; the check above then looked at the
    // current folder.
    if (!m_options.resources.empty()) {
        files->setResourceRoot(std::filesystem::absolute(m_options.resources).lexically_normal().string());
    }
    files->setWritablePath(m_options.writable);
    // No back-end named: offline, so the sign-in fails at once instead of waiting on the network.
    if (!m_options.backend.empty()) {
        ::setenv("EMBERFOLD_BACKEND_URL", m_options.backend.c_str(), 1);
    } else {
        ::unsetenv("EMBERFOLD_BACKEND_URL");
    }
#ifdef EMBERFOLD_HAS_BACKEND
    // Built only where the back-end settings header exists. The address goes in here as well as
    // through the environment, and an empty one switches to offline.
    platform::backend::Settings::setBaseUrl(m_options.backend);
    platform::backend::Settings::setOffline(m_options.backend.empty());
#endif
    // The game reads the level to start with when the boot would open the main menu.
    if (!m_options.level.empty()) {
        ::setenv("EMBERFOLD_START_LEVEL", m_options.level.c_str(), 1);
    } else {
        ::unsetenv("EMBERFOLD_START_LEVEL");
    }
    // The game ends itself after some messages, at once and without saving, as on a phone.
    engine::setExitHook([this](int code) { endNow(code); });
    installStopSignals();
    setUpReplay();
    // An --autoplay bot is made here and plays from frame 0. Its result ends the run, unlike that
    // of a bot the script turns on, which is marked by m_scriptBot.
    if (m_options.autoplay) m_bot = std::make_unique<BattleBot>(m_options.level, m_options.seed);
    return 0;
}

void DesktopHost::setUpReplay() {
    // Either option makes a replay. --autoplay without --seed runs on the default seed, which is
    // why m_options.seeded alone is not enough.
    m_replay = m_options.autoplay || m_options.seeded;
    if (!m_replay) return;
    // Goes back to the real clock first: after an earlier replay in the same process the clock
    // would still be fixed, and the start second would be read from that old run.
    engine::Clock::useSystem();
    // One seed, one run: the fire gate and the boot's seed read the clock, so it moves only by
    // whole frames from a whole second.
    m_clockStart = engine::Clock::unixTime();
    engine::Clock::setFixed(m_clockStart, 0, 0);
}

int64_t DesktopHost::replayTime() const {
    return m_replay ? engine::Clock::unixTime() : -1;
}

void DesktopHost::stepReplay() {
    // Called from beforeFrame for the frame about to run, ahead of the script and the bot, so both
    // see the new time.
    if (!m_replay) return;
    // The boot has seeded from the clock by now; from here on the seed decides.
    if (m_frame == 0) engine::Random::seed(m_options.seed);
    // Frame F runs F/60 s after the start, to the microsecond, with no rounding carried on.
    const int64_t micros = m_frame * 1000000 / 60;
    engine::Clock::setFixed(m_clockStart + micros / 1000000, micros % 1000000, 0);
}

void DesktopHost::start() {
    // Calls the same entry the Java surface uses, with no JNI environment or class. runFrame calls
    // it again after a lost context, when the game is already running.
    Java_com_emberfold_engine_EngineRenderer_nativeInit(nullptr, nullptr, kWidth, kHeight);
}

bool DesktopHost::runFrame() {
    const int flags = beforeFrame();
    // kStop is -1, which has all bits set, so it must be compared as a whole before the flag
    // tests; otherwise a stop would look like pause, resume and context loss together.
    if (flags == kStop) return false;
    // The order is fixed whatever the order in the script: a frame with both background and
    // foreground pauses and then resumes, and a lost surface is made again last, just before
    // drawing.
    if (flags & kBackground) Renderer::pause();
    if (flags & kForeground) Renderer::resume();
    if (flags & kContextLost) start();
    Renderer::render();
    afterFrame();
    return true;
}

int DesktopHost::beforeFrame() {
    // An exit code set earlier, by a timed-out wait, a script's end or endNow, keeps the run
    // stopped if a caller asks again.
    if (m_exitCode || g_stopSignal != 0) return kStop;
    // m_frame is the number of frames already run, so --frames 3 runs frames 0, 1 and 2 and stops
    // here on the fourth call. A negative limit means none.
    if (m_options.frames >= 0 && m_frame >= m_options.frames) {
        // A battle the bot has not finished is never a result.
        if (m_bot && !m_scriptBot && !m_exitCode) {
            std::fprintf(stderr, "host: autoplay: the battle of level %s has not ended within %lld frames\n",
                         m_bot->levelName().c_str(), static_cast<long long>(m_options.frames));
            m_exitCode = 1;
        }
        return kStop;
    }
    engine::Director* director = engine::Director::existingInstance();
    if (director && director->hasEnded() && m_frame > 0) return kStop;
    stepReplay();
    int flags = 0;
    // The script goes before the bot, so autoplay switched on in this frame already plays it, and
    // switched off no longer does.
    if (!runScript(flags)) return kStop;
    if (m_bot) {
        m_bot->beforeFrame(m_frame);
        if (m_bot->result()) {
            printLine(*m_bot->result());
            // A script's bot is dropped after its result line and the run carries on, with the
            // flags gathered so far still delivered. The --autoplay bot ends the process with 0
            // instead; kStop covers the case where that call returns, as it can with a test's end
            // function.
            if (m_scriptBot) {
                releaseBot();
                return flags;
            }
            engine::exitProcess(0);
            return kStop;
        }
    }
    return flags;
}

// Segments are lists of events, each closed by an optional wait. m_segment and m_nextEvent mark
// the place reached, and event frames count from m_segmentStart. One call may pass through several
// segments: two waits in a row that both match are taken in the same frame.
bool DesktopHost::runScript(int& flags) {
    while (m_segment < m_segments.size()) {
        const ScriptSegment& segment = m_segments[m_segment];
        // The events are sorted by frame, so the first one still in the future ends the walk.
        while (m_nextEvent < segment.events.size() &&
               m_segmentStart + segment.events[m_nextEvent].frame <= m_frame) {
            const ScriptEvent& event = segment.events[m_nextEvent++];
            if (event.kind == ScriptEvent::Kind::End) {
                // The rest of this frame's events are skipped and the frame itself does not run,
                // so a dump or snapshot asked for on the same frame is not produced.
                m_exitCode = 0;
                return false;
            }
            deliver(event, flags);
        }
        // Either events are still to come, or this is a last segment with no wait. In the second
        // case the script has nothing more to do and the run goes on until something else stops
        // it.
        if (m_nextEvent < segment.events.size() || !segment.wait) return true;
        // The wait starts once its segment's last event has had its frame.
        const ScriptWait& wait = *segment.wait;
        // With a segment started at frame 100 whose last event is at 10, the wait is first tested
        // at frame 111. With no events it is tested from the segment's own start.
        const int64_t since = m_segmentStart + (segment.events.empty() ? 0 : segment.events.back().frame + 1);
        if (m_frame < since) return true;
        if (!waitMatches(wait)) {
            // The match is tried before the limit, so a match on the last allowed frame still
            // counts. A wait from frame 111 with a limit of 1800 gives up at frame 1911.
            if (m_frame - since < wait.maxFrames) return true;
            std::fprintf(stderr, "host: wait timed out: %s (script line %zu, %lld frames)\n", wait.shown.c_str(),
                         wait.line, static_cast<long long>(wait.maxFrames));
            m_exitCode = 1;
            return false;
        }
        // The next segment counts from this frame, and its frame-0 events come now.
        ++m_segment;
        m_nextEvent = 0;
        m_segmentStart = m_frame;
    }
    return true;
}

// Touches go straight to the dispatcher and are dropped while there is no director. Life-cycle
// events only set bits for the caller to act on, and dumps and snapshots are noted for afterFrame,
// since they must show the frame after it has run.
void DesktopHost::deliver(const ScriptEvent& event, int& flags) {
    engine::Director* director = engine::Director::existingInstance();
    engine::TouchDispatcher* touches = director ? director->getTouchDispatcher() : nullptr;
    switch (event.kind) {
        case ScriptEvent::Kind::TouchBegan:
            if (touches) touches->touchBegan(event.id, event.x, event.y);
            break;
        case ScriptEvent::Kind::TouchMoved:
            if (touches) touches->touchMoved(event.id, event.x, event.y);
            break;
        case ScriptEvent::Kind::TouchEnded:
            if (touches) touches->touchEnded(event.id, event.x, event.y);
            break;
        case ScriptEvent::Kind::Background:
            flags |= kBackground;
            break;
        case ScriptEvent::Kind::Foreground:
            flags |= kForeground;
            break;
        case ScriptEvent::Kind::ContextLost:
            flags |= kContextLost;
            break;
        case ScriptEvent::Kind::Dump:
            m_dumpAfter = true;
            break;
        case ScriptEvent::Kind::Snapshot:
            m_snapshotsAfter.push_back(event.file);
            break;
        case ScriptEvent::Kind::AutoplayOn:
        case ScriptEvent::Kind::AutoplayOff:
            scriptAutoplay(event.kind == ScriptEvent::Kind::AutoplayOn);
            break;
        case ScriptEvent::Kind::End:
            break;  // handled where the events are walked
    }
}

namespace {

// Searches depth first and stops at the first hit. A hidden node ends the search of its whole
// branch, so a visible child under a hidden parent does not match.
bool visibleMatch(const engine::Node* node, const ScriptWait& wait) {
    if (!node || !node->isVisible()) return false;
    bool match = false;
    switch (wait.selector) {
        case ScriptWait::Selector::Node:
            match = node->getClassName() == wait.value;
            break;
        case ScriptWait::Selector::Frame:
        case ScriptWait::Selector::Text: {
            // As the dump shows it: a whole "frame=NAME" or "text=\"TEXT\"" entry of the node's line.
            const std::string token = wait.selector == ScriptWait::Selector::Frame
                                          ? " frame=" + wait.value
                                          : " text=\"" + wait.value + "\"";
            const std::string line = node->describe();
            // The leading space in the token and the check after it make sure a whole entry
            // matches. Looking for "btn" in " frame=btn2" is refused because '2' follows, and the
            // search goes on for a later occurrence.
            for (size_t at = line.find(token); at != std::string::npos && !match; at = line.find(token, at + 1)) {
                const size_t after = at + token.size();
                match = after == line.size() || line[after] == ' ';
            }
            break;
        }
        case ScriptWait::Selector::Scene:
            // waitMatches answers scene selectors itself, so they do not get this far.
            break;
    }
    if (match) return true;
    for (const engine::Node* child : node->getChildren()) {
        if (visibleMatch(child, wait)) return true;
    }
    return false;
}

}  // namespace

bool DesktopHost::waitMatches(const ScriptWait& wait) {
    engine::Director* director = engine::Director::existingInstance();
    const engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    // Nothing matches during a fade: touches meant for the next screen would be lost.
    if (!scene || dynamic_cast<const engine::TransitionScene*>(scene)) return false;
    // A scene selector is compared with the class of the top layer, not of the scene object, which
    // is the same name the heartbeat and exit lines print.
    if (wait.selector == ScriptWait::Selector::Scene) return topLayerClass() == wait.value;
    return visibleMatch(scene, wait);
}

void DesktopHost::scriptAutoplay(bool on) {
    if (!on) {
        releaseBot();
        return;
    }
    // Turning on twice changes nothing. An --autoplay bot already playing also stays, and its
    // result still ends the run.
    if (m_bot) return;
    // Three numbers in the form --level stores them: difficulty, chapter, level. The game's
    // current choice replaces the zeros when its state object exists.
    std::string level = "0 0 0";
    if (const UISetLayerb* state = UISetLayerb::sharedIfExists()) {
        level = std::to_string(state->m_nCurDifficult) + " " + std::to_string(state->m_nCurBigLevel) + " " +
                std::to_string(state->m_nCurLittleLevel);
    }
    m_bot = std::make_unique<BattleBot>(level, m_options.seed);
    m_scriptBot = true;
}

void DesktopHost::releaseBot() {
    if (!m_bot) return;
    m_bot.reset();
    m_scriptBot = false;
    // Sticks left held would walk and fire on by themselves.
    engine::Director* director = engine::Director::existingInstance();
    if (engine::TouchDispatcher* touches = director ? director->getTouchDispatcher() : nullptr) {
        for (const int finger : {BattleBot::kMoveFinger, BattleBot::kFireFinger, BattleBot::kTapFinger}) {
            touches->touchEnded(finger, 0.0f, 0.0f);
        }
    }
}

// Runs before the counter advances, so the number in the header is that of the frame just run.
// Without a scene the two marker lines are still printed, so a reader of the output finds a
// complete, empty block.
void DesktopHost::printDump() {
    printLine("--- scene " + std::to_string(m_frame) + " ---");
    engine::Director* director = engine::Director::existingInstance();
    const engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    std::string tree = scene ? engine::dumpTree(scene) : "";
    // A fade holds the scene it leads to outside its children: shown under the fade's line.
    if (const auto* fade = dynamic_cast<const engine::TransitionScene*>(scene); fade && fade->getInScene()) {
        std::istringstream incoming(engine::dumpTree(fade->getInScene()));
        for (std::string line; std::getline(incoming, line);) tree += "  " + line + "\n";
    }
    // printLine adds its own newline, so the tree's last one is dropped to avoid a blank line
    // before the end marker.
    if (!tree.empty() && tree.back() == '\n') tree.pop_back();
    if (!tree.empty()) printLine(tree);
    printLine("--- end ---");
}

void DesktopHost::writeSnapshots(const std::vector<std::string>& files) {
    engine::SnapshotOptions snapshot;
    snapshot.outlines = m_options.snapshotOutlines;
    // The scene is drawn once and the same picture is written to each file. A file that cannot be
    // written is reported on stderr and the others are still tried; the exit status does not
    // change.
    const engine::RgbaImage picture = engine::renderRunningScene(snapshot);
    for (const std::string& file : files) {
        std::string error;
        if (engine::writeSnapshot(picture, file, &error)) {
            printLine("host: snapshot " + std::to_string(m_frame) + " " + file);
        } else {
            std::fprintf(stderr, "host: snapshot %lld not written: %s\n", static_cast<long long>(m_frame),
                         error.c_str());
        }
    }
}

void DesktopHost::afterFrame() {
    // One dump is printed even if --dump-at and the script both ask for the same frame.
    if (m_options.dumpAt.count(m_frame) || m_dumpAfter) printDump();
    m_dumpAfter = false;
    if (const auto it = m_options.snapshotAt.find(m_frame); it != m_options.snapshotAt.end()) {
        // Files from --snapshot-at go ahead of the script's. The list is cleared below, or the
        // next frame would write them again.
        m_snapshotsAfter.insert(m_snapshotsAfter.begin(), it->second.begin(), it->second.end());
    }
    if (!m_snapshotsAfter.empty()) writeSnapshots(m_snapshotsAfter);
    m_snapshotsAfter.clear();
    // Advances only after the dumps and snapshots, which use the number of the frame just run.
    // From here m_frame is a count, so the first heartbeat says 60 frames after frame 59.
    ++m_frame;
    // A heartbeat once per second of frames, so a long run shows it is alive.
    if (m_frame % 60 == 0) printLine("host: " + std::to_string(m_frame) + " frames, scene=" + topLayerClass());
}

std::string DesktopHost::topLayerClass() {
    // During a fade this is the incoming scene, so the name can differ from what the director
    // calls its running scene.
    const engine::Scene* scene = shownScene();
    if (!scene) return "none";
    const auto children = scene->getChildren();  // drawing order: the last one is on top
    // A scene without children reports its own class.
    const engine::Node* top = children.empty() ? scene : children.back();
    return top->getClassName();
}

std::string DesktopHost::exitLine(int64_t frames) {
    const engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    const bool playing = audio->musicState() == engine::AudioEngine::MusicState::Playing;
    return "host: frames=" + std::to_string(frames) + " scene=" + topLayerClass() + " music=" +
           (playing && !audio->currentMusic().empty() ? audio->currentMusic() : std::string("none"));
}

// The teardown runs while the log sink is still in place, so its log lines reach stdout ahead of
// the exit line. The status is the code set during the run, else 0; a stop by signal or by the
// frame limit therefore normally returns 0.
int DesktopHost::finish() {
    // The line names what was on screen and playing when the run stopped.
    const std::string line = exitLine(m_frame);
    if (g_stopSignal != 0) {
        engine::logf(engine::LogLevel::Info, "host", "%s: closing", g_stopSignal == SIGINT ? "SIGINT" : "SIGTERM");
    }
    Renderer::shutdown();
    engine::Director::purgeDirector();
    engine::setExitHook({});
    printLine(line);
    // Anything logged after this goes to stderr, so the exit line stays the last line of stdout.
    engine::setLogSink({});
    return m_exitCode.value_or(0);
}

void DesktopHost::endNow(int code) {
    // The first code is kept for finish and for the stop test in beforeFrame. The process end gets
    // the code of this call.
    if (!m_exitCode) m_exitCode = code;
    printLine(exitLine(m_frame));
    engine::setLogSink({});
    m_processEnd(code);
}

}  // namespace platform

// ---- the Java side: com.emberfold.shell.DesktopHost -------------------------------------------

extern "C" {

JNIEXPORT jint JNICALL Java_com_emberfold_shell_DesktopHost_nativeConfigure(JNIEnv* env, jclass,
                                                                            jobjectArray args) {
    std::vector<std::string> list;
    // A null array counts as no arguments. Each element comes back as a new JNI local reference,
    // held by a wrapper that lives for one pass of the loop, so a long command line does not pile
    // them up.
    const jsize n = args ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < n; ++i) {
        platform::LocalRef<jstring> arg(env, static_cast<jstring>(env->GetObjectArrayElement(args, i)));
        list.push_back(platform::javaStringToUtf8(env, arg.get()));
    }
    return platform::DesktopHost::instance().configure(list);
}

JNIEXPORT jstring JNICALL Java_com_emberfold_shell_DesktopHost_nativeWritablePath(JNIEnv* env, jclass) {
    return platform::newJavaString(env, platform::DesktopHost::instance().options().writable);
}

JNIEXPORT jstring JNICALL Java_com_emberfold_shell_DesktopHost_nativeDeviceId(JNIEnv* env, jclass) {
    const auto& id = platform::DesktopHost::instance().options().deviceId;
    // Null means no --device-id was given. An empty string is a real answer and is passed on as
    // one.
    return id ? platform::newJavaString(env, *id) : nullptr;
}

JNIEXPORT jstring JNICALL Java_com_emberfold_shell_DesktopHost_nativeStore(JNIEnv* env, jclass) {
    return platform::newJavaString(env, platform::DesktopHost::instance().options().store);
}

JNIEXPORT jboolean JNICALL Java_com_emberfold_shell_DesktopHost_nativeIsFast(JNIEnv*, jclass) {
    return platform::DesktopHost::instance().options().fast ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jlong JNICALL Java_com_emberfold_shell_DesktopHost_nativeReplayTime(JNIEnv*, jclass) {
    return platform::DesktopHost::instance().replayTime();
}

JNIEXPORT jint JNICALL Java_com_emberfold_shell_DesktopHost_nativeBeforeFrame(JNIEnv*, jclass) {
    // The Java loop must act on the flags itself, as runFrame does, and must test for kStop first.
    return platform::DesktopHost::instance().beforeFrame();
}

JNIEXPORT void JNICALL Java_com_emberfold_shell_DesktopHost_nativeAfterFrame(JNIEnv*, jclass) {
    // Must follow each rendered frame exactly once, because it advances the frame counter that the
    // script and the replay clock depend on.
    platform::DesktopHost::instance().afterFrame();
}

JNIEXPORT jint JNICALL Java_com_emberfold_shell_DesktopHost_nativeFinish(JNIEnv*, jclass) {
    return platform::DesktopHost::instance().finish();
}

// ---- the engine's renderer entries (the surface's first creation is the game's: see its entries) --

JNIEXPORT void JNICALL Java_com_emberfold_engine_EngineRenderer_nativeRender(JNIEnv*, jclass) {
    platform::Renderer::render();
}

JNIEXPORT void JNICALL Java_com_emberfold_engine_EngineRenderer_nativeOnPause(JNIEnv*, jclass) {
    platform::Renderer::pause();
}

JNIEXPORT void JNICALL Java_com_emberfold_engine_EngineRenderer_nativeOnResume(JNIEnv*, jclass) {
    platform::Renderer::resume();
}

JNIEXPORT void JNICALL Java_com_emberfold_engine_EngineRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                   jfloat x, jfloat y) {
    // Touches from the surface go through the renderer, while scripted ones are given to the
    // dispatcher directly in deliver.
    platform::Renderer::touchBegan(id, x, y);
}

JNIEXPORT void JNICALL Java_com_emberfold_engine_EngineRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id,
                                                                                  jfloat x, jfloat y) {
    platform::Renderer::touchMoved(id, x, y);
}

JNIEXPORT void JNICALL Java_com_emberfold_engine_EngineRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                                 jfloat x, jfloat y) {
    platform::Renderer::touchEnded(id, x, y);
}

}  // extern "C"
