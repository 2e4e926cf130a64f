#pragma once
// The desktop host's command line and input script, parsed without touching the game.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct HostOptions {
    // The cap of an --autoplay run without --frames: half an hour of play.
    static constexpr int64_t kAutoplayFrames = 108000;
    int64_t frames = -1;  // -1: until the director ends
    bool fast = false;    // unpaced frames
    std::string writable;
    std::optional<std::string> deviceId;
    std::string backend;  // empty: offline
    std::string resources;
    std::string script;
    std::set<int64_t> dumpAt;
    // --snapshot-at FRAME FILE: the PNG files to write after each frame.
    std::map<int64_t, std::vector<std::string>> snapshotAt;
    bool snapshotOutlines = false;
    bool help = false;
    bool verbose = false;  // debug lines too
    // --level D C L: difficulty, chapter and level indexes (from 0); empty when not asked for.
    std::string level;
    // --autoplay: the host plays the --level battle itself; --seed N fixes its draws (default 1).
    bool autoplay = false;
    uint32_t seed = 1;
    // --store cancel|complete: how the stand-in store answers a purchase (no store, no goods).
    std::string store = "cancel";
    // --seed given: the whole run replays (the stepped clock and the seed after the boot).
    bool seeded = false;
};

struct ScriptEvent {
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        Background,
        Foreground,
        ContextLost,
        Dump,         // the running scene's tree after the frame
        Snapshot,     // `file` drawn after the frame
        AutoplayOn,   // the host's player takes the battle from here
        AutoplayOff,
        End,          // the run stops before the frame
    };
    // From the start of its segment.
    int64_t frame = 0;
    Kind kind = Kind::TouchBegan;
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::string file;
    size_t line = 0;
};

// "wait-for SELECTOR [MAXFRAMES]": the script holds until the selector matches a frame's start.
struct ScriptWait {
    static constexpr int64_t kDefaultMaxFrames = 1800;
    enum class Selector {
        Scene,  // the top layer's class, the scene's entry fade over
        Node,   // a visible node of that class
        Frame,  // a visible node showing that sheet frame
        Text,   // a visible label with exactly that text
    };
    Selector selector = Selector::Scene;
    std::string value;
    std::string shown;  // as written in the script, for the messages
    int64_t maxFrames = kDefaultMaxFrames;
    size_t line = 0;
};

// Events counted from the segment's start (the run's start, or the frame its previous wait matched),
// ordered by frame, in file order within a frame; the wait after them, if any.
struct ScriptSegment {
    std::vector<ScriptEvent> events;
    std::optional<ScriptWait> wait;
};

// False with a message naming the bad option.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error);
// One event a line: "FRAME touch-began|touch-moved|touch-ended|tap ID X Y" (design coordinates; a tap
// ends 3 frames after it began), "FRAME background|foreground|context-lost", "FRAME dump",
// "FRAME snapshot FILE.png", "FRAME autoplay on|off", "FRAME end", or "wait-for SELECTOR [MAXFRAMES]"
// with SELECTOR scene=CLASS, node=CLASS, frame=NAME, text=WORD or text="SOME WORDS". Blank lines and
// lines starting with "#" are skipped. A script without waits is one segment.
bool parseHostScript(std::string_view text, std::vector<ScriptSegment>& segments, std::string& error);
// The files the boot reads first; a resource folder without them is not a resource pack.
extern const char* const kBootResources[7];
// Empty when the folder holds what the boot reads first, else the one line that says what is wrong.
std::string checkResourceFolder(const std::string& folder);
// $XDG_DATA_HOME/emberfold, else $HOME/.local/share/emberfold, else ./emberfold-data.
std::string defaultWritableFolder();
const char* hostUsage();

}  // namespace platform
