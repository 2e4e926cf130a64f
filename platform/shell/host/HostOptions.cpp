/*
 * Turns the host's command line and its input script into plain data, and checks folders before
 * the game relies on them. Small strict readers for numbers and words sit at the bottom, and both
 * parsers build on them. The parsers return false with a message at the first thing they refuse,
 * and their output may then be partly filled. Script text becomes a list of segments, each holding
 * events sorted by frame and an optional wait that closes it. The folder helpers check for a
 * resource pack and choose a default place to write.
 */
#include "HostOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <utility>
#include <sstream>

namespace platform {
namespace {

// Too large is kept apart from malformed so that a frame number with too many digits gets its own
// message.
enum class Read { Ok, Bad, TooLarge };

// Decimal digits only (an optional leading "-"): no hexadecimal, no "+", no spaces.
Read readInt(std::string_view text, int64_t& value) {
    if (text.empty()) return Read::Bad;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // Checked before the range error: from_chars consumes all the digits of a number that does not
    // fit, so twenty nines reach the end and give TooLarge, while "12x" stops early and is Bad. In
    // both cases the caller's value is left unchanged.
    if (result.ptr != end) return Read::Bad;
    if (result.ec == std::errc::result_out_of_range) return Read::TooLarge;
    return result.ec == std::errc() ? Read::Ok : Read::Bad;
}

// For callers that have one message for all failures and do not need to know which kind it was.
bool parseInt(std::string_view text, int64_t& value) {
    return readInt(text, value) == Read::Ok;
}

// Decimal notation only: hexadecimal floats, infinities and NaN are refused.
bool parseFloat(std::string_view text, float& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    float parsed = 0.0f;
    const auto result = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    // from_chars accepts "inf" and "nan", so the finite test is needed to refuse them. "0x10" is
    // read as 0 and stops at the x, which fails the end test. The result goes into a local first,
    // so value changes only on success.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// "--frames"/"--dump-at" and the script's frame column: a count of 0 or more that fits.
bool readFrame(std::string_view text, int64_t& value, std::string& why) {
    switch (readInt(text, value)) {
        case Read::TooLarge:
            why = "frame number too large";
            return false;
        case Read::Bad:
            why = "a frame number is decimal digits";
            return false;
        case Read::Ok:
            break;
    }
    // A leading minus is valid for readInt, so "-1" arrives here as a good number and is refused
    // with a message about the range.
    if (value < 0) {
        why = "a frame number is 0 or more";
        return false;
    }
    return true;
}

// Splits at runs of blanks and yields no empty words. The carriage return counts as a blank, so
// scripts with Windows line ends work: "5  dump\r" gives "5" and "dump". The views point into the
// caller's text, which must outlive them.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

}  // namespace

// The ranges and defaults in this text are written by hand and must be changed together with the
// code, such as the --level limits and the three frames of a tap.
const char* hostUsage() {
    return "usage: run.sh [options]\n"
           "  --frames N         run N frames (default: until closed with Ctrl-C or SIGTERM, or until the\n"
           "                     game ends itself); closing runs the game's teardown, which saves\n"
           "  --fast             do not pace frames at 60 per second of wall time\n"
           "  --writable DIR     the game's writable folder (default: under the user's data folder)\n"
           "  --device-id ID     the device id the shell reports (default: one kept in the shell's folder)\n"
           "  --backend URL      the back-end's address (default: none, offline)\n"
           "  --script FILE      scripted input, one event a line:\n"
           "                       FRAME touch-began|touch-moved|touch-ended|tap ID X Y   (design coordinates;\n"
           "                                                   a tap ends 3 frames after it began)\n"
           "                       FRAME background|foreground|context-lost\n"
           "                       FRAME dump | FRAME snapshot FILE.png | FRAME autoplay on|off | FRAME end\n"
           "                       wait-for SELECTOR [MAXFRAMES]   (default 1800 frames) with SELECTOR\n"
           "                         scene=CLASS, node=CLASS, frame=NAME, text=WORD or text=\"SOME WORDS\"\n"
           "                     FRAME counts from the start, or from the frame the last wait matched\n"
           "  --dump-at FRAME    print the running scene's tree after that frame (repeatable)\n"
           "  --snapshot-at FRAME FILE.png\n"
           "                     draw the running scene after that frame into an 800 x 480 PNG (repeatable)\n"
           "  --snapshot-outlines  outline every node's box with its class name in the snapshots\n"
           "  --resources DIR    the packaged resources\n"
           "  --level D C L      after the boot, skip the menus and load that level (indexes from 0:\n"
           "                     difficulty 0-2, chapter 0-5, level 0-7; one map per chapter and level)\n"
           "  --autoplay         play the --level battle to its win or loss, then print one line\n"
           "                     \"battle: level=D-C-L result=won|lost frames=N hits=H\" and exit; the clock\n"
           "                     is fixed and stepped a frame at a time; a battle still on after --frames\n"
           "                     (default 108000) is an error\n"
           "  --seed N           replay: after the boot the random generator takes N (0 to 4294967295,\n"
           "                     default 1 with --autoplay) and the clock is fixed and stepped a frame\n"
           "                     at a time, so one script on one save prints the same lines\n"
           "  --store cancel|complete\n"
           "                     how the stand-in store answers a purchase (default: cancel, no goods)\n"
           "  --verbose          print the debug lines of the log too\n"
           "Frames count from 0; events of frame F are delivered before frame F runs.\n";
}

// Walks the arguments once. Options may come in any order, so rules that join two of them wait
// until after the loop. A repeated single-valued option takes its last value, while --dump-at and
// --snapshot-at add up. --help does not end the walk, so a bad option after it is still an error.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    bool seeded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i onto the value, so the loop's own step then goes past it. arg stays bound to the
        // option's name, which keeps the messages right. Whatever comes next is taken as the
        // value, even if it starts with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // The next value as a frame number, with the option named in the refusal.
        auto frameValue = [&](int64_t& frame) {
            std::string text;
            if (!value(text)) return false;
            // The reader's reason is wrapped with the option and the text, for example: --frames:
            // a frame number is decimal digits, not "ten".
            std::string why;
            if (readFrame(text, frame, why)) return true;
            error = arg + ": " + why + ", not \"" + text + "\"";
            return false;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--fast") {
            options.fast = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--frames" || arg == "--dump-at") {
            int64_t frame = 0;
            if (!frameValue(frame)) return false;
            if (arg == "--frames") {
                options.frames = frame;
            } else {
                options.dumpAt.insert(frame);
            }
        } else if (arg == "--snapshot-at") {
            int64_t frame = 0;
            if (!frameValue(frame)) return false;
            std::string file;
            // Replaces the general "needs a value" message, since this option takes two values and
            // the second one may also be empty.
            if (!value(file) || file.empty()) {
                error = "--snapshot-at needs a frame and a file name";
                return false;
            }
            // Several files for one frame are kept in the order given.
            options.snapshotAt[frame].push_back(file);
        } else if (arg == "--snapshot-outlines") {
            options.snapshotOutlines = true;
        } else if (arg == "--writable") {
            if (!value(options.writable)) return false;
            // An empty folder name is refused here because further down an empty field means the
            // option was not given and gets the default.
            if (options.writable.empty()) {
                error = "--writable needs a folder";
                return false;
            }
        } else if (arg == "--device-id") {
            if (!value(text)) return false;
            options.deviceId = text;  // may be empty on purpose: the device sign-in then fails at once
        } else if (arg == "--backend") {
            // An empty address is accepted and means the same as leaving the option out: offline.
            if (!value(options.backend)) return false;
        } else if (arg == "--resources") {
            if (!value(options.resources)) return false;
        } else if (arg == "--store") {
            if (!value(text)) return false;
            if (text != "cancel" && text != "complete") {
                error = "--store is \"cancel\" or \"complete\", not \"" + text + "\"";
                return false;
            }
            options.store = text;
        } else if (arg == "--script") {
            if (!value(options.script)) return false;
        } else if (arg == "--level") {
            // Exclusive upper bounds, so the highest accepted choice is "2 5 7".
            static constexpr int64_t kLimits[3] = {3, 6, 8};  // difficulties, chapters, levels
            std::string picked;
            for (int k = 0; k < 3; ++k) {
                int64_t index = 0;
                // Looks at the next argument before moving onto it, so a missing, malformed or
                // out-of-range number gives the same message and nothing is read past the end.
                if (i + 1 >= args.size() || !parseInt(args[i + 1], index) || index < 0 ||
                    index >= kLimits[k]) {
                    error = "--level needs a difficulty (0-2), a chapter (0-5) and a level (0-7)";
                    return false;
                }
                // The three numbers are joined with single spaces, so "--level 1 0 3" is stored as
                // "1 0 3".
                picked += (k ? " " : "") + args[++i];
            }
            options.level = picked;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--seed") {
            int64_t seed = 0;
            if (!value(text)) return false;
            // The range is tested on the 64-bit number before it is narrowed; 4294967296 would
            // otherwise turn into seed 0 without a word.
            if (!parseInt(text, seed) || seed < 0 || seed > 4294967295LL) {
                error = "--seed needs a number from 0 to 4294967295, not \"" + text + "\"";
                return false;
            }
            options.seed = static_cast<uint32_t>(seed);
            seeded = true;
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    if (options.autoplay && options.level.empty()) {
        error = "--autoplay needs --level D C L";
        return false;
    }
    options.seeded = seeded;
    // A negative count means --frames was not given. Autoplay then gets a limit, so that a battle
    // that never ends still stops the run. An explicit --frames wins.
    if (options.autoplay && options.frames < 0) options.frames = HostOptions::kAutoplayFrames;
    // The environment is consulted only when no folder was named.
    if (options.writable.empty()) options.writable = defaultWritableFolder();
    return true;
}

namespace {

// A tap's finger lifts this many frames after it touched.
constexpr int64_t kTapFrames = 3;

// "scene=X", "node=X", "frame=X", "text=X" or text="X Y" and an optional frame limit after it.
bool parseWait(std::string_view line, ScriptWait& wait, std::string& why) {
    // The caller has already seen that the first word is "wait-for", so the search succeeds, and 8
    // is the length of that word.
    std::string_view rest = line.substr(line.find("wait-for") + 8);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
    const size_t equals = rest.find('=');
    // Kept for the error message only when an equals sign is present; without one it also stands
    // in as the kind.
    const std::string_view first = rest.substr(0, rest.find_first_of(" \t"));
    if (rest.empty()) {
        why = "wait-for takes a selector";
        return false;
    }
    static constexpr std::pair<std::string_view, ScriptWait::Selector> kSelectors[] = {
        {"scene", ScriptWait::Selector::Scene},
        {"node", ScriptWait::Selector::Node},
        {"frame", ScriptWait::Selector::Frame},
        {"text", ScriptWait::Selector::Text},
    };
    const std::string_view kind = equals == std::string_view::npos ? first : rest.substr(0, equals);
    const auto* found = std::find_if(std::begin(kSelectors), std::end(kSelectors),
                                     [&](const auto& entry) { return entry.first == kind; });
    // The equals sign must touch the selector's name. In "text =OK" the kind is "text " with its
    // blank, which matches no entry and is refused.
    if (equals == std::string_view::npos || found == std::end(kSelectors) ||
        kind.find_first_of(" \t") != std::string_view::npos) {
        why = "unknown selector \"" + std::string(first) + "\" (scene=, node=, frame= or text=)";
        return false;
    }
    wait.selector = found->second;
    std::string_view after = rest.substr(equals + 1);
    std::string_view value;
    if (wait.selector == ScriptWait::Selector::Text && !after.empty() && after.front() == '"') {
        // The text runs to the next quote. There is no escape, so a quoted text cannot contain a
        // quote itself.
        const size_t close = after.find('"', 1);
        if (close == std::string_view::npos) {
            why = "a quoted text ends with \"";
            return false;
        }
        value = after.substr(1, close - 1);
        // Kept as typed for the timeout message. From text="GAME OVER" 600 the value is GAME OVER,
        // shown is text="GAME OVER" with its quotes, and " 600" is left over for the limit.
        wait.shown = std::string(rest.substr(0, equals + 1 + close + 1));
        after = after.substr(close + 1);
        // Without this check text="OK"600 would pass as a text followed by a limit.
        if (!after.empty() && after.front() != ' ' && after.front() != '\t') {
            why = "a space follows the quoted text";
            return false;
        }
    } else {
        // An unquoted value ends at the first blank, so "frame=btn.png 300" gives "btn.png" and
        // leaves " 300". With no blank it takes the rest of the line.
        const size_t space = after.find_first_of(" \t");
        value = after.substr(0, space);
        wait.shown = std::string(rest.substr(0, equals + 1 + value.size()));
        after = space == std::string_view::npos ? std::string_view() : after.substr(space);
    }
    // Catches both "scene=" and an empty pair of quotes. An empty class name or text would make a
    // wait that cannot sensibly match.
    if (value.empty()) {
        why = "the selector \"" + wait.shown + "\" names nothing";
        return false;
    }
    wait.value = std::string(value);
    const auto limit = words(after);
    if (limit.size() > 1) {
        why = "wait-for takes one selector and at most a frame limit";
        return false;
    }
    // With no number the limit already in the ScriptWait stays as the default.
    if (limit.size() == 1) {
        if (!readFrame(limit[0], wait.maxFrames, why)) return false;
        if (wait.maxFrames == 0) {
            why = "a wait's frame limit is 1 or more";
            return false;
        }
    }
    return true;
}

}  // namespace

// Reads line by line into the last segment of the list. A wait closes that segment and opens the
// next, whose frames count afresh from the moment the wait matches. The first bad line ends the
// parse with its number, counted from 1 and including blank and comment lines.
bool parseHostScript(std::string_view text, std::vector<ScriptSegment>& segments, std::string& error) {
    // There is at least one segment from the start, so back() is valid for the first event, and an
    // empty script gives one segment with nothing in it.
    segments.assign(1, ScriptSegment{});
    size_t lineNumber = 0;
    size_t start = 0;
    // The equal case lets a text that is empty or ends in a newline make one last pass over an
    // empty line, which is then skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        const auto w = words(line);
        // A comment must start its line. In "5 dump # note" the extra words are refused as
        // something after the event.
        if (w.empty() || w[0].front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        if (w[0] == "wait-for") {
            ScriptWait wait;
            wait.line = lineNumber;
            if (std::string why; !parseWait(line, wait, why)) return fail(why);
            segments.back().wait = wait;
            // Growing the list may move the segments in memory, so a reference into it must not be
            // kept across this line. The events reference below is taken anew for each line.
            segments.emplace_back();
            if (end == text.size()) break;
            continue;
        }
        ScriptEvent event;
        event.line = lineNumber;
        if (std::string why; !readFrame(w[0], event.frame, why)) return fail(why);
        if (w.size() < 2) return fail("an event follows the frame");
        const std::string_view kind = w[1];
        auto nothingAfter = [&]() { return w.size() == 2; };
        std::vector<ScriptEvent>& events = segments.back().events;
        if (kind == "touch-began" || kind == "touch-moved" || kind == "touch-ended" || kind == "tap") {
            // A tap starts out as a touch that begins; its lifting half is added further down.
            event.kind = kind == "touch-moved"   ? ScriptEvent::Kind::TouchMoved
                         : kind == "touch-ended" ? ScriptEvent::Kind::TouchEnded
                                                 : ScriptEvent::Kind::TouchBegan;
            int64_t id = 0;
            if (w.size() != 5) return fail("a touch takes ID X Y");
            if (!parseInt(w[2], id) || id < 0 || id > 1000) return fail("a touch id is 0 to 1000");
            if (!parseFloat(w[3], event.x) || !parseFloat(w[4], event.y)) return fail("X and Y are numbers");
            event.id = static_cast<int>(id);
            if (kind == "tap") {
                // Tested before the addition, because signed overflow is undefined.
                if (event.frame > std::numeric_limits<int64_t>::max() - kTapFrames) {
                    return fail("frame number too large");
                }
                // One tap line becomes two events: "10 tap 1 400 240" touches at frame 10 and
                // lifts at frame 13 in the same place. The touch is pushed here and the lift by
                // the shared push at the end.
                ScriptEvent lift = event;
                lift.kind = ScriptEvent::Kind::TouchEnded;
                lift.frame = event.frame + kTapFrames;
                events.push_back(event);
                event = lift;
            }
        } else if (kind == "background" || kind == "foreground" || kind == "context-lost" || kind == "dump" ||
                   kind == "end") {
            if (!nothingAfter()) return fail("\"" + std::string(kind) + "\" takes nothing after it");
            event.kind = kind == "background"   ? ScriptEvent::Kind::Background
                         : kind == "foreground" ? ScriptEvent::Kind::Foreground
                         : kind == "dump"       ? ScriptEvent::Kind::Dump
                         : kind == "end"        ? ScriptEvent::Kind::End
                                                : ScriptEvent::Kind::ContextLost;
        } else if (kind == "snapshot") {
            if (w.size() != 3) return fail("a snapshot takes one FILE.png");
            event.kind = ScriptEvent::Kind::Snapshot;
            // The line was split at blanks, so a file name cannot contain one.
            event.file = std::string(w[2]);
        } else if (kind == "autoplay") {
            if (w.size() != 3 || (w[2] != "on" && w[2] != "off")) return fail("autoplay takes on or off");
            event.kind = w[2] == "on" ? ScriptEvent::Kind::AutoplayOn : ScriptEvent::Kind::AutoplayOff;
        } else {
            return fail("unknown event \"" + std::string(kind) + "\"");
        }
        events.push_back(event);
        if (end == text.size()) break;
    }
    // Nothing follows the last wait: no empty segment after it.
    if (segments.size() > 1 && segments.back().events.empty()) segments.pop_back();
    // The run walks events in order and stops at the first later one, and it takes the last
    // event's frame as the start of the wait, so both need sorted frames. A tap at 10 followed by
    // a dump at 11 is stored as 10, 13, 11 and becomes 10, 11, 13. The sort is stable, so events
    // of the same frame keep their order in the script.
    for (ScriptSegment& segment : segments) {
        std::stable_sort(segment.events.begin(), segment.events.end(),
                         [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    }
    return true;
}

// The files whose presence marks a folder as a resource pack. Each must be a regular file, "res"
// included, and paths are relative to the folder.
const char* const kBootResources[7] = {
    "fengmianzi5.png",          "res",
    "plist/weaponSystem.plist", "plist/skillUpdate.plist",
    "plist/enemyInfo.plist",    "plist/chinese.plist",
    "plist/dialog.plist",
};

// Returns an empty string when the folder will do, else a message ready to print. An empty name
// stands for the current folder.
std::string checkResourceFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string shown = folder.empty() ? std::string(".") : folder;
    const fs::path root = folder.empty() ? fs::path(".") : fs::path(folder);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return "the resource folder " + shown + " does not exist";
    // An iterator that failed to open equals the end iterator too, so an unreadable folder and an
    // empty one both land here, and the error code tells them apart.
    if (fs::directory_iterator(root, ec) == fs::directory_iterator()) {
        return ec ? "the resource folder " + shown + " cannot be read: " + ec.message()
                  : "the resource folder " + shown + " is empty";
    }
    std::string missing;
    // Collects all the missing names before answering, so one message lists everything the folder
    // lacks.
    for (const char* name : kBootResources) {
        if (!fs::is_regular_file(root / name, ec))
            missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    if (missing.empty()) return std::string();
    return "the resource folder " + shown + " is not a resource pack: it lacks " + missing;
}

// Tries XDG_DATA_HOME, then HOME, and falls back to a folder relative to the current one. A
// variable that is set but empty counts as unset; otherwise the result would be a path at the root
// of the file system.
std::string defaultWritableFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/emberfold";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/emberfold";
    return "emberfold-data";
}

}  // namespace platform
